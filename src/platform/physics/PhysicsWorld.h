#pragma once
// The scene's 2D physics on Box2D. Each fixed step it takes the transforms of the bodies,
// steps the simulation, puts the transforms where the bodies went, and then delivers the
// trigger callbacks of the step in a fixed order: exits of areas that left the world
// (disabled, deactivated) since the last step, then enters, stays for every overlapping
// pair (the entering ones included) and exits of pairs that separated. Pairs go in the
// order the areas joined the world, and within a pair the first area's components hear
// first, so runs repeat exactly. Callbacks run after the step, never inside Box2D.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Handle.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

class b2Body;
class b2Fixture;
class b2World;

namespace db {

class Rigidbody2D;

// Add it to its scene before the objects that use it (bodies join when they are enabled)
// and let it go before the scene's objects do (declare it after the scene).
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(const glm::vec2& gravity = {0.0f, -9.81f});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One step of the scene's fixed step time, then the step's trigger callbacks.
    void FixedStep(Scene& scene) override;

    glm::vec2 Gravity() const { return gravity; }
    // Whether the two areas overlapped after the last step.
    bool IsTouching(const Collider& a, const Collider& b) const;
    size_t BodyCount() const { return bodies.size(); }
    size_t ColliderCount() const { return colliders.size(); }

private:
    friend class Rigidbody2D;
    friend class Collider;

    struct Pair {
        uint32_t a = 0, b = 0; // serials, a < b
        Collider* first = nullptr;
        Collider* second = nullptr;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    // An exit owed to a pair whose area left the world; the ids tell whether both still exist.
    struct PendingExit {
        Pair pair;
        ObjectId firstObject, secondObject;
    };

    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);

    void CreateBody(Rigidbody2D& body);
    void DestroyBody(Rigidbody2D& body);
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void RebuildFixtures(Collider& collider, const std::vector<ColliderShape>& shapes);
    // The broad phase's proxy of a fixture of one piece (a circle or a polygon).
    int ProxyOf(b2Fixture& fixture) const;
    // Whether placing the own body of an area standing alone, reshaped where it stands, would
    // leave the broad phase as it is: Box2D keeps a proxy's box while the piece still fits it.
    bool BoxesStillFit(const Collider& collider) const;
    void ApplyMass(Rigidbody2D& body);
    void SyncBeforeStep();
    // The area's pieces in its body's frame, and its fixtures reshaped when they changed.
    void SyncShapes(Collider& c);
    // The body's transform in 2D as this step begins, into its stepPlacement and readAngle.
    void ReadPlacement(Rigidbody2D& body) const;
    // Marks the body to be placed (its fixtures' boxes moved) once at the end of the sync.
    void PlaceAfterSync(b2Body& body);
    // A body's mass and type are worked out where it stands (its centre of mass, and with it a
    // turning body's velocity, moves with the placement): one waiting to be placed is placed
    // before them, as it was when bodies were placed at once, and again at the end, the same.
    void PlaceIfPending(b2Body& body);
    // Where the sync found it: a rigid body's frame placement, an area's own body where it is.
    static void Place(b2Body& body);
    // The angle Box2D has for the body, as far as the game is concerned: a held turn is the
    // frame's angle, which Box2D cannot change (such a body cannot spin).
    static float WorldAngle(const Rigidbody2D& body);
    void WriteBackAfterStep();
    // The body's place after the step into its transform; `depth`: its parents above it.
    void WriteBack(Rigidbody2D& body, int depth);
    void FindOverlaps();
    void Dispatch(Scene& scene);
    // Takes the area's announced pairs out of the overlaps; they owe an exit.
    void DropPairsOf(Collider& collider);
    void DeliverPendingExits(Scene& scene);
    bool IsCurrent(const Pair& pair) const;

    glm::vec2 gravity;
    std::unique_ptr<b2World> world;
    std::vector<Rigidbody2D*> bodies;     // in the world, registration order
    std::vector<Collider*> colliders;     // in the world
    // Sorted: the overlapping pairs whose enter has been delivered.
    std::vector<Pair> overlaps;
    std::vector<Pair> found, entered, separated, stays; // scratch for one step's events
    std::vector<Collider*> subtreeScratch;
    std::vector<std::pair<int, Rigidbody2D*>> writeOrder;
    std::vector<PendingExit> pendingExits;
    std::uint64_t stepNumber = 0; // counts SyncBeforeStep calls
    std::vector<ColliderShape> shapeScratch;
    std::vector<b2Body*> toPlace; // during the sync
    // The sync gave a body a new type. Box2D then pairs its proxies anew, but before the step
    // only if something told it to look, as any placement does: so no placement is left out.
    bool proxiesTouched = false;
    uint32_t nextSerial = 1;
    bool solidPieces = false; // a solid collider has fixtures: bodies may push each other
    // While no solid piece exists, each moving body is tied by a joint without force to the
    // moving body before it (nullptr: to none): Box2D then solves them all as one island
    // instead of one island each (each with its own timers and allocations).
    void TieTo(Rigidbody2D& body, b2Body* previous);
    bool dispatching = false;
};

} // namespace db
