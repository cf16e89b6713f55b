/*
 * Builds a capsule from up to three convex pieces in the body's frame: a circle at each end and a
 * rectangle between them. The world calls KeepShapeFields each step and asks for the pieces again
 * when an input has changed. A capsule with no straight part comes out as one circle.
 */
#include "platform/physics/CapsuleCollider2D.h"

#include <cmath>

#include "platform/core/Math.h"

namespace db {

std::span<const EnumEntry> EnumTraits<CapsuleDirection>::Entries() {
    static const EnumEntry entries[] = {{"Vertical", static_cast<int>(CapsuleDirection::Vertical)},
                                        {"Horizontal", static_cast<int>(CapsuleDirection::Horizontal)}};
    return entries;
}

void CapsuleCollider2D::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    Field(v, "size", size);
    Field(v, "direction", direction);
}

void CapsuleCollider2D::BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const {
    // The capsule keeps round ends under any scale: scale the size first, then build it in
    // the scaled frame, turned like the object.
    glm::vec2 axisX = toBody.linear[0], axisY = toBody.linear[1];
    // The columns of the linear part are the mapped axes, so their lengths are the scale.
    float sx = glm::length(axisX), sy = glm::length(axisY);
    glm::vec2 scaled{std::fabs(size.x) * sx, std::fabs(size.y) * sy};
    // An axis scaled to zero has no direction; a unit axis stands in to avoid dividing by zero.
    glm::vec2 ux = sx > 0.0f ? axisX / sx : glm::vec2(1, 0);
    glm::vec2 uy = sy > 0.0f ? axisY / sy : glm::vec2(0, 1);
    glm::vec2 centre = toBody.Apply(offset);
    bool vertical = direction == CapsuleDirection::Vertical;
    float length = vertical ? scaled.y : scaled.x;
    float width = vertical ? scaled.x : scaled.y;
    glm::vec2 along = vertical ? uy : ux;
    glm::vec2 across = vertical ? ux : uy;
    float r = width * 0.5f;
    // Vertical (0.5, 1) at scale 1 gives r = 0.25 and half = 0.25; vertical (1, 0.5) gives r = 0.5
    // and half = -0.25, which is the single circle below.
    float half = length * 0.5f - r; // half the straight part
    ColliderShape end;
    end.circle = true;
    end.radius = r;
    if (half <= 0.0f) {
        end.centre = centre;
        out.push_back(end);
        return;
    }
    end.centre = centre + along * half;
    out.push_back(end);
    end.centre = centre - along * half;
    out.push_back(end);
    ColliderShape middle;
    middle.circle = false;
    middle.count = 4;
    // The corners go round the rectangle in order, since UsablePolygon sums its area from
    // neighbouring points.
    middle.points[0] = centre - along * half - across * r;
    middle.points[1] = centre + along * half - across * r;
    middle.points[2] = centre + along * half + across * r;
    middle.points[3] = centre - along * half + across * r;
    out.push_back(middle);
}

bool CapsuleCollider2D::KeepShapeFields() {
    // Both fields are compared before either kept copy is overwritten.
    const bool same = SameBits(size, keptSize) && direction == keptDirection;
    keptSize = size;
    keptDirection = direction;
    return same;
}

} // namespace db
