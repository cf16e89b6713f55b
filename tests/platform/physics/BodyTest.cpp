// Rigid body motion: gravity times the scale, drag, kinematic bodies, and the transform
// following the body.
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsFixture.h"

namespace dbtest {
namespace {

struct FallCase {
    db::BodyType type;
    float gravityScale;
    float drag;
    float expectedVelocityY; // after one second of steps, starting at rest
};

class FallTest : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallTest, VelocityAfterOneSecond) {
    const FallCase& c = GetParam();
    db::GameObject& o = scene.CreateObject("body");
    auto& body = o.AddComponent<db::Rigidbody2D>();
    body.bodyType = c.type;
    body.gravityScale = c.gravityScale;
    body.drag = c.drag;
    for (int i = 0; i < 50; ++i) Step();
    EXPECT_NEAR(body.Velocity().y, c.expectedVelocityY, 0.02f);
    // The transform went where the body went: the sum of the step velocities.
    if (c.expectedVelocityY != 0.0f) {
        EXPECT_GT(o.GetTransform().Position2D().y * c.expectedVelocityY, 0.0f) << "moved the other way";
    }
    if (c.expectedVelocityY != 0.0f) { EXPECT_GT(std::abs(o.GetTransform().Position2D().y), 0.1f); }
}

// Drag divides the velocity by (1 + h drag) in each step, after gravity has been added.
float DampedFall(float scale, float drag) {
    float v = 0.0f;
    for (int i = 0; i < 50; ++i) v = (v - 9.81f * scale * 0.02f) / (1.0f + 0.02f * drag);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Gravity, FallTest,
                         ::testing::Values(FallCase{db::BodyType::Dynamic, 1.0f, 0.0f, -9.81f},
                                           FallCase{db::BodyType::Dynamic, -0.5f, 0.0f, 4.905f},
                                           FallCase{db::BodyType::Dynamic, 0.0f, 0.0f, 0.0f},
                                           FallCase{db::BodyType::Dynamic, 1.0f, 2.0f, DampedFall(1.0f, 2.0f)},
                                           FallCase{db::BodyType::Kinematic, 1.0f, 0.0f, 0.0f}));

TEST_F(PhysicsTest, KinematicBodyMovesByItsVelocityAndSwitchesToDynamic) {
    db::GameObject& o = scene.CreateObject("leg");
    auto& body = o.AddComponent<db::Rigidbody2D>();
    body.bodyType = db::BodyType::Kinematic;
    body.SetVelocity({1.0f, 0.0f});
    for (int i = 0; i < 50; ++i) Step();
    EXPECT_NEAR(o.GetTransform().Position2D().x, 1.0f, 1e-4f);
    EXPECT_NEAR(o.GetTransform().Position2D().y, 0.0f, 1e-6f);
    body.SetKinematic(false);
    body.gravityScale = 0.1f;
    for (int i = 0; i < 50; ++i) Step();
    EXPECT_NEAR(body.Velocity().y, -0.981f, 0.01f);
}

TEST_F(PhysicsTest, ChildBodyRidesItsMovingParentOnTopOfItsOwnMotion) {
    db::GameObject& parent = scene.CreateObject("parent");
    auto& pb = parent.AddComponent<db::Rigidbody2D>();
    pb.gravityScale = 0.0f;
    pb.SetVelocity({1.0f, 0.0f});
    db::GameObject& child = scene.CreateObject("child", &parent);
    child.GetTransform().SetLocalPosition(glm::vec2(0.0f, 1.0f));
    auto& cb = child.AddComponent<db::Rigidbody2D>();
    cb.bodyType = db::BodyType::Kinematic;
    cb.SetVelocity({0.0f, 1.0f});
    for (int i = 0; i < 50; ++i) Step();
    EXPECT_NEAR(parent.GetTransform().Position2D().x, 1.0f, 1e-4f);
    EXPECT_NEAR(child.GetTransform().Position2D().x, 1.0f, 1e-4f);
    EXPECT_NEAR(child.GetTransform().Position2D().y, 2.0f, 1e-4f);
    EXPECT_NEAR(child.GetTransform().LocalPosition().y, 2.0f, 1e-4f);
}

// Gameplay turns moving bodies through their transforms. A circle on the body's centre
// does not move with the turn, one off it swings round; either way the transform keeps the
// turn it was given while the body moves on, and a later move takes the turn along.
TEST_F(PhysicsTest, TurnedBodyKeepsItsTurnAndItsAreasFollowIt) {
    struct Case {
        const char* what;
        glm::vec2 offset;
        glm::vec2 probe; // relative to the body, after the turn
        bool touching;
    };
    const Case cases[] = {
        {"a circle on its centre", {0.0f, 0.0f}, {0.25f, 0.0f}, true},
        {"a circle off its centre, where it swung to", {1.0f, 0.0f}, {0.0f, 1.0f}, true},
        {"a circle off its centre, where it was", {1.0f, 0.0f}, {1.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        db::Scene local;
        db::PhysicsWorld physics;
        local.AddSystem(physics);
        db::GameObject& mover = local.CreateObject("mover");
        auto& body = mover.AddComponent<db::Rigidbody2D>();
        body.gravityScale = 0.0f;
        body.SetVelocity({1.0f, 0.0f});
        auto& area = mover.AddComponent<db::CircleCollider2D>();
        area.isTrigger = true;
        area.radius = 0.3f;
        area.offset = c.offset;
        db::GameObject& probe = local.CreateObject("probe");
        probe.GetTransform().SetPosition2D({-10.0f, 0.0f});
        probe.AddComponent<db::Rigidbody2D>().bodyType = db::BodyType::Kinematic;
        auto& target = probe.AddComponent<db::CircleCollider2D>();
        target.isTrigger = true;
        target.radius = 0.05f;
        const float dt = local.GetTime().FixedDeltaTime();
        local.Frame(dt);
        mover.GetTransform().SetRotation(db::RotationZ(90.0f));
        for (int i = 0; i < 3; ++i) local.Frame(dt);
        EXPECT_NEAR(db::ToEulerZ(mover.GetTransform().Rotation()), 90.0f, 1e-3f) << c.what;
        EXPECT_NEAR(mover.GetTransform().Position2D().x, 0.08f, 1e-5f) << c.what;
        // Moved by gameplay: the body goes there with its turn.
        mover.GetTransform().SetPosition2D({5.0f, 0.0f});
        probe.GetTransform().SetPosition2D(glm::vec2(5.0f + dt, 0.0f) + c.probe);
        local.Frame(dt);
        EXPECT_EQ(physics.IsTouching(area, target), c.touching) << c.what;
        EXPECT_NEAR(db::ToEulerZ(mover.GetTransform().Rotation()), 90.0f, 1e-3f) << c.what;
    }
}

// Box2D solves the moving bodies of a world of areas together; each must still move exactly
// as it would alone: falling, slowed by drag, kinematic or resting.
TEST(PhysicsBodies, MoveTogetherExactlyAsEachWouldAlone) {
    struct Body {
        db::BodyType type;
        float gravityScale, drag;
        glm::vec2 velocity;
    };
    const Body bodies[] = {{db::BodyType::Dynamic, 1.0f, 0.0f, {1.0f, 2.0f}},
                           {db::BodyType::Dynamic, -0.3f, 1.5f, {-3.0f, 0.5f}},
                           {db::BodyType::Kinematic, 1.0f, 0.0f, {0.25f, -4.0f}},
                           {db::BodyType::Dynamic, 0.0f, 0.0f, {0.0f, 0.0f}}};
    const auto run = [&](std::initializer_list<int> which) {
        db::Scene scene;
        db::PhysicsWorld physics;
        scene.AddSystem(physics);
        std::vector<db::GameObject*> objects;
        for (int i : which) {
            db::GameObject& o = scene.CreateObject("body");
            o.GetTransform().SetPosition2D({static_cast<float>(i) * 10.0f, 0.0f});
            auto& rb = o.AddComponent<db::Rigidbody2D>();
            rb.bodyType = bodies[i].type;
            rb.gravityScale = bodies[i].gravityScale;
            rb.drag = bodies[i].drag;
            rb.SetVelocity(bodies[i].velocity);
            auto& area = o.AddComponent<db::CircleCollider2D>();
            area.isTrigger = true;
            objects.push_back(&o);
        }
        for (int step = 0; step < 100; ++step) scene.Frame(scene.GetTime().FixedDeltaTime());
        std::vector<glm::vec2> places;
        for (db::GameObject* o : objects) places.push_back(o->GetTransform().Position2D());
        return places;
    };
    const std::vector<glm::vec2> together = run({0, 1, 2, 3});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(together[static_cast<size_t>(i)], run({i})[0]) << "body " << i;
}

// An area that joins a body turned by gameplay (a head picked up) sits where the turn puts it.
TEST_F(PhysicsTest, AreaJoiningATurnedBodyFollowsItsTurn) {
    db::GameObject& carrier = Ball("carrier", {0.0f, 0.0f}, db::BodyType::Dynamic, 0.2f);
    db::GameObject& probe = Ball("probe", {0.0f, 1.0f}, db::BodyType::Kinematic, 0.05f);
    Step();
    carrier.GetTransform().SetRotation(db::RotationZ(90.0f));
    Step();
    db::GameObject& head = scene.CreateObject("head", &carrier);
    auto& area = head.AddComponent<db::CircleCollider2D>();
    area.isTrigger = true;
    area.radius = 0.2f;
    area.offset = {1.0f, 0.0f}; // turned a quarter: above the carrier, on the probe
    Step();
    EXPECT_EQ(area.AttachedRigidbody(), carrier.GetComponent<db::Rigidbody2D>());
    EXPECT_TRUE(world.IsTouching(area, *probe.GetComponent<db::Collider>()));
}

// A body left at rest long enough for Box2D to put it to sleep still answers to gameplay:
// a velocity, a fall, a new type or a teleport into an area.
TEST_F(PhysicsTest, BodyAtRestStartsMovingWhenGameplaySaysSo) {
    using Change = std::function<void(db::GameObject&, db::Rigidbody2D&)>;
    struct Case {
        const char* what;
        bool kinematic; // at rest as a kinematic body that would fall once dynamic
        Change change;
        glm::vec2 expectedPosition; // half a second later
        bool touching;              // the area at (5, 0)
    };
    const Change push = [](db::GameObject&, db::Rigidbody2D& b) { b.SetVelocity({2.0f, 0.0f}); };
    const Change fall = [](db::GameObject&, db::Rigidbody2D& b) { b.gravityScale = 1.0f; };
    const Change unpin = [](db::GameObject&, db::Rigidbody2D& b) { b.SetKinematic(false); };
    const Change move = [](db::GameObject& o, db::Rigidbody2D&) {
        o.GetTransform().SetPosition2D({5.0f, 0.0f});
    };
    const Case cases[] = {
        {"given a velocity", false, push, {1.0f, 0.0f}, false},
        {"given a fall", false, fall, {0.0f, -1.275f}, false},
        {"made dynamic", true, unpin, {0.0f, -1.275f}, false},
        {"teleported", false, move, {5.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        db::Scene local;
        db::PhysicsWorld physics;
        local.AddSystem(physics);
        db::GameObject& area = local.CreateObject("area");
        area.GetTransform().SetPosition2D({5.0f, 0.0f});
        auto& target = area.AddComponent<db::CircleCollider2D>();
        target.isTrigger = true;
        db::GameObject& o = local.CreateObject("resting");
        auto& body = o.AddComponent<db::Rigidbody2D>();
        body.bodyType = c.kinematic ? db::BodyType::Kinematic : db::BodyType::Dynamic;
        body.gravityScale = c.kinematic ? 1.0f : 0.0f;
        auto& circle = o.AddComponent<db::CircleCollider2D>();
        circle.isTrigger = true;
        circle.radius = 0.1f;
        const float dt = local.GetTime().FixedDeltaTime();
        for (int i = 0; i < 50; ++i) local.Frame(dt);
        ASSERT_EQ(o.GetTransform().Position2D(), glm::vec2(0.0f)) << c.what;
        c.change(o, body);
        for (int i = 0; i < 25; ++i) local.Frame(dt);
        EXPECT_NEAR(o.GetTransform().Position2D().x, c.expectedPosition.x, 0.01f) << c.what;
        EXPECT_NEAR(o.GetTransform().Position2D().y, c.expectedPosition.y, 0.01f) << c.what;
        EXPECT_EQ(physics.IsTouching(circle, target), c.touching) << c.what;
    }
}

// A world of areas alone needs neither continuous collision nor velocity iterations; a solid
// piece still must not pass through a thin solid wall, in one step or by pushing on.
TEST_F(PhysicsTest, FastSolidBodyStopsAtAThinWall) {
    db::GameObject& wall = scene.CreateObject("wall");
    wall.GetTransform().SetPosition2D({2.0f, 0.0f});
    wall.AddComponent<db::BoxCollider2D>().size = {0.1f, 4.0f};
    db::GameObject& ball = scene.CreateObject("ball");
    auto& body = ball.AddComponent<db::Rigidbody2D>();
    body.gravityScale = 0.0f;
    ball.AddComponent<db::CircleCollider2D>().radius = 0.1f;
    body.SetVelocity({80.0f, 0.0f}); // 1.6 units a step
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_LT(ball.GetTransform().Position2D().x, 2.0f);
}

TEST(Rigidbody2D, KeepsItsVelocityInASceneWithoutPhysics) {
    db::Scene lonely; // no physics world at all
    db::GameObject& o = lonely.CreateObject("o");
    auto& body = o.AddComponent<db::Rigidbody2D>();
    body.SetVelocity({2.0f, 3.0f});
    lonely.Frame(0.02f);
    EXPECT_EQ(body.Velocity(), glm::vec2(2.0f, 3.0f));
    EXPECT_EQ(o.GetTransform().Position2D(), glm::vec2(0.0f));
}

} // namespace
} // namespace dbtest
