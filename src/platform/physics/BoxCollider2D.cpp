/*
 * Turns a box's size and offset into one four-cornered polygon in the body's frame, and remembers
 * the size so that an unchanged box is not built again.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/core/Math.h"

namespace db {

void BoxCollider2D::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    Field(v, "size", size);
}

void BoxCollider2D::BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const {
    // Size (2, 1) gives corners at the offset plus or minus (1, 0.5), before the map.
    glm::vec2 h = size * 0.5f;
    ColliderShape& s = out.emplace_back(); // built in place: this runs every step
    s.circle = false;
    s.count = 4;
    s.points[0] = toBody.Apply(offset + glm::vec2(-h.x, -h.y));
    s.points[1] = toBody.Apply(offset + glm::vec2(h.x, -h.y));
    s.points[2] = toBody.Apply(offset + glm::vec2(h.x, h.y));
    s.points[3] = toBody.Apply(offset + glm::vec2(-h.x, h.y));
}

bool BoxCollider2D::KeepShapeFields() {
    // Compare before overwriting, or every change would go unnoticed.
    const bool same = SameBits(size, keptSize);
    keptSize = size;
    return same;
}

} // namespace db
