/*
 * Builds one circle from the radius and offset, and keeps the last radius to tell when it must be
 * built again.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace db {

void CircleCollider2D::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    Field(v, "radius", radius);
}

void CircleCollider2D::BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const {
    // Axis lengths 2 and 3 with radius 0.5 give a circle of radius 1.5.
    float scale = std::max(glm::length(toBody.linear[0]), glm::length(toBody.linear[1]));
    ColliderShape& s = out.emplace_back(); // built in place: this runs every step
    s.circle = true;
    s.centre = toBody.Apply(offset);
    s.radius = std::fabs(radius) * scale;
}

bool CircleCollider2D::KeepShapeFields() {
    // The old radius must be compared before it is replaced.
    const bool same = SameBits(radius, keptRadius);
    keptRadius = radius;
    return same;
}

} // namespace db
