// The sinking camera and the order of the waves: triggering and skipping at their depths,
// halting at stopping waves, finishing, the resumed run, the wave restart, the boss start
// and the ascent.
#include <gtest/gtest.h>

#include <filesystem>

#include "creatures/Enemy.h"
#include "platform/audio/AudioSystem.h"
#include "platform/data/AssetPaths.h"
#include "flow/StoreKeys.h"
#include "progression/RegisterProgression.h"
#include "progression/SpineScene.h"

namespace deepbreath {
namespace {

using test::kNothing;
using test::SpineOptions;
using test::SpineScene;
using E = EnemyType;

// A creature that stays in play until the test lets it die.
class StandIn : public Enemy {
public:
    // Sets the flag and nothing more: the creature stays in activeEnemies. The finishDelay test
    // relies on that difference between dead and gone.
    void Kill() { dead = true; }
};

StandIn& AddStandIn(SpineScene& s) {
    StandIn& c = s.scene.CreateObject("StandIn").AddComponent<StandIn>();
    s.progression->activeEnemies.push_back(&c);
    return c;
}

// Empties the list but leaves the objects in the scene, which is enough for a wave to see its
// creatures as gone.
void RemoveStandIns(SpineScene& s) { s.progression->activeEnemies.clear(); }

// Builds options from pairs of depth and enemy list. Depths are negative going down, and the speed
// is in units per second, so at 60 frames a second a speed of 3 sinks 0.05 units a frame.
SpineOptions Level(std::vector<test::WaveSpec> waves, float camSpeed = 1.0f) {
    SpineOptions o;
    o.waves = std::move(waves);
    o.camSpeed = camSpeed;
    return o;
}

// An empty list or one whose first entry is Flash lets the camera pass; the other lists here stop
// it. Flash in second place does not help, and a value outside the enum still counts as an entry
// and stops the camera.
TEST(WaveKinds, StoppingOrPassThroughByTheListAlone) {
    struct Case {
        std::vector<E> enemies;
        bool stopping;
        bool flashFirst;
    };
    const Case cases[] = {
        {{}, false, false},
        {{E::Flash, E::Frog, E::Frog}, false, true},
        {{E::Frog, E::Flash}, true, false},
        {{E::Jelly}, true, false},
        {{kNothing}, true, false},
    };
    db::Scene scene;
    for (const Case& c : cases) {
        Wave& w = scene.CreateObject("w").AddComponent<Wave>();
        w.enemies = c.enemies;
        EXPECT_EQ(w.IsStopping(), c.stopping);
        EXPECT_EQ(w.StartsWithFlash(), c.flashFirst);
    }
}

TEST(WaveKinds, SkipOnlyMarksThePass) {
    SpineScene s(Level({{-5, {E::Flash}}}));
    // Skip sets the same mark as a real trigger but starts no flash and adds no creature, which is
    // what a resumed run needs on its way down.
    s.waves[0]->Skip();
    EXPECT_TRUE(s.waves[0]->Triggered());
    EXPECT_EQ(s.progression->flashTimer, 0.0f);
    EXPECT_TRUE(s.progression->activeEnemies.empty());
}

TEST(Progression, CollectsTheHolderWavesInOrderAndWaitsForBegin) {
    SpineScene s(Level({{-2, {}}, {-4, {kNothing}}}));
    // Half a second of frames would already move the camera if the descent did not wait for Begin.
    s.Step(30);
    ASSERT_EQ(s.progression->waves.size(), 2u);
    EXPECT_EQ(s.progression->waves[0], s.waves[0]);
    EXPECT_EQ(s.progression->waves[1], s.waves[1]);
    EXPECT_EQ(s.progression->CurrentDepth(), 0.0f) << "no descent before Begin";
    EXPECT_FALSE(s.waves[0]->Triggered());
    ASSERT_NE(s.progression->boss, nullptr);
    // SpineScene puts no Wave on the boss object, so this one comes from the code under test.
    EXPECT_EQ(s.progression->bossWave->GetGameObject().Name(), "Boss");
}

TEST(Progression, SinksAtCruisingSpeedAndHaltsAtAStoppingWave) {
    SpineScene s(Level({{-1, {}}, {-2, {kNothing, kNothing}}}, 3.0f));
    s.Step();
    s.progression->Begin();
    AddStandIn(s);
    ASSERT_TRUE(s.StepUntil([&] { return s.progression->CurrentWave() != nullptr; }, 200));
    EXPECT_EQ(s.progression->CurrentWave(), s.waves[1]);
    EXPECT_TRUE(s.waves[0]->Triggered()) << "the empty wave fired on the way";
    EXPECT_FALSE(s.progression->IsCameraMoving());
    const float halted = s.progression->CurrentDepth();
    EXPECT_LT(halted, -2.0f);
    // At 3 units per second one frame covers 3 / 60 = 0.05, so the camera must rest between -2.05
    // and -2. The extra 1e-4 allows for float error.
    EXPECT_GT(halted, -2.0f - 3.0f / 60.0f - 1e-4f) << "halts where it passed the wave, not snapped";
    EXPECT_FLOAT_EQ(s.progression->CameraSpeed(), 3.0f);
    s.Step(30);
    EXPECT_EQ(s.progression->CurrentDepth(), halted);
    EXPECT_EQ(s.progression->lastFinishedWaveIndex, -1) << "the empty wave is never counted";
    EXPECT_FLOAT_EQ(s.CameraY(), halted);
}

// The wave ends one frame after its creature dies, although the creature is still listed. The
// finished index becomes 0, for the first stopping wave, and the camera is released in that same
// frame.
TEST(Progression, FinishesWhenTheLastCreatureIsGoneAndMovesOn) {
    SpineScene s(Level({{-1, {kNothing}}}, 6.0f));
    s.Step();
    s.progression->Begin();
    StandIn& c = AddStandIn(s);
    ASSERT_TRUE(s.StepUntil([&] { return s.progression->CurrentWave() != nullptr; }, 100));
    c.Kill();
    s.Step();
    EXPECT_EQ(s.progression->CurrentWave(), nullptr) << "a dead creature does not hold a wave";
    EXPECT_EQ(s.progression->LastWave(), s.waves[0]);
    EXPECT_EQ(s.progression->lastFinishedWaveIndex, 0);
    EXPECT_TRUE(s.progression->IsCameraMoving());
    // The fallback of -1 comes back because finishing a wave changes the progression's own index
    // and writes nothing to the store.
    EXPECT_EQ(s.store.GetInt(StoreKeys::LastWaveFinished, -1), -1) << "saving is the manager's";
}

TEST(Progression, FinishDelayHoldsTheWaveWhileDeadCreaturesStayListed) {
    SpineScene s(Level({{-1, {kNothing}}}, 6.0f));
    s.waves[0]->finishDelay = true;
    s.Step();
    s.progression->Begin();
    StandIn& c = AddStandIn(s);
    ASSERT_TRUE(s.StepUntil([&] { return s.progression->CurrentWave() != nullptr; }, 100));
    c.Kill();
    // Five frames with a dead but listed creature must change nothing; clearing the list then ends
    // the wave on the next frame.
    s.Step(5);
    EXPECT_EQ(s.progression->CurrentWave(), s.waves[0]);
    RemoveStandIns(s);
    s.Step();
    EXPECT_EQ(s.progression->CurrentWave(), nullptr);
}

TEST(Progression, AWaveThatProducesNothingFinishesInTheFrameItTriggers) {
    SpineScene s(Level({{-0.5f, {kNothing}}}, 6.0f));
    s.Step();
    s.progression->Begin();
    ASSERT_TRUE(s.StepUntil([&] { return s.waves[0]->Triggered(); }, 100));
    EXPECT_EQ(s.progression->CurrentWave(), nullptr);
    EXPECT_EQ(s.progression->lastFinishedWaveIndex, 0);
    EXPECT_EQ(s.progression->LastWave(), s.waves[0]);
}

TEST(Progression, TwoStoppingWavesPassedInOneFrameBothTriggerAndTheLaterIsCurrent) {
    // The waves are 0.01 apart and a frame at speed 1 covers about 0.0167, so one step can pass
    // both. Halting at the first must not keep the second from triggering.
    SpineScene s(Level({{-1.0f, {kNothing}}, {-1.01f, {kNothing}}}, 1.0f));
    s.Step();
    s.progression->Begin();
    AddStandIn(s);
    ASSERT_TRUE(s.StepUntil([&] { return s.waves[0]->Triggered(); }, 200));
    EXPECT_TRUE(s.waves[1]->Triggered());
    EXPECT_EQ(s.progression->CurrentWave(), s.waves[1]);
    EXPECT_EQ(s.progression->WavesTriggeredCount(), 2);
}

TEST(Progression, AFlashFirstWaveFiresWithoutHalting) {
    // The second wave, at -3, lies beyond the point where the checks are made. It is a stopping
    // wave, so a camera that had run on to it would show up as a current wave.
    SpineScene s(Level({{-0.5f, {E::Flash}}, {-3, {kNothing}}}, 3.0f));
    s.Step();
    s.progression->Begin();
    ASSERT_TRUE(s.StepUntil([&] { return s.waves[0]->Triggered(); }, 100));
    EXPECT_GT(s.progression->flashTimer, 0.0f);
    EXPECT_TRUE(s.progression->IsCameraMoving());
    EXPECT_EQ(s.progression->CurrentWave(), nullptr);
}

TEST(Progression, NothingStoredResumesNothing) {
    SpineScene s(Level({{-1, {kNothing}}}));
    // With no stored key the index keeps its -1, which leaves zero waves to skip.
    s.progression->LoadData();
    EXPECT_EQ(s.progression->lastFinishedWaveIndex, -1);
    EXPECT_FALSE(s.progression->SkippingAhead());
}

// Just the stopping waves count towards progress. Here they are entries 0, 2, 3, 5, 6 and 7 of the
// list, so the fifth is waves[6] and the sixth waves[7]. The flash wave and the empty wave between
// them are passed and marked without using up a skip.
TEST(Progression, AResumedRunSkipsFiveWavesFastAndTriggersTheSixth) {
    SpineOptions o = Level({{-1, {kNothing}},
                            {-2, {E::Flash}},
                            {-3, {kNothing}},
                            {-4, {kNothing}},
                            {-5, {}},
                            {-6, {kNothing}},
                            {-7, {kNothing}},
                            {-9, {kNothing}}},
                           1.0f);
    // The stored number is a zero-based index of the last finished stopping wave, so 4 means 4 + 1
    // = 5 waves to skip.
    o.storedInts = {{StoreKeys::LastWaveFinished, 4}};
    SpineScene s(o);
    s.Step();
    s.progression->LoadData();
    EXPECT_EQ(s.progression->wavesLeftToSkip, 5);
    s.progression->Begin();
    AddStandIn(s);
    bool sawFast = false;
    while (s.progression->SkippingAhead()) {
        s.Step();
        // The fast speed is checked just while more than one skip remains; nothing is claimed
        // about the speed on the way to the last one.
        if (s.progression->wavesLeftToSkip > 1) {
            EXPECT_FLOAT_EQ(s.progression->CameraSpeed(), 10.0f);
            sawFast = true;
        }
        // The deepest wave is at -9, so a camera at -20 has run past them all while still
        // skipping. Failing here ends the loop.
        ASSERT_GT(s.progression->CurrentDepth(), -20.0f);
    }
    EXPECT_TRUE(sawFast);
    EXPECT_EQ(s.progression->LastWave(), s.waves[6]) << "the fifth stopping wave";
    for (int i = 0; i <= 6; ++i) EXPECT_TRUE(s.waves[static_cast<size_t>(i)]->Triggered()) << i;
    // Triggered() is true for these waves, yet the count stays at zero: it counts real triggers
    // and not marks left by Skip.
    EXPECT_EQ(s.progression->WavesTriggeredCount(), 0) << "skipped waves have no effect";
    EXPECT_EQ(s.progression->flashTimer, 0.0f);
    EXPECT_EQ(s.progression->CurrentWave(), nullptr);

    ASSERT_TRUE(s.StepUntil([&] { return s.progression->CurrentWave() != nullptr; }, 2000));
    EXPECT_EQ(s.progression->CurrentWave(), s.waves[7]);
    EXPECT_LT(s.progression->CameraSpeed(), 10.0f) << "slowed down after the last skip";
}

TEST(Progression, WaveRestartRetriggersTheFailedWaveAndTheFlashWavesBelowTheRestartDepth) {
    SpineScene s(Level({{-1, {kNothing}}, {-1.5f, {E::Flash}}, {-2, {kNothing}}}, 3.0f));
    s.Step();
    s.progression->Begin();
    ASSERT_TRUE(s.StepUntil([&] { return s.progression->LastWave() == s.waves[0]; }, 200));
    AddStandIn(s);
    ASSERT_TRUE(s.StepUntil([&] { return s.progression->CurrentWave() == s.waves[2]; }, 200));
    const float halted = s.progression->CurrentDepth();
    s.Step(200); // the flash of the pass-through wave dies away
    // The old flash must be over before the restart; otherwise the timer check at the end could
    // pass without a second flash.
    ASSERT_LE(s.progression->flashTimer, 0.0f);

    RemoveStandIns(s);
    s.progression->Restart();
    EXPECT_FLOAT_EQ(s.CameraY(), -1.0f) << "the camera goes back to the last finished wave";
    EXPECT_EQ(s.progression->CurrentWave(), nullptr);
    // Restart clears the marks of the waves below the last finished one, here at -1.5 and -2, and
    // keeps the mark of the finished wave itself.
    EXPECT_FALSE(s.waves[2]->Triggered());
    EXPECT_FALSE(s.waves[1]->Triggered());
    EXPECT_TRUE(s.waves[0]->Triggered());

    AddStandIn(s);
    s.Step();
    EXPECT_EQ(s.progression->CurrentWave(), s.waves[2]) << "the failed wave triggers again at once";
    EXPECT_GT(s.progression->flashTimer, 0.0f) << "the flash wave on the way fired again";
    // A single frame sinks at most 0.05 units and could not cover the way from -1 to -2. The depth
    // kept by the progression therefore stayed where it was, and Restart moved just the camera's
    // transform.
    EXPECT_NEAR(s.progression->CurrentDepth(), halted, 3.0f / 60.0f + 1e-4f) << "back where it halted";
}

TEST(Progression, WaveRestartWithoutAFinishedWaveReturnsToTheSurface) {
    SpineScene s(Level({{-1, {kNothing}}}, 3.0f));
    s.Step();
    s.progression->Begin();
    AddStandIn(s);
    ASSERT_TRUE(s.StepUntil([&] { return s.progression->CurrentWave() != nullptr; }, 200));
    s.progression->Restart();
    EXPECT_FLOAT_EQ(s.CameraY(), 0.0f);
}

TEST(Progression, TheBossStartsBelowTheLastWaveAndTheCameraFollowsItsDepth) {
    SpineOptions o = Level({{-1, {}}}, 20.0f);
    o.bossY = -40.0f;
    SpineScene s(o);
    s.Step();
    EXPECT_FALSE(s.boss->GetGameObject().ActiveSelf()) << "the boss waits hidden";
    s.progression->Begin();
    ASSERT_TRUE(s.StepUntil([&] { return s.progression->BossWaveIsCurrent(); }, 2000));
    EXPECT_TRUE(s.boss->GetGameObject().ActiveInHierarchy());
    // The fight starts at a distance, as soon as the depth passes the boss's y plus its
    // activationDistance. The camera goes on sinking after that until it reaches bossDepth, where
    // the normalised depth is 1.
    EXPECT_LT(s.progression->CurrentDepth(), -40.0f + s.boss->activationDistance);
    ASSERT_TRUE(s.StepUntil([&] { return !s.progression->IsCameraMoving(); }, 2000));
    EXPECT_FLOAT_EQ(s.progression->CurrentDepth(), s.progression->bossDepth);
    EXPECT_FLOAT_EQ(s.progression->NormalisedDepth(), 1.0f);
    s.Step(10);
    EXPECT_TRUE(s.progression->BossWaveIsCurrent()) << "only the boss ends its fight";
    EXPECT_FLOAT_EQ(s.progression->CurrentDepth(), s.progression->bossDepth);

    // Unlike a restart between waves, this one must not move the camera: the boss wave stays
    // current and the boss object stays active.
    const float y = s.CameraY();
    s.progression->Restart();
    EXPECT_FLOAT_EQ(s.CameraY(), y) << "a restart in the fight leaves the camera and restarts the boss";
    EXPECT_TRUE(s.progression->BossWaveIsCurrent());
    EXPECT_TRUE(s.boss->GetGameObject().ActiveInHierarchy());
}

TEST(Progression, TheAscentStopsJustAboveTheLastTenthOfAUnit) {
    SpineScene s(Level({}, 1.0f));
    s.Step();
    s.progression->Begin();
    // Places the kept depth directly, which saves the dive, and the frame after it carries the
    // value over to the camera.
    s.progression->camPos.y = -12.0f;
    s.Step();
    s.progression->CompleteGame();
    // StepUntil tests its condition before the first frame, so CompleteGame has to report a moving
    // camera at once. Otherwise the wait would end at -12 and the next check would fail.
    ASSERT_TRUE(s.StepUntil([&] { return !s.progression->IsCameraMoving(); }, 20000));
    EXPECT_GT(s.CameraY(), -0.1f);
    EXPECT_LT(s.CameraY(), 0.0f);
    s.Step(60);
    EXPECT_LT(s.CameraY(), 0.0f) << "rests there, never exactly at the surface";
}

TEST(Progression, RestartingTheWholeGameReturnsToTheIntro) {
    SpineScene s(Level({{-1, {kNothing}}, {-2, {kNothing}}}, 6.0f));
    s.Step();
    s.progression->Begin();
    // One second at up to 6 units per second passes both waves, and with no creature in play they
    // finish as they trigger. The ASSERT makes sure there is something for the full restart to
    // clear.
    s.Step(60);
    ASSERT_TRUE(s.waves[1]->Triggered());
    s.progression->RestartWholeGame();
    EXPECT_TRUE(s.progression->intro);
    EXPECT_EQ(s.progression->lastFinishedWaveIndex, -1);
    EXPECT_EQ(s.progression->LastWave(), nullptr);
    EXPECT_FALSE(s.waves[0]->Triggered());
    EXPECT_FALSE(s.waves[1]->Triggered());
    // Begin is not called again, so the camera must stay at the surface as it did before the first
    // dive.
    s.Step(10);
    EXPECT_EQ(s.progression->CurrentDepth(), 0.0f);
}

TEST(Progression, SavesAndLoadsTheFinishedWaveCount) {
    SpineScene s(Level({{-1, {kNothing}}, {-2, {kNothing}}, {-3, {}}, {-4, {kNothing}}, {-5, {kNothing}}}));
    s.Step();
    // Index 3 is the fourth stopping wave; the empty wave at -3 is not counted. Loading must
    // therefore give 3 + 1 = 4 waves to skip.
    s.progression->lastFinishedWaveIndex = 3;
    s.progression->SaveData();
    EXPECT_EQ(s.store.GetInt(StoreKeys::LastWaveFinished, -1), 3);
    // Wiped in memory so that the value checked after LoadData can come just from the store.
    s.progression->lastFinishedWaveIndex = -1;
    s.progression->LoadData();
    EXPECT_EQ(s.progression->lastFinishedWaveIndex, 3);
    EXPECT_EQ(s.progression->wavesLeftToSkip, 4);
}

TEST(Progression, StoredProgressBeyondTheLevelSkipsOnlyItsWaves) {
    SpineOptions o = Level({{-1, {kNothing}}, {-2, {E::Flash}}, {-3, {kNothing}}}, 2.0f);
    // An index of 9 would mean ten waves to skip, but this level has two stopping waves. LoadData
    // limits the skip to 2 and the index to 1; without the limit the run would still be skipping
    // when the boss starts.
    o.storedInts = {{StoreKeys::LastWaveFinished, 9}};
    o.bossY = -30.0f;
    SpineScene s(o);
    s.Step();
    s.progression->LoadData();
    EXPECT_EQ(s.progression->wavesLeftToSkip, 2);
    EXPECT_EQ(s.progression->lastFinishedWaveIndex, 1);
    s.progression->Begin();
    ASSERT_TRUE(s.StepUntil([&] { return s.progression->BossWaveIsCurrent(); }, 5000));
    EXPECT_FALSE(s.progression->SkippingAhead()) << "the swimmer is not held down during the fight";
    EXPECT_EQ(s.progression->LastWave(), s.waves[2]);
}

TEST(Progression, SnapPositionMovesTheCameraOnlyUntilTheNextFrame) {
    SpineScene s(Level({{-1, {kNothing}}}, 6.0f));
    s.Step();
    s.progression->Begin();
    AddStandIn(s);
    ASSERT_TRUE(s.StepUntil([&] { return s.progression->CurrentWave() != nullptr; }, 100));
    const float halted = s.progression->CurrentDepth();
    // The camera's transform goes to the wave's own depth of -1, while the kept depth stays at the
    // slightly lower halting point. The next frame writes the kept depth back to the transform.
    s.progression->SnapPosition();
    EXPECT_FLOAT_EQ(s.CameraY(), -1.0f);
    EXPECT_EQ(s.progression->CurrentDepth(), halted);
    s.Step();
    EXPECT_FLOAT_EQ(s.CameraY(), halted);
}

TEST(Progression, TheQuickStartIsOffInANormalRun) {
    SpineOptions o = Level({{-1, {kNothing}}});
    o.withManager = true;
    SpineScene s(o);
    db::GameObject& testLevel = s.scene.CreateObject("TestWaves");
    s.scene.CreateObject("TestWave", &testLevel).AddComponent<Wave>();
    // The test level and the flag are both in place before the first frame, so the quick start has
    // what it needs and is still turned off.
    s.progression->testWaveHolder = &testLevel.GetTransform();
    s.manager->quickStart = true;
    s.Step();
    EXPECT_FALSE(s.manager->quickStart);
    ASSERT_EQ(s.progression->waves.size(), 1u);
    EXPECT_EQ(s.progression->waves[0], s.waves[0]) << "the real level's waves";
    EXPECT_FALSE(testLevel.ActiveSelf()) << "the test level is hidden";
}

TEST(Progression, TheDepthParameterFollowsTheMovingCameraAndKeepsItsLastValue) {
    db::AssetPaths::SetRoot((std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets").string());
    // Declared before the scene and so destroyed after it, even when a failed ASSERT leaves the
    // test early and the RemoveSystem call at the end is not reached.
    db::AudioSystem audio(db::AudioSystem::Output::Null);
    audio.LoadBank("Main");
    SpineOptions o = Level({{-3, {kNothing}}}, 6.0f);
    o.bossY = -60.0f;
    SpineScene s(o);
    s.scene.AddSystem(audio);
    s.progression->depthParameter = "Depth";
    s.Step();
    s.progression->Begin();
    AddStandIn(s);
    // Twenty frames are a third of a second, at most 2 units at speed 6. The camera is therefore
    // still on its way to the wave at -3 when the parameter is read.
    s.Step(20);
    const float moving = audio.GetParameter("Depth");
    EXPECT_GT(moving, 0.0f);
    EXPECT_NEAR(moving, s.progression->NormalisedDepth(), 0.01f);
    ASSERT_TRUE(s.StepUntil([&] { return s.progression->CurrentWave() != nullptr; }, 200));
    const float halted = audio.GetParameter("Depth");
    s.Step(30);
    EXPECT_FLOAT_EQ(audio.GetParameter("Depth"), halted) << "kept while the camera stands";
    s.scene.RemoveSystem(audio);
}

TEST(Progression, FindsTheBossWhenTheBossIsCreatedFirst) {
    // The boss hides its own object when it is created; the progression still finds it.
    db::Scene scene;
    scene.BeginBuild();
    db::GameObject& root = scene.CreateObject("Level");
    // The boss branch is created ahead of the progression, the reverse of the order in SpineScene,
    // so the boss has already hidden itself when the progression looks for it.
    db::GameObject& bossRoot = scene.CreateObject("BossRoot", &root);
    db::GameObject& bossObject = scene.CreateObject("Boss", &scene.CreateObject("Pivot", &bossRoot));
    bossObject.SetTag("Boss");
    Boss& boss = bossObject.AddComponent<Boss>();
    scene.CreateObject("Main Camera", &root).AddComponent<db::Camera>();
    ProgressionHandler& p = scene.CreateObject("Progression", &root).AddComponent<ProgressionHandler>();
    scene.EndBuild(root);
    EXPECT_EQ(p.boss, &boss);
    ASSERT_NE(p.bossWave, nullptr);
}

} // namespace
} // namespace deepbreath
