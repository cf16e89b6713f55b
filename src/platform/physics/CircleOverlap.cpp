#include "platform/physics/CircleOverlap.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_math.h>

namespace db {

bool CirclesOverlap(const b2CircleShape& a, const b2Transform& xfA, const b2CircleShape& b,
                    const b2Transform& xfB) {
    // The same sums in the same order as b2Distance with the radii: the centres' distance,
    // less both radii only where it is larger than them, against Box2D's tolerance.
    const b2Vec2 d = b2Mul(xfA, a.m_p) - b2Mul(xfB, b.m_p);
    const float distance = b2Sqrt(d.x * d.x + d.y * d.y);
    const float radii = a.m_radius + b.m_radius;
    const float gap = distance > radii && distance > b2_epsilon ? distance - radii : 0.0f;
    return gap < 10.0f * b2_epsilon;
}

} // namespace db
