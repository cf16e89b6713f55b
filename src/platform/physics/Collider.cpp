#include "platform/physics/Collider.h"

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace db {

bool ColliderShape::operator==(const ColliderShape& o) const {
    if (circle != o.circle || centre != o.centre || radius != o.radius || count != o.count) return false;
    for (int i = 0; i < count; ++i)
        if (points[i] != o.points[i]) return false;
    return true;
}

// Room for the pieces of most areas, taken when the object is made (pools make theirs
// at load), so that joining the world for the first time in play does not allocate.
Collider::Collider() {
    constexpr std::size_t kUsualPieces = 4;
    fixtures.reserve(kUsualPieces);
    ownProxies.reserve(kUsualPieces);
    builtShapes.reserve(kUsualPieces);
}

void Collider::Fields(FieldVisitor& v) {
    Field(v, "offset", offset);
    Field(v, "isTrigger", isTrigger);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = GetScene().GetSystem<PhysicsWorld>()) w->Add(*this);
}

void Collider::OnDisable() {
    if (world) world->Remove(*this);
}

} // namespace db
