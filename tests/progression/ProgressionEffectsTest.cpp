// Screen shakes, the lightning flash and the mass kill of the jellyfish.
#include <gtest/gtest.h>

#include "creatures/CreatureWorld.h"

namespace deepbreath::testing {
namespace {

// A duration of 2 gives a flash of 2 x 2 = 4 seconds. The checks fall on either side of that,
// after 3.9 and 4.1 seconds.
TEST(ProgressionEffects, AFlashLastsItsDurationSquared) {
    CreatureWorld w;
    w.progression->flashDuration = 2.0f;
    w.progression->Flash();
    w.Seconds(3.9f);
    EXPECT_GT(w.progression->flashTimer, 0.0f);
    w.Seconds(0.2f);
    EXPECT_LE(w.progression->flashTimer, 0.0f);
}

TEST(ProgressionEffects, AFlashShakesByDepthAndASecondOneAddsItsOwnShake) {
    CreatureWorld w;
    w.progression->flashShake.duration = 5.0f;
    w.Step(); // the frame step works out where the boss fight is framed
    w.progression->Flash();
    ASSERT_EQ(w.progression->currentShakes.size(), 1u);
    EXPECT_EQ(w.progression->currentShakes[0].magnitude, 0.0f) << "at the surface";
    // Moving the kept camera position straight to the boss depth makes the shake strength 1
    // without a dive. No frame runs between the two flashes, so the first shake is still listed
    // and the second is appended after it.
    w.progression->camPos.y = w.progression->bossDepth;
    w.progression->Flash();
    ASSERT_EQ(w.progression->currentShakes.size(), 2u);
    EXPECT_FLOAT_EQ(w.progression->currentShakes[1].magnitude, 1.0f) << "at the boss";
}

TEST(ProgressionEffects, AShakeEndsAfterItsDurationAndAddsNothingAtStrengthZero) {
    CreatureWorld w;
    ScreenShake shake;
    shake.duration = 0.5f;
    shake.hardPower = {1.0f, 1.0f, 0.0f};
    shake.hardOverTime = db::Curve::Constant(1.0f);
    // Strength scales the offset, so a shake of zero is accepted but moves nothing. The next
    // shake, with the same settings at strength 1, must show an offset.
    w.progression->ShakeScreen(shake, 0.0f);
    EXPECT_EQ(w.progression->ShakeOffset(), glm::vec3(0.0f));
    w.progression->ShakeScreen(shake, 1.0f);
    EXPECT_NE(w.progression->ShakeOffset(), glm::vec3(0.0f));
    // 0.6 seconds outlasts the 0.5 second duration, so both shakes must have been taken off the
    // list by the frame step.
    w.Seconds(0.6f);
    EXPECT_TRUE(w.progression->currentShakes.empty());
    EXPECT_EQ(w.progression->ShakeOffset(), glm::vec3(0.0f));
}

TEST(ProgressionEffects, KillAllJelliesSparesThePoisonMoosesHeadAndExplodesTheRest) {
    CreatureWorld w;
    Jelly* moose = w.progression->CreateJelly(true, false, nullptr);
    Jelly* poison = w.progression->CreateJelly(true, true, nullptr);
    Jelly* jelly = w.progression->CreateJelly(false, false, nullptr);
    // One shared position makes the three differ just by head and poison. The plain jellyfish is
    // the one that leaves four legs behind, and the upward speed comes from a knock directed away
    // from the boss.
    for (Jelly* j : {moose, poison, jelly}) j->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    w.progression->KillAllJellies();
    EXPECT_TRUE(moose->IsDead());
    EXPECT_TRUE(poison->IsDead());
    EXPECT_TRUE(jelly->IsDead());
    EXPECT_FALSE(moose->GetHead()->AirBubbleEmission()) << "killed outright";
    EXPECT_TRUE(poison->GetHead()->AirBubbleEmission()) << "only the body's death reaches it";
    EXPECT_EQ(w.progression->activeLegs.size(), 4u) << "the headless jelly exploded";
    EXPECT_GT(moose->InvoluntarySpeed().y, 0.0f) << "knocked away from the boss far below";
}

} // namespace
} // namespace deepbreath::testing
