// What a jellyfish shows: a brighter glow when fast, no trail while it holds a victim.
#include <gtest/gtest.h>

#include "creatures/CreatureWorld.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/gfx/TrailRenderer.h"
#include "render/LightTest.h"

namespace deepbreath::testing {
namespace {

// Light and trail are read back after simulated time has run: the tests create jellies through the
// world's progression, place them, advance the clock and then check the components. Holding is
// brought about by passing a frog's area straight to HandleOverlap and ended with DropTarget, so
// no physics contact is needed.
TEST(JellyGlow, AFastJellyGlowsOnePointThreeTimesBrighter) {
    CreatureWorld w;
    Jelly* plain = w.progression->CreateJelly(false, false, nullptr);
    Jelly* fast = w.progression->CreateJelly(false, false, nullptr);
    plain->GetTransform().SetPosition({-2.0f, 3.0f, 0.0f});
    fast->GetTransform().SetPosition({2.0f, 3.0f, 0.0f});
    fast->SetFast(true);
    w.Seconds(1.0f);
    const float a = plain->lightSource->intensity, b = fast->lightSource->intensity;
    // Both jellies run through the same second, so the gap is the fast bonus alone: a base of 2.0
    // raised to 2.6 differs by 0.3 * 2.0 = 0.6.
    EXPECT_NEAR(b - a, 0.3f * 2.0f, 0.01f);
    // Range follows intensity, so 2.6 gives about 0.104.
    EXPECT_FLOAT_EQ(fast->lightSource->range, b / 25.0f);
}

TEST(JellyGlow, AJellyHoldingAVictimLeavesNoTrailUntilItLetsGo) {
    CreatureWorld w;
    Jelly* j = w.progression->CreateJelly(false, false, nullptr);
    j->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    w.Seconds(0.5f);
    EXPECT_GT(j->ribbonTrail->startColor.a, 0.0f);
    Frog* frog = w.progression->CreateFrog(false, nullptr);
    frog->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    j->HandleOverlap(CreatureWorld::Area(*frog));
    w.Step();
    // A single step after the grab must already bring both trails to exactly zero alpha.
    EXPECT_EQ(j->trail->startColor.a, 0.0f);
    EXPECT_EQ(j->ribbonTrail->startColor.a, 0.0f);
    j->DropTarget();
    w.Seconds(0.5f);
    EXPECT_GT(j->ribbonTrail->startColor.a, 0.0f);
}

TEST(JellyGlow, AHoldingJellyFlickersBrightAndCalmsDownAfterwards) {
    CreatureWorld w;
    Jelly* j = w.progression->CreateJelly(false, false, nullptr);
    j->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    w.Seconds(0.5f);
    // The resting level is sampled after half a second and serves as the baseline for both later
    // checks.
    const float resting = j->lightSource->intensity;
    Frog* frog = w.progression->CreateFrog(false, nullptr);
    frog->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    j->HandleOverlap(CreatureWorld::Area(*frog));
    w.Seconds(0.5f);
    EXPECT_GT(j->lightSource->intensity, resting + 2.0f);
    j->DropTarget();
    w.Seconds(2.0f);
    EXPECT_NEAR(j->lightSource->intensity, resting, 2.5f);
}

} // namespace
} // namespace deepbreath::testing
