#pragma once
// A polyline drawn as a ribbon of the given width, its colour blending from startColor at
// the first point to endColor at the last. Like trails and particles, lines take colours as
// 8-bit vertex colours do: each channel is clamped to 0..1 (a colour given as 0..255 values
// draws at full strength instead of blowing out). Points are in world space, or in the object's
// space when useWorldSpace is off (they then move and turn with it).
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Sprite.h"

namespace db {

class LineRenderer : public Renderer {
public:
    std::vector<glm::vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;
    bool loop = false;

    int PositionCount() const { return int(positions.size()); }
    void SetPositionCount(int n) { positions.resize(n < 0 ? 0 : std::size_t(n)); }
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const;

    void Submit(RenderQueue& queue) override;
    void Fields(FieldVisitor& v) override;

    // An optional texture stretched along the line (its u runs from start to end).
    AssetRef<Sprite> texture;
};

// Shared by lines and trails: a ribbon through world points with per-point width and
// colour, u running 0..1 along it.
void SubmitRibbon(RenderQueue& queue, const std::vector<glm::vec2>& points, const std::vector<float>& widths,
                  const std::vector<glm::vec4>& colors, const Sprite* texture);

} // namespace db
