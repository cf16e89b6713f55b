#pragma once
// Registers the physics components under the names that scene files use:
// "Rigidbody2D", "CircleCollider2D", "BoxCollider2D", "CapsuleCollider2D", "PolygonCollider2D".
namespace db {

void RegisterPhysicsTypes();

} // namespace db
