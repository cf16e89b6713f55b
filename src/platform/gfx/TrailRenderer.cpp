/*
 * Keeps a list of timestamped world positions and turns it into a ribbon. LateUpdate drops expired
 * points and appends new ones; Submit only reads them, filling the position, width and colour
 * arrays in step, one entry per ribbon vertex. Both measure age against the scene's game time, so
 * a trail stops fading while that clock stands still.
 */
#include "platform/gfx/TrailRenderer.h"

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/gfx/RenderQueue.h"

namespace db {

void TrailRenderer::Awake() {
    points.reserve(256);
    // One above the 256 points, for the object's own position that Submit may append.
    ribbon.reserve(257);
    widths.reserve(257);
    colors.reserve(257);
}

void TrailRenderer::Clear() { points.clear(); }

void TrailRenderer::Record(float now) {
    // Points older than the trail's time have faded out.
    std::size_t expired = 0;
    while (expired < points.size() && now - points[expired].born >= time) ++expired;
    if (expired) points.erase(points.begin(), points.begin() + std::ptrdiff_t(expired));
    // Tested after the expiry above, so a trail that has stopped emitting still fades out.
    if (!emitting) return;
    glm::vec2 here = GetTransform().Position2D();
    if (points.empty() || glm::distance(points.back().position, here) >= minVertexDistance)
        points.push_back({here, now});
}

void TrailRenderer::LateUpdate() { Record(GetScene().GetTime().GameTime()); }

void TrailRenderer::Submit(RenderQueue& queue) {
    if (points.empty() || time <= 0.0f) return;
    float now = GetScene().GetTime().GameTime();
    ribbon.clear();
    widths.clear();
    colors.clear();
    // Oldest first, then the object itself, so the ribbon reaches the mover.
    auto add = [&](glm::vec2 p, float age) {
        // With time 2, a point 0.5 s old gets t = 0.25, and widths 0.3 to 0 give it 0.225.
        float t = glm::clamp(age / time, 0.0f, 1.0f);
        ribbon.push_back(p);
        widths.push_back(glm::mix(startWidth, endWidth, t));
        colors.push_back(glm::clamp(Lerp(startColor, endColor, t).ToVec4(), 0.0f, 1.0f));
    };
    for (const Point& p : points) add(p.position, now - p.born);
    glm::vec2 here = GetTransform().Position2D();
    // Skipped when the object stands on its newest point, which would add a segment of no length.
    if (emitting && glm::distance(points.back().position, here) > 1e-4f) add(here, 0.0f);
    if (ribbon.size() < 2) return;
    queue.Begin(*this, DrawMaterial(), texture ? texture->GetTexture() : nullptr);
    SubmitRibbon(queue, ribbon, widths, colors, texture.Get());
}

void TrailRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    Field(v, "time", time);
    Field(v, "startWidth", startWidth);
    Field(v, "endWidth", endWidth);
    Field(v, "startColor", startColor);
    Field(v, "endColor", endColor);
    Field(v, "minVertexDistance", minVertexDistance);
    Field(v, "emitting", emitting);
    Field(v, "texture", texture);
}

} // namespace db
