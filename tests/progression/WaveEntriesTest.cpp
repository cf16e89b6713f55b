// What the entries of a wave produce from the creature pools, where their spawn rules put
// them, and how the creatures of a pass-through wave hold up the next stopping wave.
#include <gtest/gtest.h>

#include "creatures/CreatureWorld.h"
#include "progression/Wave.h"

namespace deepbreath {
namespace {

using E = EnemyType;
using testing::CreatureWorld;

// Puts a wave on a new scene object at height y; the scene in `w` owns it, so the reference must
// not outlive `w`. The wave is not listed in `progression->waves`: tests that call `Trigger` or
// `Skip` themselves don't need that, while those that let the camera reach it fill the list and
// call `Begin`.
Wave& AddWave(CreatureWorld& w, float y, std::vector<E> enemies) {
    db::GameObject& o = w.scene.CreateObject("Wave");
    o.GetTransform().SetPosition({0.0f, y, 0.0f});
    Wave& wave = o.AddComponent<Wave>();
    wave.enemies = std::move(enemies);
    return wave;
}

// Checks before each step, so a wave that has already triggered costs no frame and the loop ends
// on the very frame that triggers it. A wave that is never reached gives false after `maxFrames`
// instead of hanging the test.
bool StepUntilTriggered(CreatureWorld& w, const Wave& wave, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !wave.Triggered(); ++i) w.Step();
    return wave.Triggered();
}

// Sets only the position and leaves the rule's other fields at their defaults. The y counts from
// the bottom edge of the view, not from the world's origin.
Wave::SpecificSpawnRule Rule(float x, float y) {
    Wave::SpecificSpawnRule r;
    r.pos = {x, y, 0.0f};
    return r;
}

TEST(WaveEntries, EachEntryTakesItsKindFromThePools) {
    CreatureWorld w;
    w.Step();
    Wave& wave = AddWave(w, -1, {E::Frog, E::Jelly, E::PoisonJelly, E::Moose, E::FastPMoose, E::LowMoose});
    wave.Trigger();
    EXPECT_TRUE(wave.Triggered());
    EXPECT_EQ(w.progression->activeFrogs.size(), 1u);
    // The six entries split into 1 frog, 3 jellies and 2 poison jellies. The lists keep entry
    // order, so jelly 0 is the plain one and jelly 1 the `Moose`, while poison jelly 1 is the
    // `FastPMoose`. The sizes are asserted because the lines below index into these lists.
    ASSERT_EQ(w.progression->activeJellies.size(), 3u);
    ASSERT_EQ(w.progression->activePoisonJellies.size(), 2u);
    EXPECT_EQ(w.progression->activeEnemies.size(), 6u);
    EXPECT_FALSE(w.progression->activeJellies[0]->HasHead());
    EXPECT_TRUE(w.progression->activeJellies[1]->HasHead());
    EXPECT_TRUE(w.progression->activePoisonJellies[1]->HasHead());
    EXPECT_TRUE(w.progression->activePoisonJellies[1]->Fast());
    EXPECT_FALSE(w.progression->activeJellies[1]->Fast());
}

TEST(WaveEntries, AFlashEntryConsumesItsRuleAndLaterEntriesUseTheirOwn) {
    CreatureWorld w;
    // Moving the camera off the origin keeps heights measured from the view apart from plain world
    // heights.
    w.CameraAt(-20.0f);
    w.Step();
    const float bottom = w.camera->GetTransform().Position().y - w.camera->orthographicSize;
    Wave& wave = AddWave(w, -1, {E::Flash, E::Jelly, E::Jelly, E::Jelly});
    // Two rules for four entries: the flash takes rule 0, the first jelly rule 1, and the last two
    // jellies have none, so they land at bottom - 7.
    wave.specificSpawnRules = {Rule(9.0f, 9.0f), Rule(1.0f, 2.0f)};
    wave.Trigger();
    EXPECT_GT(w.progression->flashTimer, 0.0f);
    ASSERT_EQ(w.progression->activeJellies.size(), 3u);
    const glm::vec3 first = w.progression->activeJellies[0]->GetTransform().Position();
    EXPECT_FLOAT_EQ(first.x, 1.0f) << "entry 1 uses rule 1, not the flash's rule 0";
    EXPECT_FLOAT_EQ(first.y, bottom + 2.0f);
    for (size_t i = 1; i < 3; ++i)
        EXPECT_FLOAT_EQ(w.progression->activeJellies[i]->GetTransform().Position().y, bottom - 7.0f)
            << "entries past the rules are placed below the view";
}

TEST(WaveEntries, RulesBeyondTheEntriesAreIgnored) {
    CreatureWorld w;
    w.Step();
    Wave& wave = AddWave(w, -1, {E::Frog});
    wave.specificSpawnRules = {Rule(0.5f, 1.0f), Rule(2.0f, 2.0f), Rule(3.0f, 3.0f)};
    wave.Trigger();
    EXPECT_EQ(w.progression->activeEnemies.size(), 1u);
}

TEST(WaveEntries, AnEmptyWaveOnlyChangesTheBubbleStream) {
    CreatureWorld w;
    w.Step();
    Wave& wave = AddWave(w, -1, {});
    wave.bubbleFrequency = BubbleGenerator::FrequencySetting(1.5f, 7.0f, 0.0f);
    wave.Trigger();
    EXPECT_FLOAT_EQ(w.generator->frequency, 7.0f);
    EXPECT_FLOAT_EQ(w.generator->closeRange, 1.5f);
    EXPECT_TRUE(w.progression->activeEnemies.empty());
}

TEST(WaveEntries, SkippingLeavesTheBubblesAndThePoolsAlone) {
    CreatureWorld w;
    w.Step();
    const float before = w.generator->frequency;
    Wave& wave = AddWave(w, -1, {E::Frog, E::Jelly});
    wave.bubbleFrequency = BubbleGenerator::FrequencySetting(1.5f, 7.0f, 0.0f);
    wave.Skip();
    EXPECT_EQ(w.generator->frequency, before);
    EXPECT_TRUE(w.progression->activeEnemies.empty());
}

TEST(WaveEntries, FrogsOfAFlashWaveKeepTheCameraSinkingButHoldTheNextStop) {
    CreatureWorld w;
    w.Step();
    Wave& flashFrogs = AddWave(w, -1, {E::Flash, E::Frog, E::Frog});
    Wave& stop = AddWave(w, -3, {static_cast<E>(42)}); // a stopping wave that makes nothing
    // Listed in the order the sinking camera meets them, -1 before -3.
    w.progression->waves = {&flashFrogs, &stop};
    w.progression->camSpeed = 3.0f;
    w.progression->Begin();
    ASSERT_TRUE(StepUntilTriggered(w, flashFrogs));
    EXPECT_EQ(w.progression->activeFrogs.size(), 2u);
    EXPECT_TRUE(w.progression->IsCameraMoving()) << "pass-through";
    EXPECT_EQ(w.progression->CurrentWave(), nullptr);
    ASSERT_TRUE(StepUntilTriggered(w, stop));
    // The stopping wave has no creatures of its own, so if it were still current after 30 frames
    // only because of itself, it would have finished long before.
    w.Step(30);
    EXPECT_EQ(w.progression->CurrentWave(), &stop) << "the frogs in the water hold it";
    w.manager->SetEnabled(true);
    w.manager->DebugKillAll();
    EXPECT_TRUE(w.progression->activeEnemies.empty());
    // The kill empties the lists at once, but the wave is only finished when the progression next
    // steps.
    w.Step();
    EXPECT_EQ(w.progression->CurrentWave(), nullptr);
    EXPECT_EQ(w.progression->LastWave(), &stop);
}

TEST(WaveEntries, DebugRepeatTriggersTheWaveAgainInsteadOfFinishing) {
    CreatureWorld w;
    w.Step();
    Wave& repeat = AddWave(w, -1, {static_cast<E>(42)});
    repeat.debugRepeat = true;
    w.progression->waves = {&repeat};
    w.progression->camSpeed = 3.0f;
    w.progression->Begin();
    ASSERT_TRUE(StepUntilTriggered(w, repeat));
    // Counted after the first trigger. With nothing in the water to wait for, the wave triggers
    // once in each of the next five frames, and the finished index stays at -1.
    const int triggered = w.progression->WavesTriggeredCount();
    w.Step(5);
    EXPECT_EQ(w.progression->CurrentWave(), &repeat);
    EXPECT_EQ(w.progression->WavesTriggeredCount(), triggered + 5);
    EXPECT_EQ(w.progression->lastFinishedWaveIndex, -1);
}

} // namespace
} // namespace deepbreath
