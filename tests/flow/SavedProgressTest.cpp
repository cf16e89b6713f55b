// Saved progress and statistics: the key table, the frog counts across a failed attempt,
// flags read as greater than zero, and deleting everything.
#include <gtest/gtest.h>

#include "flow/StoreKeys.h"
#include "progression/SpineScene.h"

namespace deepbreath {
namespace {

using test::SpineOptions;
using test::SpineScene;

// A level of `stopping` waves that produce nothing, one unit apart.
SpineOptions WithManager(int stopping = 8) {
    SpineOptions o;
    o.withManager = true;
    // Wave i lies at -1 - i, so the default eight run from -1 down to -8. Their indices 0 to 7
    // leave room for the finished wave 5 used below.
    for (int i = 0; i < stopping; ++i) o.waves.push_back({-1.0f - static_cast<float>(i), {test::kNothing}});
    return o;
}

TEST(SavedProgress, SaveWritesEveryStatisticAndLoadReadsThemBack) {
    SpineScene s(WithManager());
    s.Step();
    GameManager& m = *s.manager;
    m.frogsSaved = 4;
    m.frogsSavedThisWave = 3;
    m.killedGreenJelly = true;
    m.tripleJelly = false;
    m.swimStrokes = 77;
    m.everRestarted = true;
    m.mooseBreathless = 2;
    m.eccoJumped = true;
    // Play time counts from this moment, so a start of 0 makes the saved time equal to the whole
    // game time.
    m.startGameTime = 0.0f;
    s.progression->lastFinishedWaveIndex = 5;
    m.Save();

    EXPECT_EQ(s.store.GetInt(StoreKeys::LastWaveFinished), 5);
    // The saved count is the total so far plus this wave's rescues, 4 + 3 = 7. Save then clears
    // the wave's count, or the next save would add the same three again.
    EXPECT_EQ(s.store.GetInt(StoreKeys::FrogsSaved), 7);
    EXPECT_EQ(s.store.GetInt(StoreKeys::GreenJelly), 1);
    EXPECT_EQ(s.store.GetInt(StoreKeys::TripleJelly), 0);
    EXPECT_FLOAT_EQ(s.store.GetFloat(StoreKeys::TimeSpent), static_cast<float>(s.scene.GetTime().GameTime()));
    EXPECT_EQ(s.store.GetInt(StoreKeys::SwimStrokes), 77);
    EXPECT_EQ(s.store.GetInt(StoreKeys::HasDied), 1);
    EXPECT_EQ(s.store.GetInt(StoreKeys::BreathlessKills), 2);
    EXPECT_EQ(s.store.GetInt(StoreKeys::EccoJumped), 1);
    EXPECT_EQ(m.frogsSavedThisWave, 0);

    // The values are wiped so that the checks below can pass only through LoadData.
    m.frogsSaved = 0;
    m.killedGreenJelly = m.everRestarted = m.eccoJumped = false;
    m.swimStrokes = m.mooseBreathless = 0;
    s.progression->lastFinishedWaveIndex = -1;
    m.LoadData();
    EXPECT_EQ(m.frogsSaved, 7);
    EXPECT_TRUE(m.killedGreenJelly);
    EXPECT_FALSE(m.tripleJelly);
    EXPECT_EQ(m.swimStrokes, 77);
    EXPECT_TRUE(m.everRestarted);
    EXPECT_EQ(m.mooseBreathless, 2);
    EXPECT_TRUE(m.eccoJumped);
    EXPECT_EQ(s.progression->lastFinishedWaveIndex, 5);
    // Indices start at 0, so a last finished wave of 5 means six waves to skip.
    EXPECT_EQ(s.progression->wavesLeftToSkip, 6);
}

TEST(SavedProgress, TheKeysSurviveARestartOfTheProgram) {
    SpineScene s(WithManager());
    s.Step();
    s.manager->frogsSavedThisWave = 3;
    s.progression->lastFinishedWaveIndex = 2;
    s.manager->Save();
    s.Step(); // the store hands the text to its writer at the end of the frame
    // Saving goes on in the background, so the second store must not open the folder before the
    // writer is done. It shares no memory with the first and sees just what reached the disk.
    s.store.WaitForSaves();
    db::KeyValueStore reread(s.storeDir.string());
    EXPECT_EQ(reread.GetInt(StoreKeys::LastWaveFinished, -1), 2);
    EXPECT_EQ(reread.GetInt(StoreKeys::FrogsSaved, 0), 3);
    EXPECT_EQ(reread.GetInt(StoreKeys::HasDied, -1), 0);
}

TEST(SavedProgress, RescuesOfAFailedAttemptAreLost) {
    SpineScene s(WithManager());
    s.Step();
    GameManager& m = *s.manager;
    for (int i = 0; i < 3; ++i) m.SavedFrog();
    m.Save();
    EXPECT_EQ(s.store.GetInt(StoreKeys::FrogsSaved), 3);
    m.SavedFrog();
    m.SavedFrog();
    m.frogsSavedThisWave = 0; // what the wave restart does
    // With the wave's count back at 0 this save adds nothing to the 3 already in the total, so the
    // two later rescues leave no trace.
    m.Save();
    EXPECT_EQ(s.store.GetInt(StoreKeys::FrogsSaved), 3);
}

TEST(SavedProgress, FlagsReadTrueWhenGreaterThanZero) {
    struct Case {
        int stored;
        bool expected;
    };
    // The -1 separates greater than zero from merely not zero: a plain conversion to bool would
    // read it as true.
    for (const Case c : {Case{5, true}, Case{1, true}, Case{0, false}, Case{-1, false}}) {
        SpineOptions o = WithManager();
        o.storedInts = {{StoreKeys::GreenJelly, c.stored}, {StoreKeys::HasDied, c.stored}};
        SpineScene s(o);
        s.Step();
        s.manager->LoadData();
        EXPECT_EQ(s.manager->killedGreenJelly, c.expected) << c.stored;
        EXPECT_EQ(s.manager->everRestarted, c.expected) << c.stored;
    }
}

TEST(SavedProgress, AStoredZeroResumesAfterOneWave) {
    SpineOptions o = WithManager();
    o.storedInts = {{StoreKeys::LastWaveFinished, 0}};
    SpineScene s(o);
    s.Step();
    s.manager->LoadData();
    EXPECT_EQ(s.progression->wavesLeftToSkip, 1);
}

TEST(SavedProgress, DeleteDataForgetsSettingsToo) {
    SpineOptions o = WithManager();
    o.storedInts = {{StoreKeys::LastWaveFinished, 3}, {StoreKeys::Resolution, 2}, {StoreKeys::Orientation, 1}};
    SpineScene s(o);
    s.Step();
    // With the settings gone as well, a later start takes its orientation from the device and its
    // resolution from the measurement again.
    s.manager->DeleteData();
    EXPECT_FALSE(s.store.HasKey(StoreKeys::LastWaveFinished));
    EXPECT_FALSE(s.store.HasKey(StoreKeys::Resolution));
    EXPECT_FALSE(s.store.HasKey(StoreKeys::Orientation));
}

TEST(SavedProgress, TimePlayedCountsFromTheDive) {
    SpineScene s(WithManager());
    s.Step(30);
    // Half a second has passed but no start time is set, so the result is 0 rather than the
    // scene's age. Once it is set, 60 frames count as 1 s.
    EXPECT_EQ(s.manager->TimePlayed(), 0.0f);
    s.manager->startGameTime = static_cast<float>(s.scene.GetTime().GameTime());
    s.Step(60);
    EXPECT_NEAR(s.manager->TimePlayed(), 1.0f, 1e-3f);
}

} // namespace
} // namespace deepbreath
