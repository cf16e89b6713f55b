// The shared creature moves: the strict off-screen test and the turn with mirroring.
#include <gtest/gtest.h>

#include "creatures/CreatureWorld.h"
#include "platform/core/Math.h"

namespace deepbreath::testing {
namespace {

// One row of the table: a point, the margin around the view, and whether that point counts as off
// screen. The camera stays at the origin, so the view reaches from -5 to 5 in height.
struct OffscreenCase {
    glm::vec2 at;
    float margin;
    bool off;
};

class EnemyOffscreen : public ::testing::TestWithParam<OffscreenCase> {};

TEST_P(EnemyOffscreen, TheTestsAreStrict) {
    CreatureWorld w;
    db::GameObject& o = w.scene.CreateObject("Probe");
    o.GetTransform().SetPosition({GetParam().at, 0.0f});
    EXPECT_EQ(Enemy::Offscreen(o.GetTransform(), GetParam().margin), GetParam().off);
}

// Works out to 2.8125, which a float holds exactly, so the row placed right on the side edge
// really tests the edge.
const float kHalfWidth = 5.0f * 720.0f / 1280.0f;

// A positive margin widens the view and a negative one shrinks it. With -1 the lower limit is -4,
// so -4.5 is off and -3.9 is not; with 3 it is -8, so -7.9 still counts as on screen.
INSTANTIATE_TEST_SUITE_P(Table, EnemyOffscreen,
                         ::testing::Values(OffscreenCase{{0.0f, -5.0f}, 0.0f, false},
                                           OffscreenCase{{0.0f, -5.01f}, 0.0f, true},
                                           OffscreenCase{{0.0f, 5.01f}, 0.0f, true},
                                           OffscreenCase{{kHalfWidth, 0.0f}, 0.0f, false},
                                           OffscreenCase{{-kHalfWidth - 0.01f, 0.0f}, 0.0f, true},
                                           OffscreenCase{{0.0f, -4.5f}, -1.0f, true},
                                           OffscreenCase{{0.0f, -3.9f}, -1.0f, false},
                                           OffscreenCase{{0.0f, -7.9f}, 3.0f, false}));

TEST(Enemy, AZeroDirectionLeavesTheTurnButSetsTheScale) {
    CreatureWorld w;
    Jelly* j = w.progression->CreateJelly(false, false, nullptr);
    j->GetTransform().SetRotation(db::RotationZ(30.0f));
    // The negative x stands for a mirrored creature; the 3 is a wrong size that the turn has to
    // replace.
    j->GetTransform().SetLocalScale({-3.0f, 3.0f, 3.0f});
    j->NiceTurn(glm::vec3(0.0f), 10.0f, 0.3f, true);
    EXPECT_NEAR(j->GetTransform().EulerAngles().z, 30.0f, 1e-3f);
    EXPECT_EQ(j->GetTransform().LocalScale(), glm::vec3(-1.0f, 1.0f, 1.0f)) << "facing kept, size from scale";
}

TEST(Enemy, StraightUpKeepsTheFacingAndWithoutMirroringItNeverChanges) {
    CreatureWorld w;
    Jelly* j = w.progression->CreateJelly(false, false, nullptr);
    j->SetFlip(true);
    // Straight up has no sideways part, so there is no side to choose and the mirrored state must
    // survive.
    j->NiceTurn({0.0f, 1.0f, 0.0f}, 10.0f, 0.3f, true);
    EXPECT_LT(j->GetTransform().LocalScale().x, 0.0f);
    // The last argument allows mirroring. The same direction is tried without it and then with it,
    // so only that flag can explain the change.
    j->NiceTurn({1.0f, 0.0f, 0.0f}, 10.0f, 0.3f, false);
    EXPECT_LT(j->GetTransform().LocalScale().x, 0.0f);
    j->NiceTurn({1.0f, 0.0f, 0.0f}, 10.0f, 0.3f, true);
    EXPECT_GT(j->GetTransform().LocalScale().x, 0.0f);
}

TEST(Enemy, ATurnOfMoreThanAboutOneHundredAndThirtyFourDegreesSnaps) {
    CreatureWorld w;
    Jelly* j = w.progression->CreateJelly(false, false, nullptr);
    j->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); // up is +y
    // With a speed of 0 a gradual turn cannot move at all, so arriving at the 180 degree target
    // proves the snap.
    j->NiceTurn({0.0f, -1.0f, 0.0f}, 0.0f, 0.3f, true);
    EXPECT_NEAR(j->GetTransform().Up().y, -1.0f, 1e-4f);
    j->NiceTurn({1.0f, 0.0f, 0.0f}, 0.0f, 0.3f, true); // 90 degrees with no speed: no turn
    EXPECT_NEAR(j->GetTransform().Up().y, -1.0f, 1e-4f);
}

} // namespace
} // namespace deepbreath::testing
