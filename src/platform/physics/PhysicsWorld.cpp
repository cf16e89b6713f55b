#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <box2d/b2_body.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_friction_joint.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "platform/core/Math.h"
#include "platform/physics/CircleOverlap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"

namespace db {

namespace {
enum class Event { Enter, Stay, Exit };

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Gameplay moves closer than this do not count as a teleport of the body.
constexpr float kPlaceTolerance = 1e-6f;
// A collider's shape in its body's frame is worked out again every step from its world
// placement and the body's, which differ by rounding as the body moves and turns; closer
// than this to the shape built (a hundredth of a millimetre at a metre a unit) it is the
// same shape. Rebuilding the fixtures for rounding alone cost more than the rest of the
// step and dropped their contacts every step.
constexpr float kShapeTolerance = 1e-5f;

bool Near(const glm::vec2& a, const glm::vec2& b) {
    return std::fabs(a.x - b.x) <= kShapeTolerance && std::fabs(a.y - b.y) <= kShapeTolerance;
}

bool SameShapes(const std::vector<ColliderShape>& a, const std::vector<ColliderShape>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const ColliderShape& x = a[i];
        const ColliderShape& y = b[i];
        if (x.circle != y.circle || x.count != y.count || !Near(x.centre, y.centre) ||
            std::fabs(x.radius - y.radius) > kShapeTolerance)
            return false;
        for (int k = 0; k < x.count; ++k)
            if (!Near(x.points[static_cast<size_t>(k)], y.points[static_cast<size_t>(k)])) return false;
    }
    return true;
}

bool SameBits(const glm::mat2& a, const glm::mat2& b) { return db::SameBits(a[0], b[0]) && db::SameBits(a[1], b[1]); }

// Areas push nothing and nothing pushes them.
bool AreasOnly(const b2Body& body) {
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor()) return false;
    return true;
}

// A body at rest that nothing in a step can set moving: no velocity, no fall, and no solid
// piece that something could push; and its centre of mass on its origin, or an awake body
// would still creep by the rounding of placing it from its centre each step. Asleep it stays
// exactly where it would have been awake. Box2D wakes it when gameplay gives it a velocity
// or a new type, and a change of its fall ends its sleep at the next step's sync.
bool CannotMove(const b2Body& body) {
    const bool falls = body.GetType() == b2_dynamicBody && body.GetGravityScale() != 0.0f;
    return body.GetLinearVelocity() == b2Vec2_zero && body.GetAngularVelocity() == 0.0f &&
           body.GetLocalCenter() == b2Vec2_zero && !falls && AreasOnly(body);
}

// Whether the body's angle moves nothing in Box2D: no spin, and every piece an area circle on
// the body's centre, whose box and overlaps are the same at any angle. Solid pieces could
// be set spinning by what they push against.
bool TurnMovesNothing(const b2Body& body) {
    if (body.GetAngularVelocity() != 0.0f || body.GetLocalCenter() != b2Vec2_zero) return false;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (!f->IsSensor() || f->GetType() != b2Shape::e_circle) return false;
        if (static_cast<const b2CircleShape*>(f->GetShape())->m_p != b2Vec2_zero) return false;
    }
    return true;
}

b2BodyType ToBox2D(BodyType type) {
    return type == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody;
}

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

float Cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// Box2D quietly turns a degenerate polygon into a unit box; such pieces are left out.
bool UsablePolygon(const ColliderShape& s) {
    if (s.count < 3 || s.count > b2_maxPolygonVertices) return false;
    float area = 0.0f;
    for (int i = 0; i < s.count; ++i) area += Cross(s.points[i], s.points[(i + 1) % s.count]);
    if (std::fabs(area) * 0.5f <= 1e-6f) return false;
    for (int i = 0; i < s.count; ++i)
        for (int j = i + 1; j < s.count; ++j)
            if (glm::length(s.points[i] - s.points[j]) <= b2_linearSlop) return false;
    return true;
}

// World placement in 2D: position and the turn about z, from the transform's matrix.
void Placement(const glm::mat4& m, glm::vec2& position, float& angle) {
    position = {m[3].x, m[3].y};
    angle = std::atan2(m[0].y, m[0].x);
}

void Placement(const Transform& t, glm::vec2& position, float& angle) { Placement(t.LocalToWorld(), position, angle); }

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

// Which objects stand above this one, and in what order: a new parent anywhere up the chain
// changes it (a swaying or moving ancestor does not).
std::uint64_t AncestrySignature(const GameObject& object) {
    std::uint64_t signature = 0;
    for (const GameObject* o = object.Parent(); o; o = o->Parent())
        signature = (signature ^ reinterpret_cast<std::uintptr_t>(o)) * 0x100000001b3ull + 1;
    return signature;
}

bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}

// The nearest body in the world on the object or an ancestor: the one an area moves with.
Rigidbody2D* CarrierOf(const GameObject& object, const PhysicsWorld& world) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        Rigidbody2D* b = o->GetComponent<Rigidbody2D>();
        if (b && b->InWorld(world)) return b;
    }
    return nullptr;
}

void Deliver(Event event, Collider& self, Collider& other) {
    auto deliverTo = [&](GameObject& object) {
        // Callbacks may add components; those wait for the next event.
        size_t count = object.Components().size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = object.Components()[i].get();
            if (!c->Started() || !c->IsActiveAndEnabled()) continue;
            switch (event) {
            case Event::Enter: c->OnTriggerEnter(other); break;
            case Event::Stay: c->OnTriggerStay(other); break;
            case Event::Exit: c->OnTriggerExit(other); break;
            }
        }
    };
    GameObject& own = self.GetGameObject();
    deliverTo(own);
    if (Rigidbody2D* body = self.AttachedRigidbody(); body && &body->GetGameObject() != &own)
        deliverTo(body->GetGameObject());
}
} // namespace

PhysicsWorld::PhysicsWorld(const glm::vec2& g)
    : gravity(g), world(std::make_unique<b2World>(b2Vec2(g.x, g.y))) {
    // Gameplay changes gravity scales and teleports bodies without waking them, and Box2D
    // stops slow bodies when it puts them to sleep: only bodies that cannot move at all may
    // sleep (see SyncBeforeStep), which leaves them out of the solver's islands.
    world->SetAllowSleeping(true);
    // No force is ever applied to a body (gameplay sets velocities), so there are none for
    // Box2D to clear after each step, which walks every body.
    world->SetAutoClearForces(false);
    bodies.reserve(256);
    writeOrder.reserve(256); // one entry per body
    colliders.reserve(256);
    // A step's contacts, so that a crowd larger than any before does not allocate in play.
    for (std::vector<Pair>* pairs : {&overlaps, &found, &entered, &separated, &stays}) pairs->reserve(256);
    pendingExits.reserve(64);
    toPlace.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
    for (Rigidbody2D* b : bodies) {
        if (b->body) b->velocity = b->Velocity();
        b->body = nullptr;
        b->tie = nullptr;
        b->world = nullptr;
        b->placed = false;
    }
    for (Collider* c : colliders) {
        c->fixtures.clear();
        c->ownProxies.clear();
        c->builtShapes.clear();
        c->ownBody = nullptr;
        c->attachedBody = nullptr;
        c->attached = false;
        c->world = nullptr;
    }
}

// ---- membership ----

void PhysicsWorld::Add(Rigidbody2D& b) {
    if (b.world) return;
    b.world = this;
    bodies.push_back(&b);
    CreateBody(b);
    // Areas below that moved with an ancestor's body or stood still now move with this one.
    subtreeScratch.clear();
    b.GetGameObject().GetComponentsInChildren<Collider>(subtreeScratch);
    for (Collider* c : subtreeScratch)
        if (c->world == this && c->attached) Detach(*c);
}

void PhysicsWorld::Remove(Rigidbody2D& b) {
    if (b.world != this) return;
    DestroyBody(b);
    bodies.erase(std::find(bodies.begin(), bodies.end(), &b));
    b.world = nullptr;
}

void PhysicsWorld::Add(Collider& c) {
    if (c.world) return;
    c.world = this;
    c.serial = nextSerial++;
    c.attached = false;
    colliders.push_back(&c);
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.world != this) return;
    Detach(c);
    auto it = std::find(colliders.begin(), colliders.end(), &c);
    *it = colliders.back();
    colliders.pop_back();
    DropPairsOf(c);
    c.world = nullptr;
}

void PhysicsWorld::CreateBody(Rigidbody2D& b) {
    b2BodyDef def;
    def.type = ToBox2D(b.bodyType);
    Placement(b.GetTransform(), b.framePosition, b.frameAngle);
    def.position.Set(b.framePosition.x, b.framePosition.y);
    def.angle = b.frameAngle;
    def.linearVelocity.Set(b.velocity.x, b.velocity.y);
    def.gravityScale = b.gravityScale;
    def.linearDamping = b.drag;
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
    b.body = world->CreateBody(&def);
    b.placed = true;
    b.turnHeld = false;
    ApplyMass(b);
}

void PhysicsWorld::DestroyBody(Rigidbody2D& b) {
    if (!b.body) return;
    b.velocity = b.Velocity();
    // Areas carried by this body (with fixtures or, for now, without any) fall back to an
    // ancestor's body or stand still; Box2D takes their fixtures with the body.
    for (Collider* c : colliders)
        if (c->attachedBody == &b) {
            c->fixtures.clear();
            c->builtShapes.clear();
            c->attachedBody = nullptr;
            c->attached = false;
        }
    // Box2D takes the body's joints with it: its own tie and the tie of the body after it.
    for (Rigidbody2D* other : bodies)
        if (other->tie && other->tie->GetBodyA() == b.body) other->tie = nullptr;
    world->DestroyBody(b.body);
    b.body = nullptr;
    b.tie = nullptr;
    b.placed = false;
}

void PhysicsWorld::Attach(Collider& c) {
    c.inputsKept = false;
    if (Rigidbody2D* b = CarrierOf(c.GetGameObject(), *this)) {
        c.attachedBody = b;
        c.attached = true;
        return;
    }
    // A static body of its own at the origin: its shapes are built in world space.
    b2BodyDef def;
    def.type = b2_staticBody;
    c.ownBody = world->CreateBody(&def);
    c.attached = true;
    c.carrierFreeChain = AncestrySignature(c.GetGameObject());
}

void PhysicsWorld::Detach(Collider& c) {
    if (c.attachedBody && c.attachedBody->body)
        for (b2Fixture* f : c.fixtures) c.attachedBody->body->DestroyFixture(f);
    if (c.ownBody) world->DestroyBody(c.ownBody);
    Rigidbody2D* former = c.attachedBody;
    c.fixtures.clear();
    c.ownProxies.clear();
    c.builtShapes.clear();
    c.ownBody = nullptr;
    c.attachedBody = nullptr;
    c.attached = false;
    if (former && former->body) ApplyMass(*former);
}

namespace {
// Reshapes the fixtures where they are when every shape keeps its kind (a jelly that
// swells, a leg that swings): cheaper than building them again, and their contacts stay.
// The fixtures' boxes in the broad phase follow when the body is placed at the end of the
// step's sync.
bool ReshapeFixtures(const std::vector<b2Fixture*>& fixtures, const std::vector<ColliderShape>& shapes) {
    if (fixtures.size() != shapes.size()) return false;
    // Most areas are one circle that moved or grew (a swaying plant, a jelly that swells).
    if (shapes.size() == 1 && shapes[0].circle) {
        if (fixtures[0]->GetType() != b2Shape::e_circle || !(shapes[0].radius > 0.0f)) return false;
        auto* circle = static_cast<b2CircleShape*>(fixtures[0]->GetShape());
        circle->m_p.Set(shapes[0].centre.x, shapes[0].centre.y);
        circle->m_radius = shapes[0].radius;
        return true;
    }
    for (size_t i = 0; i < shapes.size(); ++i) {
        const ColliderShape& s = shapes[i];
        const b2Shape::Type type = fixtures[i]->GetType();
        if (s.circle ? type != b2Shape::e_circle || !(s.radius > 0.0f) : type != b2Shape::e_polygon || !UsablePolygon(s))
            return false;
    }
    for (size_t i = 0; i < shapes.size(); ++i) {
        const ColliderShape& s = shapes[i];
        if (s.circle) {
            auto* circle = static_cast<b2CircleShape*>(fixtures[i]->GetShape());
            circle->m_p.Set(s.centre.x, s.centre.y);
            circle->m_radius = s.radius;
        } else {
            b2Vec2 points[b2_maxPolygonVertices];
            for (int k = 0; k < s.count; ++k) points[k].Set(s.points[k].x, s.points[k].y);
            static_cast<b2PolygonShape*>(fixtures[i]->GetShape())->Set(points, s.count);
        }
    }
    return true;
}
} // namespace

void PhysicsWorld::RebuildFixtures(Collider& c, const std::vector<ColliderShape>& shapes) {
    b2Body* body = c.attachedBody ? c.attachedBody->body : c.ownBody;
    // The pieces are in the frame of the body's placement: a body whose turn is held gets it.
    if (c.attachedBody && c.attachedBody->turnHeld) PlaceAfterSync(*body);
    if (c.isTrigger == c.builtTrigger && ReshapeFixtures(c.fixtures, shapes)) {
        // An area standing alone (a swaying plant) mostly still fits its boxes in the broad
        // phase; its body never moves, so placing it would only find that out at more cost.
        if (c.attachedBody || proxiesTouched || !BoxesStillFit(c)) PlaceAfterSync(*body);
        // Mostly as many as were built: copied over them, not through the vector's assignment.
        if (c.builtShapes.size() == shapes.size())
            std::copy(shapes.begin(), shapes.end(), c.builtShapes.begin());
        else
            c.builtShapes = shapes;
        if (c.attachedBody) ApplyMass(*c.attachedBody);
        return;
    }
    for (b2Fixture* f : c.fixtures) body->DestroyFixture(f);
    c.fixtures.clear();
    c.ownProxies.clear();
    for (const ColliderShape& s : shapes) {
        b2FixtureDef def;
        def.isSensor = c.isTrigger;
        def.density = 1.0f;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        b2CircleShape circle;
        b2PolygonShape polygon;
        if (s.circle) {
            if (!(s.radius > 0.0f)) continue;
            circle.m_p.Set(s.centre.x, s.centre.y);
            circle.m_radius = s.radius;
            def.shape = &circle;
        } else {
            if (!UsablePolygon(s)) continue;
            b2Vec2 points[b2_maxPolygonVertices];
            for (int i = 0; i < s.count; ++i) points[i].Set(s.points[i].x, s.points[i].y);
            polygon.Set(points, s.count);
            def.shape = &polygon;
        }
        c.fixtures.push_back(body->CreateFixture(&def));
        if (c.ownBody) c.ownProxies.push_back(ProxyOf(*c.fixtures.back()));
    }
    c.builtShapes = shapes;
    c.builtTrigger = c.isTrigger;
    if (c.attachedBody) ApplyMass(*c.attachedBody);
}

int PhysicsWorld::ProxyOf(b2Fixture& fixture) const {
    struct Search {
        const b2BroadPhase& broadPhase;
        const b2Fixture* fixture;
        int proxy = b2_nullNode;
        bool QueryCallback(int id) {
            if (static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(id))->fixture != fixture) return true;
            proxy = id;
            return false;
        }
    } search{world->GetContactManager().m_broadPhase, &fixture};
    search.broadPhase.Query(&search, fixture.GetAABB(0));
    return search.proxy;
}

bool PhysicsWorld::BoxesStillFit(const Collider& c) const {
    const b2BroadPhase& broadPhase = world->GetContactManager().m_broadPhase;
    const b2Vec2 margin(b2_aabbExtension, b2_aabbExtension);
    for (size_t i = 0; i < c.fixtures.size(); ++i) {
        b2AABB box;
        c.fixtures[i]->GetShape()->ComputeAABB(&box, c.ownBody->GetTransform(), 0);
        // As b2DynamicTree::MoveProxy has it: the box kept must hold the new one and be no
        // larger than the new one grown by five margins.
        b2AABB largest;
        largest.lowerBound = box.lowerBound - margin - 4.0f * margin;
        largest.upperBound = box.upperBound + margin + 4.0f * margin;
        const b2AABB& kept = broadPhase.GetFatAABB(c.ownProxies[i]);
        if (!kept.Contains(box) || !largest.Contains(kept)) return false;
    }
    return true;
}

void PhysicsWorld::ApplyMass(Rigidbody2D& b) {
    if (b.body->GetType() != b2_dynamicBody) return;
    PlaceIfPending(*b.body);
    // The body weighs `mass` whatever its shapes; their layout still gives the inertia.
    b.body->ResetMassData();
    b2MassData md;
    b.body->GetMassData(&md);
    float mass = b.mass > 0.0f ? b.mass : 1.0f;
    md.I = md.mass > 0.0f ? md.I * mass / md.mass : 0.0f;
    md.mass = mass;
    b.body->SetMassData(&md);
}

// ---- the step ----

void PhysicsWorld::SyncBeforeStep() {
    ++stepNumber;
    proxiesTouched = false;
    for (Rigidbody2D* b : bodies) {
        b2Body* body = b->body;
        ReadPlacement(*b);
        const glm::vec2 position = b->stepPlacement.translation;
        const float angle = b->readAngle;
        if (!b->placed || glm::length(position - b->framePosition) > kPlaceTolerance ||
            std::fabs(angle - b->frameAngle) > kPlaceTolerance) {
            // Gameplay turns creatures every frame; most of them are a circle on their centre.
            if (b->placed && position == b->framePosition && TurnMovesNothing(*body))
                b->turnHeld = true;
            else
                PlaceAfterSync(*body);
            b->framePosition = position;
            b->frameAngle = angle;
            b->placed = true;
        }
        b2BodyType type = ToBox2D(b->bodyType);
        if (body->GetType() != type) {
            PlaceIfPending(*body);
            body->SetType(type);
            proxiesTouched = true;
            ApplyMass(*b);
        }
        if (body->GetGravityScale() != b->gravityScale) body->SetGravityScale(b->gravityScale);
        if (body->GetLinearDamping() != b->drag) body->SetLinearDamping(b->drag);
        if (type == b2_dynamicBody && body->GetMass() != (b->mass > 0.0f ? b->mass : 1.0f)) ApplyMass(*b);
    }
    solidPieces = false;
    for (Collider* c : colliders) {
        if (c->attached) {
            // Reparenting may have moved the area under another body, or under one at all.
            bool stale;
            if (c->attachedBody) {
                stale = !IsAncestorOrSelf(c->attachedBody->GetGameObject(), c->GetGameObject());
            } else {
                // Only a new parent up the chain can bring a body above an area that had
                // none (a body joining the world detaches the areas below it itself).
                std::uint64_t chain = AncestrySignature(c->GetGameObject());
                stale = chain != c->carrierFreeChain && CarrierOf(c->GetGameObject(), *this) != nullptr;
                if (!stale) c->carrierFreeChain = chain;
            }
            if (stale) Detach(*c);
        }
        if (!c->attached) Attach(*c);
        SyncShapes(*c);
        solidPieces = solidPieces || (!c->builtTrigger && !c->fixtures.empty());
    }
    // Continuous collision only stops solid pieces tunnelling through others; it has nothing to
    // do in a world of areas alone, where it would still walk every contact each step.
    world->SetContinuousPhysics(solidPieces);
    // With the step's pieces known, whatever cannot move may sleep.
    Rigidbody2D* lastTied = nullptr;
    for (Rigidbody2D* b : bodies) {
        const bool rest = CannotMove(*b->body);
        if (rest != b->body->IsSleepingAllowed()) b->body->SetSleepingAllowed(rest);
        const bool tied = !rest && !solidPieces;
        TieTo(*b, tied && lastTied ? lastTied->body : nullptr);
        if (tied) lastTied = b;
    }
    // Each body that moved or was reshaped is placed once, after all of its fixtures changed:
    // that moves their boxes in the broad phase.
    for (b2Body* body : toPlace) Place(*body);
    toPlace.clear();
}

void PhysicsWorld::SyncShapes(Collider& c) {
    const Rigidbody2D* b = c.attachedBody;
    // Both kept every step (no short cut), so that they are always those of the last step.
    const bool kindStayed = c.KeepShapeFields();
    const bool fieldsStayed = kindStayed && SameBits(c.offset, c.keptOffset);
    c.keptOffset = c.offset;
    // The pieces of an area standing alone are in world space: with its transform chain
    // untouched, it stands where it stood.
    if (!b && c.inputsKept && fieldsStayed && c.isTrigger == c.builtTrigger &&
        c.GetTransform().UnchangedSince(c.keptStamp))
        return;
    glm::mat2 linear;
    glm::vec2 translation;
    if (b && b->placementStep == stepNumber && &b->GetTransform() == &c.GetTransform()) {
        linear = b->stepPlacement.linear;
        translation = b->stepPlacement.translation;
    } else {
        const glm::mat4 m = c.GetTransform().LocalToWorld();
        linear = glm::mat2(glm::vec2(m[0]), glm::vec2(m[1]));
        translation = glm::vec2(m[3]);
    }
    // The pieces in the body's frame follow from these alone; most bodies move without turning,
    // which leaves them as they were.
    const glm::vec2 fromBody = b ? translation - b->framePosition : translation;
    const float bodyAngle = b ? b->frameAngle : 0.0f;
    const bool stayed = c.inputsKept && fieldsStayed && SameBits(linear, c.keptLinear) &&
                        SameBits(fromBody, c.keptFromBody) && SameBits(bodyAngle, c.keptBodyAngle);
    c.keptLinear = linear;
    c.keptFromBody = fromBody;
    c.keptBodyAngle = bodyAngle;
    if (!b) c.keptStamp = Transform::Now();
    c.inputsKept = true;
    // Built from the same inputs the pieces would be the same, which the fixtures already match.
    if (stayed && c.isTrigger == c.builtTrigger) return;
    Affine2 toBody;
    if (b) {
        float cs = std::cos(bodyAngle), sn = std::sin(bodyAngle);
        glm::mat2 inverseTurn(glm::vec2(cs, -sn), glm::vec2(sn, cs));
        toBody.linear = inverseTurn * linear;
        toBody.translation = inverseTurn * fromBody;
    } else {
        toBody.linear = linear;
        toBody.translation = translation;
    }
    shapeScratch.clear();
    c.BuildShapes(toBody, shapeScratch);
    if (!SameShapes(shapeScratch, c.builtShapes) || c.isTrigger != c.builtTrigger) RebuildFixtures(c, shapeScratch);
}

void PhysicsWorld::TieTo(Rigidbody2D& b, b2Body* previous) {
    if ((b.tie ? b.tie->GetBodyA() : nullptr) == previous) return;
    if (b.tie) world->DestroyJoint(b.tie);
    b.tie = nullptr;
    if (!previous) return;
    b2FrictionJointDef def; // no force, no torque: it only joins the islands
    def.bodyA = previous;
    def.bodyB = b.body;
    def.collideConnected = true; // the two bodies' areas still meet
    b.tie = world->CreateJoint(&def);
}

void PhysicsWorld::ReadPlacement(Rigidbody2D& b) const {
    const Transform& t = b.GetTransform();
    b.placementStep = stepNumber;
    b.placementAt = Transform::Now();
    // Without a parent the world matrix is the local one, whose turn and scale part depends
    // on the local turn and scale alone: most bodies only move between steps.
    if (!t.Parent() && b.readUnparented && t.LocalRotation() == b.readRotation &&
        t.LocalScale() == b.readScale) {
        b.stepPlacement.translation = glm::vec2(t.LocalPosition());
        return;
    }
    const glm::mat4 m = t.LocalToWorld();
    b.stepPlacement.linear = glm::mat2(glm::vec2(m[0]), glm::vec2(m[1]));
    Placement(m, b.stepPlacement.translation, b.readAngle);
    b.readUnparented = !t.Parent();
    b.readRotation = t.LocalRotation();
    b.readScale = t.LocalScale();
}

void PhysicsWorld::PlaceAfterSync(b2Body& body) {
    if (std::find(toPlace.begin(), toPlace.end(), &body) == toPlace.end()) toPlace.push_back(&body);
}

void PhysicsWorld::PlaceIfPending(b2Body& body) {
    if (std::find(toPlace.begin(), toPlace.end(), &body) != toPlace.end()) Place(body);
}

void PhysicsWorld::Place(b2Body& body) {
    if (auto* b = reinterpret_cast<Rigidbody2D*>(body.GetUserData().pointer)) {
        body.SetTransform(b2Vec2(b->framePosition.x, b->framePosition.y), b->frameAngle);
        b->turnHeld = false;
    } else {
        body.SetTransform(body.GetPosition(), body.GetAngle());
    }
}

float PhysicsWorld::WorldAngle(const Rigidbody2D& b) {
    return b.turnHeld ? b.frameAngle : b.body->GetAngle();
}

void PhysicsWorld::WriteBackAfterStep() {
    // Parents first, so that moving a parent does not displace a child already placed: bodies
    // without a parent at once (most of them), then the others by depth.
    writeOrder.clear();
    for (Rigidbody2D* b : bodies) {
        const Transform& t = b->GetTransform();
        if (t.Parent())
            writeOrder.emplace_back(Depth(t), b);
        else
            WriteBack(*b, 0);
    }
    // Bodies of one depth cannot move each other, so their order among themselves does not
    // matter (and std::sort, unlike stable_sort, needs no buffer every step).
    std::sort(writeOrder.begin(), writeOrder.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : writeOrder) WriteBack(*b, depth);
}

void PhysicsWorld::WriteBack(Rigidbody2D& b, int depth) {
    b2Vec2 p = b.body->GetPosition();
    const float worldAngle = WorldAngle(b);
    float angle = worldAngle;
    glm::vec2 position{p.x, p.y};
    Transform& t = b.GetTransform();
    if (depth > 0) {
        // A body under a parent that moved rides along: its own motion of this step is
        // added to where the parent carried it, and the body goes there at once.
        glm::vec2 carried;
        float carriedAngle;
        // Unless a parent written back before it moved, it stands as the step found it.
        if (t.UnchangedSince(b.placementAt)) {
            carried = b.stepPlacement.translation;
            carriedAngle = b.readAngle;
        } else {
            Placement(t, carried, carriedAngle);
        }
        position = carried + (position - b.framePosition);
        angle = carriedAngle + (angle - b.frameAngle);
        if (position != glm::vec2(p.x, p.y) || angle != worldAngle) {
            b.body->SetTransform(b2Vec2(position.x, position.y), angle);
            b.turnHeld = false;
        }
    }
    if (position != b.framePosition) t.SetPosition2D(position);
    if (angle != b.frameAngle) t.SetRotation(RotationZ(glm::degrees(angle)));
    b.framePosition = position;
    b.frameAngle = angle;
}

void PhysicsWorld::FindOverlaps() {
    // Box2D keeps a contact for every pair whose padded boxes meet after the step (and only
    // for pairs with a dynamic body); the exact test uses the positions the step ended at.
    found.clear();
    for (b2Contact* k = world->GetContactList(); k; k = k->GetNext()) {
        b2Fixture* fa = k->GetFixtureA();
        b2Fixture* fb = k->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) continue;
        const b2Transform& xfA = fa->GetBody()->GetTransform();
        const b2Transform& xfB = fb->GetBody()->GetTransform();
        const bool circles = fa->GetType() == b2Shape::e_circle && fb->GetType() == b2Shape::e_circle;
        if (circles ? !CirclesOverlap(*static_cast<const b2CircleShape*>(fa->GetShape()), xfA,
                                      *static_cast<const b2CircleShape*>(fb->GetShape()), xfB)
                    : !b2TestOverlap(fa->GetShape(), k->GetChildIndexA(), fb->GetShape(),
                                     k->GetChildIndexB(), xfA, xfB))
            continue;
        Collider* ca = ColliderOf(fa);
        Collider* cb = ColliderOf(fb);
        if (ca == cb) continue;
        if (ca->serial > cb->serial) std::swap(ca, cb);
        found.push_back(Pair{ca->serial, cb->serial, ca, cb});
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

void PhysicsWorld::FixedStep(Scene& scene) {
    SyncBeforeStep();
    // Areas push nothing, so without solid pieces there are no velocity constraints to
    // iterate over (each island would still loop over its empty list of them).
    const int velocityIterations = solidPieces ? kVelocityIterations : 0;
    world->Step(scene.GetTime().FixedDeltaTime(), velocityIterations, kPositionIterations);
    WriteBackAfterStep();
    FindOverlaps();
    Dispatch(scene);
}

// ---- events ----

bool PhysicsWorld::IsCurrent(const Pair& p) const { return std::binary_search(overlaps.begin(), overlaps.end(), p); }

bool PhysicsWorld::IsTouching(const Collider& a, const Collider& b) const {
    if (a.world != this || b.world != this) return false;
    Pair p{std::min(a.serial, b.serial), std::max(a.serial, b.serial)};
    return IsCurrent(p);
}

void PhysicsWorld::DropPairsOf(Collider& c) {
    auto involved = [&c](const Pair& p) { return p.first == &c || p.second == &c; };
    size_t owedFrom = pendingExits.size();
    for (const Pair& p : overlaps)
        if (involved(p))
            pendingExits.push_back(PendingExit{p, p.first->GetGameObject().Id(), p.second->GetGameObject().Id()});
    overlaps.erase(std::remove_if(overlaps.begin(), overlaps.end(), involved), overlaps.end());
    if (!c.GetGameObject().IsDestroyed() || dispatching || owedFrom == pendingExits.size()) return;
    // The area is about to be freed, so this is the last moment it can be named: the other
    // side hears of it now rather than after the next step.
    std::vector<PendingExit> owed(pendingExits.begin() + static_cast<long>(owedFrom), pendingExits.end());
    pendingExits.resize(owedFrom);
    for (const PendingExit& e : owed) Deliver(Event::Exit, e.pair.first == &c ? *e.pair.second : *e.pair.first, c);
}

void PhysicsWorld::DeliverPendingExits(Scene& scene) {
    // Exits may deactivate more areas, which owe exits in turn; each pair is owed once.
    for (size_t i = 0; i < pendingExits.size(); ++i) {
        PendingExit e = pendingExits[i];
        if (scene.Resolve(e.firstObject) != &e.pair.first->GetGameObject() ||
            scene.Resolve(e.secondObject) != &e.pair.second->GetGameObject())
            continue;
        Deliver(Event::Exit, *e.pair.first, *e.pair.second);
        Deliver(Event::Exit, *e.pair.second, *e.pair.first);
    }
    pendingExits.clear();
}

void PhysicsWorld::Dispatch(Scene& scene) {
    dispatching = true;
    DeliverPendingExits(scene);
    // Split the step's overlaps into new ones, lasting ones (kept in `overlaps`) and ended ones.
    entered.clear();
    separated.clear();
    std::set_difference(found.begin(), found.end(), overlaps.begin(), overlaps.end(), std::back_inserter(entered));
    std::set_difference(overlaps.begin(), overlaps.end(), found.begin(), found.end(), std::back_inserter(separated));
    stays.clear();
    std::set_intersection(overlaps.begin(), overlaps.end(), found.begin(), found.end(), std::back_inserter(stays));
    overlaps.swap(stays);

    for (const Pair& p : entered) {
        // An area that left the world in an earlier callback of this step never entered.
        if (p.first->world != this || p.second->world != this) continue;
        overlaps.insert(std::lower_bound(overlaps.begin(), overlaps.end(), p), p);
        // Both sides hear an enter they were owed; an area the first side switched off
        // meanwhile then hears its exit as well.
        Deliver(Event::Enter, *p.first, *p.second);
        Deliver(Event::Enter, *p.second, *p.first);
    }
    stays.assign(overlaps.begin(), overlaps.end());
    for (const Pair& p : stays) {
        if (!IsCurrent(p)) continue;
        Deliver(Event::Stay, *p.first, *p.second);
        Deliver(Event::Stay, *p.second, *p.first);
    }
    for (const Pair& p : separated) {
        Deliver(Event::Exit, *p.first, *p.second);
        Deliver(Event::Exit, *p.second, *p.first);
    }
    DeliverPendingExits(scene);
    dispatching = false;
}

} // namespace db
