#pragma once
// A rectangular area of `size` centred on the offset, turned and scaled with its object.
#include "platform/physics/Collider.h"

namespace db {

class BoxCollider2D : public Collider {
public:
    glm::vec2 size{1.0f, 1.0f};

    void Fields(FieldVisitor& v) override;
    void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const override;

private:
    bool KeepShapeFields() override;
    glm::vec2 keptSize{0.0f};
};

} // namespace db
