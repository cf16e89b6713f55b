#pragma once
// An area bounded by a simple polygon (convex or not, either winding), given by its corner
// `points` relative to the offset. Concave outlines and those with more corners than Box2D
// takes are cut into triangles; fewer than three usable corners make no area.
#include "platform/physics/Collider.h"

namespace db {

class PolygonCollider2D : public Collider {
public:
    std::vector<glm::vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    void Fields(FieldVisitor& v) override;
    void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const override;

private:
    bool KeepShapeFields() override;
    std::vector<glm::vec2> keptPoints;
};

} // namespace db
