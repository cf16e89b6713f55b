#pragma once
// A 2D rigid body on a game object. Dynamic bodies fall with the world's gravity times
// `gravityScale` (a negative scale rises) and slow down by `drag`; kinematic bodies move
// only by their velocity. Before each physics step the body takes the object's transform
// (so gameplay may place objects freely), after it the transform takes the body's place.
// The object's colliders, and those of its children without a body of their own, move
// with it. A body under a parent that moves rides along with the parent on top of its own
// motion. A deactivated object leaves the physics world and keeps its velocity.
#include <cstdint>
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/physics/Collider.h"

class b2Body;
class b2Joint;

namespace db {

class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic };

template <> struct EnumTraits<BodyType> {
    static std::span<const EnumEntry> Entries();
};

class Rigidbody2D : public Component {
public:
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1.0f;
    float drag = 0.0f; // linear damping per second
    float mass = 1.0f; // matters only where solid colliders push each other

    glm::vec2 Velocity() const;
    void SetVelocity(const glm::vec2& velocity);
    bool IsKinematic() const { return bodyType == BodyType::Kinematic; }
    void SetKinematic(bool kinematic) { bodyType = kinematic ? BodyType::Kinematic : BodyType::Dynamic; }
    bool InWorld(const PhysicsWorld& w) const { return world == &w; }

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr;
    b2Body* body = nullptr;
    glm::vec2 velocity{0.0f};  // kept while the body is out of the world
    // Where the body stood before and after the last step, to tell when gameplay moved it.
    glm::vec2 framePosition{0.0f};
    float frameAngle = 0.0f;
    // Its transform's world placement in 2D as the current step began (the step's number
    // with it), for the colliders on the same object.
    Affine2 stepPlacement;
    std::uint64_t placementStep = 0;
    std::uint64_t placementAt = 0; // the transforms' clock as it was read
    // The turn and scale of an object without a parent that placement was read from, and the
    // angle read from it: while they stay, only its position needs reading.
    glm::quat readRotation{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 readScale{0.0f};
    float readAngle = 0.0f;
    bool readUnparented = false;
    bool placed = false;
    // Box2D's body still has an earlier angle than frameAngle: a turn alone moves nothing of a
    // body whose pieces are circles on its centre, so it is not handed to Box2D (each placement
    // moves every fixture's box in the broad phase). The next placement brings the angle along.
    bool turnHeld = false;
    b2Joint* tie = nullptr; // to the moving body before it, while bodies move among areas alone
};

} // namespace db
