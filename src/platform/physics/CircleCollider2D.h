#pragma once
// A circular area; a non-uniform scale takes the larger of the two axes for the radius.
#include "platform/physics/Collider.h"

namespace db {

class CircleCollider2D : public Collider {
public:
    float radius = 0.5f;

    void Fields(FieldVisitor& v) override;
    void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const override;

private:
    bool KeepShapeFields() override;
    float keptRadius = 0.0f;
};

} // namespace db
