// Rigid body motion: gravity times the scale, drag, kinematic bodies, and the transform
// following the body.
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
