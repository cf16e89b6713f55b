/*
 * Links the component to its physics body: enabling and disabling join and leave the scene's
 * PhysicsWorld, and velocity goes through the Box2D body while one exists, otherwise through the
 * stored field.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace db {

std::span<const EnumEntry> EnumTraits<BodyType>::Entries() {
    static const EnumEntry entries[] = {{"Dynamic", static_cast<int>(BodyType::Dynamic)},
                                        {"Kinematic", static_cast<int>(BodyType::Kinematic)}};
    return entries;
}

glm::vec2 Rigidbody2D::Velocity() const {
    if (!body) return velocity;
    b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(const glm::vec2& v) {
    // Stored even without a body, so Velocity() can return it then.
    velocity = v;
    if (body) body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

void Rigidbody2D::Fields(FieldVisitor& v) {
    Field(v, "bodyType", bodyType);
    Field(v, "gravityScale", gravityScale);
    Field(v, "drag", drag);
    Field(v, "mass", mass);
}

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld* w = GetScene().GetSystem<PhysicsWorld>()) w->Add(*this);
}

void Rigidbody2D::OnDisable() {
    // Null if enabling found no PhysicsWorld; there is nothing to leave.
    if (world) world->Remove(*this);
}

} // namespace db
