/*
 * Turns a list of points into a triangle ribbon. Submit moves the points into world space, blends
 * width and colour along them, opens an item in the queue and hands the arrays to SubmitRibbon.
 * That function adds two vertices per point and two triangles per segment, so Begin has to come
 * first. The three arrays run in step, one entry per point.
 */
#include "platform/gfx/LineRenderer.h"

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/gfx/RenderQueue.h"

namespace db {

void SubmitRibbon(RenderQueue& queue, const std::vector<glm::vec2>& points, const std::vector<float>& widths,
                  const std::vector<glm::vec4>& colors, const Sprite* texture) {
    const std::size_t n = points.size();
    glm::vec4 uv = texture ? texture->UVRect() : glm::vec4(0, 0, 1, 1);
    for (std::size_t i = 0; i < n; ++i) {
        // The side direction at a point halves the turn between its two segments, so joints
        // neither gap nor overlap; ends use their one segment.
        glm::vec2 in = i > 0 ? Normalized(points[i] - points[i - 1]) : glm::vec2(0.0f);
        glm::vec2 out = i + 1 < n ? Normalized(points[i + 1] - points[i]) : glm::vec2(0.0f);
        glm::vec2 dir = Normalized(in + out);
        // The sum is zero where the line doubles straight back, or where a point has no usable
        // segment. The outgoing segment then decides, next the incoming one, and last the x axis.
        if (dir == glm::vec2(0.0f)) dir = out != glm::vec2(0.0f) ? out : (in != glm::vec2(0.0f) ? in : glm::vec2(1, 0));
        glm::vec2 side{-dir.y, dir.x};
        float cosHalf = glm::dot(dir, out != glm::vec2(0.0f) ? out : in);
        // Dividing by the cosine of half the turn keeps the segments at full width through a bend:
        // at a right angle, width 0.1 gives 0.05 / 0.707, about 0.071. The floor of 0.5 stops
        // sharp turns from growing long spikes, so a joint is at most twice as wide.
        float half = 0.5f * widths[i] / glm::max(cosHalf, 0.5f);
        float u = n > 1 ? float(i) / float(n - 1) : 0.0f;
        float tu = glm::mix(uv.x, uv.z, u);
        queue.AddVertex({points[i] - side * half, {tu, uv.y}, colors[i]});
        queue.AddVertex({points[i] + side * half, {tu, uv.w}, colors[i]});
        if (i > 0) {
            // Each point owns two vertices, so at i = 3 the previous pair is 4 and 5 and the
            // current pair 6 and 7.
            std::uint32_t a = std::uint32_t(2 * (i - 1)), b = a + 1, c = a + 2, d = a + 3;
            queue.AddTriangle(a, c, d);
            queue.AddTriangle(a, d, b);
        }
    }
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    // An index outside the line is ignored and does not grow it; SetPositionCount makes room
    // first.
    if (index >= 0 && index < PositionCount()) positions[std::size_t(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? positions[std::size_t(index)] : glm::vec3(0.0f);
}

void LineRenderer::Submit(RenderQueue& queue) {
    // This also keeps the division by n - 1 below from being by zero.
    if (positions.size() < 2) return;
    // Scratch kept between frames so that drawing does not allocate.
    static thread_local std::vector<glm::vec2> pts;
    static thread_local std::vector<float> widths;
    static thread_local std::vector<glm::vec4> colors;
    pts.clear();
    widths.clear();
    colors.clear();
    glm::mat4 m = useWorldSpace ? glm::mat4(1.0f) : GetTransform().LocalToWorld();
    // A loop visits its first point again at the end: 4 positions give n = 5 and t = 0, 0.25, 0.5,
    // 0.75, 1, so that point is drawn with both the start and the end values.
    std::size_t n = positions.size() + (loop ? 1 : 0);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& p = positions[i % positions.size()];
        float t = float(i) / float(n - 1);
        pts.push_back(glm::vec2(m * glm::vec4(p, 1.0f)));
        widths.push_back(glm::mix(startWidth, endWidth, t));
        colors.push_back(glm::clamp(Lerp(startColor, endColor, t).ToVec4(), 0.0f, 1.0f));
    }
    queue.Begin(*this, DrawMaterial(), texture ? texture->GetTexture() : nullptr);
    SubmitRibbon(queue, pts, widths, colors, texture.Get());
}

void LineRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    Field(v, "positions", positions);
    Field(v, "startWidth", startWidth);
    Field(v, "endWidth", endWidth);
    Field(v, "startColor", startColor);
    Field(v, "endColor", endColor);
    Field(v, "useWorldSpace", useWorldSpace);
    Field(v, "loop", loop);
    Field(v, "texture", texture);
}

} // namespace db
