#pragma once
// A fading ribbon behind a moving object: the object's world position is recorded every
// frame (when it has moved at least minVertexDistance) and each point lives `time` seconds
// of game time; its colour and width run from the start values at the object to the end
// values at the oldest point. Colour channels are clamped to 0..1. Clear() forgets every point, e.g. after a jump across the map.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Sprite.h"

namespace db {

class TrailRenderer : public Renderer {
public:
    float time = 1.0f;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor = Color::Clear();
    float minVertexDistance = 0.1f;
    bool emitting = true;
    AssetRef<Sprite> texture;

    void Clear();
    int PointCount() const { return int(points.size()); }

    void Awake() override;
    void LateUpdate() override;
    void Submit(RenderQueue& queue) override;
    void Fields(FieldVisitor& v) override;

private:
    struct Point {
        glm::vec2 position;
        float born;
    };
    void Record(float now);
    std::vector<Point> points; // oldest first
    std::vector<glm::vec2> ribbon;
    std::vector<float> widths;
    std::vector<glm::vec4> colors;
};

} // namespace db
