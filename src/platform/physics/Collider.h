#pragma once
// A 2D area on a game object: the base of the circle, box, capsule and polygon colliders
// and the type that trigger callbacks hand to components. An area moves with the nearest
// rigid body on its object or an ancestor; without one it stays where it is placed.
// Areas marked `isTrigger` report overlaps (enter, stay every fixed step, exit) to the
// components of both objects instead of pushing; others are solid. As in Box2D, a pair
// only meets when at least one of the two bodies is dynamic.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

class b2Body;
class b2Fixture;

namespace db {

class PhysicsWorld;
class Rigidbody2D;

// One convex piece of an area in the body's frame: a circle or a convex polygon.
struct ColliderShape {
    bool circle = true;
    glm::vec2 centre{0.0f};
    float radius = 0.0f;
    int count = 0;
    std::array<glm::vec2, 8> points{};
    bool operator==(const ColliderShape& o) const;
};

// A 2D affine map: the collider's own space to its body's frame (scale included).
struct Affine2 {
    glm::mat2 linear{1.0f};
    glm::vec2 translation{0.0f};
    glm::vec2 Apply(const glm::vec2& p) const { return linear * p + translation; }
    bool operator==(const Affine2& o) const { return linear == o.linear && translation == o.translation; }
};

class Collider : public Component {
public:
    glm::vec2 offset{0.0f};
    bool isTrigger = false;

    Collider();
    // The body the area moves with while it is in the world, else nullptr.
    Rigidbody2D* AttachedRigidbody() const { return attachedBody; }

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The convex pieces of the area in the body's frame.
    virtual void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const = 0;

private:
    friend class PhysicsWorld;
    // Keeps the fields of its kind that shape its pieces (beyond the offset) and tells whether
    // they are bit for bit those kept at the last call: an area none of whose inputs changed
    // since the last step is not built again.
    virtual bool KeepShapeFields() = 0;

    PhysicsWorld* world = nullptr;
    Rigidbody2D* attachedBody = nullptr;
    b2Body* ownBody = nullptr; // a static body of its own when no rigid body carries it
    std::vector<b2Fixture*> fixtures;
    // Of an area standing alone: each fixture's proxy in the broad phase, to read its box.
    std::vector<int> ownProxies;
    std::vector<ColliderShape> builtShapes;
    bool builtTrigger = false;
    // What the pieces were last worked out from, while `inputsKept`: the area's world turn and
    // scale, its place relative to its body's frame place (its world place when it stands
    // alone), the body's frame angle, the offset, and of an area standing alone the transforms'
    // clock when they were read. Attaching the area forgets them.
    glm::mat2 keptLinear{1.0f};
    glm::vec2 keptFromBody{0.0f};
    float keptBodyAngle = 0.0f;
    glm::vec2 keptOffset{0.0f};
    std::uint64_t keptStamp = 0;
    bool inputsKept = false;
    // The ancestors (a signature of them) among which no body was found above an area
    // standing alone: only a new parent up the chain can bring one.
    std::uint64_t carrierFreeChain = 0;
    uint32_t serial = 0; // order of joining the world: the order of contact events
    bool attached = false; // has a body (attachedBody or ownBody); fixtures follow the shapes
};

} // namespace db
