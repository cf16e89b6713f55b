#pragma once
// A capsule of `size` (its bounding box): a rectangle with round ends along `direction`.
// When the size is shorter along the direction than across, it is a circle.
#include "platform/physics/Collider.h"

namespace db {

enum class CapsuleDirection { Vertical, Horizontal };

template <> struct EnumTraits<CapsuleDirection> {
    static std::span<const EnumEntry> Entries();
};

class CapsuleCollider2D : public Collider {
public:
    glm::vec2 size{0.5f, 1.0f};
    CapsuleDirection direction = CapsuleDirection::Vertical;

    void Fields(FieldVisitor& v) override;
    void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const override;

private:
    bool KeepShapeFields() override;
    glm::vec2 keptSize{0.0f};
    CapsuleDirection keptDirection = CapsuleDirection::Vertical;
};

} // namespace db
