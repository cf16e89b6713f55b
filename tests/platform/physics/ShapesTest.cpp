// Where each kind of area reaches: a tiny dynamic probe is placed at a point and the step
// tells whether it overlaps. Offsets, turns and scales of the area's object count.
#include "platform/core/Math.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/PolygonCollider2D.h"

namespace dbtest {
namespace {

// Puts an area on an object, sets a small circle beside it as a probe, runs the scene and asks the
// world whether the two touch. A table of shapes is checked after a single step, with wrappers
// that turn or scale the object before its area is added. Two further tests let the scene run
// first, then change a scale, a shape or a place, and expect the answer to flip in the next step.
// Probes sit close to the edges, so a small error in size or placement shows.
struct ShapeCase {
    const char* name;
    std::function<void(db::GameObject&)> make;
    glm::vec2 point;
    bool inside;
};

// Like the three helpers below, adds only the area and no body: it stands alone unless the caller
// gives the object or a parent a Rigidbody2D.
void Circle(db::GameObject& o, float radius, glm::vec2 offset = {0, 0}) {
    auto& c = o.AddComponent<db::CircleCollider2D>();
    c.radius = radius;
    c.offset = offset;
    c.isTrigger = true;
}
void Box(db::GameObject& o, glm::vec2 size) {
    auto& c = o.AddComponent<db::BoxCollider2D>();
    c.size = size;
    c.isTrigger = true;
}
void Capsule(db::GameObject& o, glm::vec2 size, db::CapsuleDirection direction) {
    auto& c = o.AddComponent<db::CapsuleCollider2D>();
    c.size = size;
    c.direction = direction;
    c.isTrigger = true;
}
void Polygon(db::GameObject& o, std::vector<glm::vec2> points) {
    auto& c = o.AddComponent<db::PolygonCollider2D>();
    c.points = std::move(points);
    c.isTrigger = true;
}
// An L, listed counter-clockwise, whose notch is the square from (1, 1) to (2, 2). The edge of its
// convex hull from (2, 1) to (1, 2) runs right through (1.5, 1.5), so filling in the hull would
// make the notch case touch.
const std::vector<glm::vec2> kEll{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

// PhysicsTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, ProbeOverlapsExactlyInside) {
    const ShapeCase& c = GetParam();
    db::GameObject& area = scene.CreateObject("area");
    c.make(area);
    db::GameObject& probe = Ball("probe", c.point, db::BodyType::Dynamic, 0.01f);
    Step();
    EXPECT_EQ(world.IsTouching(*area.GetComponent<db::Collider>(), *probe.GetComponent<db::Collider>()), c.inside)
        << c.name;
}

// The lambda captures by value, so it keeps its own copy of make after this call has returned.
// With 90 degrees a 2 by 1 box reaches 1 along y and 0.5 along x: (0, 0.95) is inside and (0.95,
// 0) is not.
auto Turned(float degrees, std::function<void(db::GameObject&)> make) {
    return [=](db::GameObject& o) {
        o.GetTransform().SetEulerAngles({0, 0, degrees});
        make(o);
    };
}
// A negative factor mirrors the shape and so reverses the winding of its corners: with x scaled by
// -1, the L covers (-1.5, 0.5) instead of (1.5, 0.5).
auto Scaled(glm::vec3 scale, std::function<void(db::GameObject&)> make) {
    return [=](db::GameObject& o) {
        o.GetTransform().SetLocalScale(scale);
        make(o);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Areas, ShapeTest,
    ::testing::Values(
        ShapeCase{"circle inside", [](db::GameObject& o) { Circle(o, 1); }, {0.95f, 0}, true},
        ShapeCase{"circle outside", [](db::GameObject& o) { Circle(o, 1); }, {1.05f, 0}, false},
        ShapeCase{"circle offset", [](db::GameObject& o) { Circle(o, 0.5f, {3, 0}); }, {3.4f, 0}, true},
        ShapeCase{"circle offset leaves centre", [](db::GameObject& o) { Circle(o, 0.5f, {3, 0}); }, {0, 0}, false},
        ShapeCase{"circle scaled takes larger axis", Scaled({2, 1, 1}, [](db::GameObject& o) { Circle(o, 0.5f); }),
                  {0, 0.9f}, true},
        ShapeCase{"box inside", [](db::GameObject& o) { Box(o, {2, 1}); }, {0.95f, 0.45f}, true},
        ShapeCase{"box outside", [](db::GameObject& o) { Box(o, {2, 1}); }, {0.95f, 0.55f}, false},
        ShapeCase{"box turned", Turned(90, [](db::GameObject& o) { Box(o, {2, 1}); }), {0, 0.95f}, true},
        ShapeCase{"box turned outside", Turned(90, [](db::GameObject& o) { Box(o, {2, 1}); }), {0.95f, 0}, false},
        ShapeCase{"box scaled", Scaled({3, 1, 1}, [](db::GameObject& o) { Box(o, {1, 1}); }), {1.4f, 0}, true},
        ShapeCase{"capsule side", [](db::GameObject& o) { Capsule(o, {1, 3}, db::CapsuleDirection::Vertical); },
                  {0.45f, 0}, true},
        ShapeCase{"capsule round end", [](db::GameObject& o) { Capsule(o, {1, 3}, db::CapsuleDirection::Vertical); },
                  {0, 1.45f}, true},
        ShapeCase{"capsule corner cut", [](db::GameObject& o) { Capsule(o, {1, 3}, db::CapsuleDirection::Vertical); },
                  {0.45f, 1.4f}, false},
        ShapeCase{"capsule horizontal", [](db::GameObject& o) { Capsule(o, {3, 1}, db::CapsuleDirection::Horizontal); },
                  {1.45f, 0}, true},
        ShapeCase{"capsule shorter than wide is a circle",
                  [](db::GameObject& o) { Capsule(o, {2, 1}, db::CapsuleDirection::Vertical); }, {0, 0.95f}, true},
        ShapeCase{"concave polygon arm", [](db::GameObject& o) { Polygon(o, kEll); }, {0.5f, 1.5f}, true},
        ShapeCase{"concave polygon notch", [](db::GameObject& o) { Polygon(o, kEll); }, {1.5f, 1.5f}, false},
        ShapeCase{"concave polygon clockwise",
                  [](db::GameObject& o) { Polygon(o, std::vector<glm::vec2>(kEll.rbegin(), kEll.rend())); },
                  {1.5f, 0.5f}, true},
        ShapeCase{"polygon mirrored by scale", Scaled({-1, 1, 1}, [](db::GameObject& o) { Polygon(o, kEll); }),
                  {-1.5f, 0.5f}, true},
        ShapeCase{"degenerate polygon is no area",
                  [](db::GameObject& o) { Polygon(o, {{0, 0}, {1, 0}, {2, 0}}); }, {1, 0}, false}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) {
        std::string n = info.param.name;
        // GoogleTest takes only letters, digits and underscores in these names, and they must be
        // unique: two cases differing only in punctuation would clash. The cast matters because
        // isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Standing alone or on a moving body (whose placement is read again only in part while
// its turn and scale stay), an area grows with its object's scale.
TEST_F(PhysicsTest, AreaGrowsWithItsObjectsScale) {
    // Two separate pairs, 5 apart in y so they cannot mix. Each area reaches 0.5 and its probe
    // adds 0.01, short of the 0.8 between them; doubled, it reaches 1.01.
    db::GameObject& area = scene.CreateObject("area");
    Circle(area, 0.5f);
    db::GameObject& probe = Ball("probe", {0.8f, 0}, db::BodyType::Dynamic, 0.01f);
    db::GameObject& mover = Ball("mover", {0, 5}, db::BodyType::Kinematic, 0.5f);
    mover.GetComponent<db::Rigidbody2D>()->SetVelocity({1, 0});
    db::GameObject& moverProbe = Ball("moverProbe", {0.8f, 5}, db::BodyType::Dynamic, 0.01f);
    const auto touching = [&](db::GameObject& a, db::GameObject& b) {
        return world.IsTouching(*a.GetComponent<db::Collider>(), *b.GetComponent<db::Collider>());
    };
    // The second step finds turn and scale unchanged, so the growth has to be noticed after a step
    // in which the mover only changed place.
    Step();
    Step();
    EXPECT_FALSE(touching(area, probe));
    EXPECT_FALSE(touching(mover, moverProbe));
    area.GetTransform().SetLocalScale({2, 2, 1});
    mover.GetTransform().SetLocalScale({2, 2, 1});
    Step();
    EXPECT_TRUE(touching(area, probe));
    EXPECT_TRUE(touching(mover, moverProbe));
}

// An area's pieces are built again only when one of their inputs changed since the last
// step. After resting a few steps, each input changed alone must reach (or leave) the probe in
// the very next step.
TEST(PhysicsShapes, AreaFollowsEachInputChangedAloneAfterResting) {
    struct Case {
        const char* what;
        glm::vec2 probeAt;
        // Puts a body (or none) and the area on `mover`, a child of `holder` at the origin.
        std::function<db::Collider&(db::GameObject& mover)> make;
        // The area comes as its base type, so a case must cast it to the very type its own make
        // added.
        std::function<void(db::GameObject& holder, db::GameObject& mover, db::Collider& area)> change;
        bool solidProbe = false; // which the area stops hearing: it goes from touching to not
        db::BodyType probeType = db::BodyType::Dynamic;
    };
    // No gravity, or the body would fall away from the probe during the resting steps.
    const auto body = [](db::GameObject& o) -> db::Rigidbody2D& {
        auto& b = o.AddComponent<db::Rigidbody2D>();
        b.gravityScale = 0.0f;
        return b;
    };
    // The return type is spelled out because a deduced one would drop the reference and try to
    // copy the collider.
    const auto circle = [](db::GameObject& o, glm::vec2 offset = {0, 0}) -> db::CircleCollider2D& {
        Circle(o, 0.5f, offset);
        return *o.GetComponent<db::CircleCollider2D>();
    };
    // Most cases start with a reach of 0.5 plus the probe's 0.05 against a distance of 0.8. Radius
    // 1 reaches 1.05, offset 0.6 leaves 0.2 between the centres, and moving the holder by 0.5
    // leaves 0.3.
    const Case cases[] = {
        {"a standing circle's radius", {0.8f, 0}, [&](db::GameObject& o) -> db::Collider& { return circle(o); },
         [](db::GameObject&, db::GameObject&, db::Collider& a) { static_cast<db::CircleCollider2D&>(a).radius = 1; }},
        {"a standing circle's offset", {0.8f, 0}, [&](db::GameObject& o) -> db::Collider& { return circle(o); },
         [](db::GameObject&, db::GameObject&, db::Collider& a) { a.offset = {0.6f, 0}; }},
        {"a box's size", {0.8f, 0},
         [](db::GameObject& o) -> db::Collider& {
             Box(o, {1, 1});
             return *o.GetComponent<db::Collider>();
         },
         [](db::GameObject&, db::GameObject&, db::Collider& a) { static_cast<db::BoxCollider2D&>(a).size = {2, 1}; }},
        {"a capsule's direction", {1.2f, 0},
         [](db::GameObject& o) -> db::Collider& {
             Capsule(o, {1, 3}, db::CapsuleDirection::Vertical);
             return *o.GetComponent<db::Collider>();
         },
         [](db::GameObject&, db::GameObject&, db::Collider& a) {
             // Lying down, a size of 1 by 3 is thicker than it is long, so the capsule becomes a
             // circle of radius 1.5 and takes in 1.2.
             static_cast<db::CapsuleCollider2D&>(a).direction = db::CapsuleDirection::Horizontal;
         }},
        {"a polygon's corners", {0.8f, 0},
         [](db::GameObject& o) -> db::Collider& {
             Polygon(o, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
             return *o.GetComponent<db::Collider>();
         },
         [](db::GameObject&, db::GameObject&, db::Collider& a) {
             // Edits one corner in place, leaving the number of points as it was. The right edge
             // now slants from (1, -0.5) to (0.5, 0.5) and crosses y = 0 at 0.75, about 0.045 from
             // the probe's centre and so just within its 0.05.
             static_cast<db::PolygonCollider2D&>(a).points[1].x = 1.0f;
         }},
        {"a standing area's holder moved", {0.8f, 0}, [&](db::GameObject& o) -> db::Collider& { return circle(o); },
         [](db::GameObject& holder, db::GameObject&, db::Collider&) { holder.GetTransform().SetPosition2D({0.5f, 0}); }},
        {"a standing area's holder scaled", {0.8f, 0}, [&](db::GameObject& o) -> db::Collider& { return circle(o); },
         [](db::GameObject& holder, db::GameObject&, db::Collider&) { holder.GetTransform().SetLocalScale({2, 2, 1}); }},
        {"a standing area taken up by a body where it stands", {0.3f, 0},
         [&](db::GameObject& o) -> db::Collider& { return circle(o); },
         [&](db::GameObject& holder, db::GameObject&, db::Collider&) { body(holder); }, false,
         db::BodyType::Kinematic}, // a kinematic probe meets an area on a dynamic body, not one standing

        {"a standing area made solid", {0.3f, 0}, [&](db::GameObject& o) -> db::Collider& { return circle(o); },
         [](db::GameObject&, db::GameObject&, db::Collider& a) { a.isTrigger = false; }, true},
        {"a gliding body's circle radius", {0.8f, 0},
         [&](db::GameObject& o) -> db::Collider& {
             // Slow enough that the distance to the probe hardly changes, yet the body is in
             // motion when the radius alone is changed.
             body(o).SetVelocity({0, 0.01f});
             return circle(o);
         },
         [](db::GameObject&, db::GameObject&, db::Collider& a) { static_cast<db::CircleCollider2D&>(a).radius = 1; }},
        {"a resting body's circle offset", {0.8f, 0},
         [&](db::GameObject& o) -> db::Collider& {
             body(o);
             return circle(o);
         },
         [](db::GameObject&, db::GameObject&, db::Collider& a) { a.offset = {0.6f, 0}; }},
        {"a resting body turned", {0, 1.0f},
         [&](db::GameObject& o) -> db::Collider& {
             body(o);
             // The turn carries the circle's centre from (1, 0) to (0, 1), right onto the probe;
             // before it, the centres are about 1.41 apart.
             return circle(o, {1.0f, 0});
         },
         [](db::GameObject&, db::GameObject& mover, db::Collider&) {
             mover.GetTransform().SetRotation(db::RotationZ(90));
         }},
        {"an area moved on the body that carries it", {0.8f, 0},
         [&](db::GameObject& o) -> db::Collider& {
             body(o);
             // The area sits on a child, so the change below moves it relative to the body while
             // the body itself stays put.
             return circle(o.GetScene().CreateObject("part", &o));
         },
         [](db::GameObject&, db::GameObject&, db::Collider& a) {
             a.GetGameObject().GetTransform().SetLocalPosition(glm::vec2(0.5f, 0));
         }},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so no object or contact carries over to the next.
        HeldMover w;
        db::GameObject& holder = *w.holder;
        db::GameObject& mover = *w.mover;
        db::Collider& area = c.make(mover);
        db::GameObject& probe = w.scene.CreateObject("probe");
        probe.GetTransform().SetPosition2D(c.probeAt);
        auto& probeBody = probe.AddComponent<db::Rigidbody2D>();
        probeBody.gravityScale = 0.0f;
        probeBody.bodyType = c.probeType;
        auto& target = probe.AddComponent<db::CircleCollider2D>();
        target.radius = 0.05f;
        // With a solid probe, the area's own trigger flag decides whether the pair counts as
        // touching.
        target.isTrigger = !c.solidProbe;
        const float dt = w.scene.GetTime().FixedDeltaTime();
        for (int i = 0; i < 3; ++i) w.scene.Frame(dt);
        // The starting state must be the opposite of the final one, or the last check could pass
        // without the change having done anything. A failure here ends the whole test, later cases
        // included.
        ASSERT_EQ(w.physics.IsTouching(area, target), c.solidProbe) << c.what;
        c.change(holder, mover, area);
        // Just one frame: a change picked up a step late must fail.
        w.scene.Frame(dt);
        EXPECT_EQ(w.physics.IsTouching(area, target), !c.solidProbe) << c.what;
    }
}

} // namespace
} // namespace dbtest
