// The player's shake strength and reduced flashes acting on the shakes and the lightning.
#include <algorithm>

#include <gtest/gtest.h>

#include "creatures/CreatureWorld.h"
#include "flow/PlayerSettings.h"
#include "platform/gfx/LineRenderer.h"
#include "render/LightTest.h"

namespace deepbreath::testing {
namespace {

// The settings are static and outlive a test, so TearDown puts full shake strength and normal
// flashes back. It also runs when an ASSERT has ended the test early, which a reset at the end of
// the body would not.
struct ComfortEffects : ::testing::Test {
    void TearDown() override {
        PlayerSettings::SetShakeStrength(100);
        PlayerSettings::SetReduceFlashes(false);
    }
};

// A sway without jitter, so two runs give the same path.
ScreenShake Sway() {
    // The weight stays at 1 for the whole 2 s and the two axes swing at different speeds, so the
    // path depends on time and strength alone.
    ScreenShake shake;
    shake.duration = 2.0f;
    shake.softPower = {1.0f, 0.5f, 0.0f};
    shake.softSpeed = {7.0f, 5.0f, 0.0f};
    shake.softOverTime = db::Curve::Constant(1.0f);
    return shake;
}

glm::vec3 CameraMoveAfterAShake(int strength) {
    CreatureWorld w;
    PlayerSettings::SetShakeStrength(strength);
    // One frame lets the camera settle before its rest position is read, so the difference
    // returned holds only the shake.
    w.Step();
    const glm::vec3 rest = w.camera->GetTransform().Position();
    w.progression->ShakeScreen(Sway(), 1.0f);
    w.Step(10);
    return w.camera->GetTransform().Position() - rest;
}

TEST_F(ComfortEffects, AShakeAtHalfStrengthMovesTheCameraHalfAsFar) {
    const glm::vec3 full = CameraMoveAfterAShake(100);
    // Without a real movement at full strength, the comparisons at half and zero strength would
    // pass on nothing.
    ASSERT_GT(glm::length(full), 0.01f);
    const glm::vec3 half = CameraMoveAfterAShake(50);
    EXPECT_NEAR(half.x, full.x * 0.5f, 1e-4f);
    EXPECT_NEAR(half.y, full.y * 0.5f, 1e-4f);
    EXPECT_EQ(CameraMoveAfterAShake(0), glm::vec3(0.0f));
}

struct FlashRun {
    float peakLight = 0.0f;
    float peakStreak = 0.0f;
    int litFrames = 0;
};

FlashRun RunFlash(bool reduce) {
    CreatureWorld w;
    PlayerSettings::SetReduceFlashes(reduce);
    db::GameObject& lightObject = w.scene.CreateObject("Flash");
    LightTest& light = lightObject.AddComponent<LightTest>();
    db::LineRenderer& streak = w.scene.CreateObject("Streak").AddComponent<db::LineRenderer>();
    ProgressionHandler& p = *w.progression;
    p.flash = &light;
    p.flashStreaks = {&streak};
    // One colour for the one streak. White lets the red channel alone stand for the streak's
    // brightness in the peaks below.
    p.flashStreakColors = {db::Color::White()};
    p.flashDuration = 1.0f;
    p.flashIntensity = 8.0f;
    p.flashRange = 10.0f;
    p.flashCurve = db::Curve::Constant(1.0f);
    // The intensity falls from 1 to 0.2 of flashIntensity over the flash, so the brightest moment
    // is at the start, near 8 * 1 = 8.
    p.flashIntensityCurve = db::Curve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
    p.flashOverDepthCurve = db::Curve::Constant(1.0f);
    p.Flash();
    FlashRun run;
    for (int frame = 0; frame < 120; ++frame) {
        w.Step();
        // Frames with the light off are left out, so litFrames measures how long the flash lasts
        // and stale values cannot count as peaks.
        if (!light.Enabled()) continue;
        ++run.litFrames;
        run.peakLight = std::max(run.peakLight, light.intensity);
        run.peakStreak = std::max(run.peakStreak, streak.startColor.r);
    }
    return run;
}

TEST_F(ComfortEffects, ReducedFlashesCapTheLightAndStreaksButKeepTheTiming) {
    const FlashRun designed = RunFlash(false);
    const FlashRun reduced = RunFlash(true);
    // Two runs that never lit up would also have equal frame counts.
    ASSERT_GT(designed.litFrames, 0);
    EXPECT_EQ(reduced.litFrames, designed.litFrames);
    // The slack of 0.5 is there because the first lit frame is read when the curve has already
    // begun to fall from 8.
    EXPECT_NEAR(designed.peakLight, 8.0f, 0.5f);
    // Reducing must dim the flash, not switch it off.
    EXPECT_GT(reduced.peakLight, 0.0f);
    EXPECT_LE(reduced.peakLight, 8.0f * PlayerSettings::kGentleFlash + 1e-4f);
    EXPECT_LE(reduced.peakStreak, designed.peakStreak * PlayerSettings::kGentleFlash + 1e-4f);
}

} // namespace
} // namespace deepbreath::testing
