// The lightning lights the boss through its own flash (vertexParams.y, added to "_Flash"); with reduced flashes that
// light is capped like the lightning's own, and the flash keeps its timing.
#include <algorithm>

#include <gtest/gtest.h>

#include "creatures/CreatureWorld.h"
#include "flow/PlayerSettings.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/gfx/SpriteRenderer.h"

namespace deepbreath::testing {
namespace {

// RunFlash builds a fresh CreatureWorld, gives the boss a sprite renderer, fires one flash from
// the progression handler and samples vertexParams.y after each frame. It hands back the peak, the
// number of lit frames and the last value, and the tests compare such runs with each other. The
// reduce setting is static state that RunFlash writes on each call, so the fixture puts it back to
// false after each test and later tests do not inherit it.
struct BossFlash : ::testing::Test {
    void TearDown() override { PlayerSettings::SetReduceFlashes(false); }
};

// The last value starts at -1, which no check accepts, so a run that stored no sample cannot pass
// for a boss that went dark.
struct FlashOnBoss {
    float peak = 0.0f;
    int litFrames = 0;
    float after = -1.0f;
};

FlashOnBoss RunFlash(bool reduce, bool withStreak = true) {
    CreatureWorld w;
    PlayerSettings::SetReduceFlashes(reduce);
    db::SpriteRenderer& body = w.boss->GetGameObject().AddComponent<db::SpriteRenderer>();
    w.boss->sprite = &body;
    ProgressionHandler& p = *w.progression;
    if (withStreak) {
        p.flashStreaks = {&w.scene.CreateObject("Streak").AddComponent<db::LineRenderer>()};
        p.flashStreakColors = {db::Color::White()};
    }
    p.flashDuration = 1.0f;
    // This curve and the depth curve are flat, so only the intensity curve changes the light while
    // the flash runs.
    p.flashCurve = db::Curve::Constant(1.0f);
    p.flashIntensityCurve = db::Curve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
    p.flashOverDepthCurve = db::Curve::Constant(1.0f);
    w.Step();
    p.Flash();
    FlashOnBoss run;
    // At 60 frames a second this is two seconds, twice the flash duration, so the last sample is
    // taken well after the end.
    for (int frame = 0; frame < 120; ++frame) {
        w.Step();
        const float flash = body.vertexParams.y;
        if (flash > 0.0f) ++run.litFrames;
        run.peak = std::max(run.peak, flash);
    }
    run.after = body.vertexParams.y;
    return run;
}

TEST_F(BossFlash, ReducedFlashesCapTheBossesFlashAndKeepItsTiming) {
    const FlashOnBoss designed = RunFlash(false);
    const FlashOnBoss reduced = RunFlash(true);
    ASSERT_GT(designed.litFrames, 0) << "the lightning lights the boss";
    EXPECT_NEAR(designed.peak, 2.0f, 0.1f);
    EXPECT_GT(reduced.peak, 0.0f);
    EXPECT_LE(reduced.peak, designed.peak * PlayerSettings::kGentleFlash + 1e-4f);
    // Equal counts rule out a cap that works by shortening the flash or by cutting its weaker
    // frames to zero.
    EXPECT_EQ(reduced.litFrames, designed.litFrames);
    EXPECT_EQ(designed.after, 0.0f) << "dark again once the flash is over";
    EXPECT_EQ(reduced.after, 0.0f);
}

TEST_F(BossFlash, ALevelWithoutStreaksStillLightsTheBoss) {
    const FlashOnBoss run = RunFlash(false, false);
    EXPECT_NEAR(run.peak, 2.0f, 0.1f);
    // The second run has the streaks and its own world, so the two counts differ only if the
    // streaks affect the timing.
    EXPECT_EQ(run.litFrames, RunFlash(false).litFrames);
}

} // namespace
} // namespace deepbreath::testing
