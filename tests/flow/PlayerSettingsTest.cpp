// The player's volumes, shake strength, reduced flashes and fullscreen switch: what a store
// without them means, what stored values mean, and the option buttons that change them.
#include <gtest/gtest.h>

#include "flow/PlayerSettings.h"
#include "flow/StoreKeys.h"
#include "localization/LocalizationManager.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Text.h"
#include "progression/SpineScene.h"

namespace deepbreath {
namespace {

using test::SpineOptions;
using test::SpineScene;

// Starts a manager on a store prepared with chosen integers, then checks the static PlayerSettings
// and what they act on, the audio buses and the screen. The one Step after construction lets the
// manager start before anything is read or toggled. The manager's toggles change the setting,
// write it to the store and apply it in the same call, so no further Step is needed. Because the
// settings outlive the scene, the fixture loads them again after each test.
SpineOptions WithManager(std::vector<std::pair<std::string, int>> stored = {}) {
    SpineOptions o;
    o.withManager = true;
    o.storedInts = std::move(stored);
    return o;
}

struct PlayerSettingsTest : ::testing::Test {
    // Every game manager loads the settings anew; the test's own store goes away with it.
    void TearDown() override {
        // Detaching comes before Load, so that Load cannot reach the store of the finished test.
        // The scene was a local of the test body and is already destroyed by now.
        db::KeyValueStore::SetCurrent(nullptr);
        PlayerSettings::Load();
    }
};

const char* kNewKeys[] = {StoreKeys::EffectsVolume, StoreKeys::AmbienceVolume, StoreKeys::ShakeStrength,
                          StoreKeys::ReduceFlashes, StoreKeys::Fullscreen, StoreKeys::Rumble};

TEST_F(PlayerSettingsTest, AStoreWithoutTheKeysPlaysAsDesignedAndGainsNoKeys) {
    SpineScene s(WithManager());
    s.Step();
    EXPECT_EQ(PlayerSettings::EffectsVolume(), 100);
    EXPECT_EQ(PlayerSettings::AmbienceVolume(), 100);
    EXPECT_EQ(PlayerSettings::ShakeStrength(), 100);
    EXPECT_FLOAT_EQ(PlayerSettings::ShakeScale(), 1.0f);
    EXPECT_FALSE(PlayerSettings::ReduceFlashes());
    EXPECT_FLOAT_EQ(PlayerSettings::FlashScale(), 1.0f);
    EXPECT_TRUE(PlayerSettings::Fullscreen());
    EXPECT_TRUE(PlayerSettings::RumbleOn());
    EXPECT_FLOAT_EQ(db::Audio::BusVolume(db::AudioBus::Effects), 1.0f);
    EXPECT_FLOAT_EQ(db::Audio::BusVolume(db::AudioBus::Ambience), 1.0f);
    // Reading a default must not write it: a key appears once the player changes that setting.
    for (const char* key : kNewKeys) EXPECT_FALSE(s.store.HasKey(key)) << key;
}

TEST_F(PlayerSettingsTest, StoredValuesAreAppliedAtStartRoundedToTheSteps) {
    // Percentages are limited to the range and rounded to tens: -20 becomes 0, 47 becomes 50 and
    // 30 stays. A bus takes the hundredth part, so 30 is heard as 0.3.
    SpineScene s(WithManager({{StoreKeys::EffectsVolume, 30},
                              {StoreKeys::AmbienceVolume, -20},
                              {StoreKeys::ShakeStrength, 47},
                              {StoreKeys::ReduceFlashes, 1},
                              {StoreKeys::Fullscreen, 0},
                              {StoreKeys::Rumble, 0}}));
    s.Step();
    EXPECT_EQ(PlayerSettings::EffectsVolume(), 30);
    EXPECT_EQ(PlayerSettings::AmbienceVolume(), 0);
    EXPECT_EQ(PlayerSettings::ShakeStrength(), 50);
    EXPECT_TRUE(PlayerSettings::ReduceFlashes());
    EXPECT_FALSE(PlayerSettings::Fullscreen());
    EXPECT_FALSE(PlayerSettings::RumbleOn());
    EXPECT_FLOAT_EQ(db::Audio::BusVolume(db::AudioBus::Effects), 0.3f);
    EXPECT_FLOAT_EQ(db::Audio::BusVolume(db::AudioBus::Ambience), 0.0f);
}

TEST_F(PlayerSettingsTest, PercentButtonsStepByTenAndWrapFromFullToSilent) {
    SpineScene s(WithManager({{StoreKeys::EffectsVolume, 90}}));
    s.Step();
    s.manager->ToggleEffectsVolume();
    EXPECT_EQ(PlayerSettings::EffectsVolume(), 100);
    // A step beyond 100 does not stop at full but starts over at 0, so one button reaches the
    // whole range.
    s.manager->ToggleEffectsVolume();
    EXPECT_EQ(PlayerSettings::EffectsVolume(), 0);
    EXPECT_EQ(s.store.GetInt(StoreKeys::EffectsVolume), 0);
    EXPECT_FLOAT_EQ(db::Audio::BusVolume(db::AudioBus::Effects), 0.0f) << "applied at once";
    s.manager->ToggleShakeStrength();
    EXPECT_EQ(s.store.GetInt(StoreKeys::ShakeStrength), 0) << "from 100 to 0";
    s.manager->ToggleAmbienceVolume();
    EXPECT_EQ(s.store.GetInt(StoreKeys::AmbienceVolume), 0);
}

TEST_F(PlayerSettingsTest, SwitchesFlipAreStoredAndCaptioned) {
    SpineScene s(WithManager());
    s.Step();
    db::Text& caption = s.scene.CreateObject("Caption").AddComponent<db::Text>();
    s.manager->reduceFlashesButtonText = &caption;
    s.manager->ToggleReduceFlashes();
    EXPECT_TRUE(PlayerSettings::ReduceFlashes());
    EXPECT_EQ(s.store.GetInt(StoreKeys::ReduceFlashes), 1);
    EXPECT_EQ(caption.text, LocalizationManager::Get("options_reduceflashes") + ": " + LocalizationManager::Get("ui_on"));
    s.manager->ToggleFullscreen();
    EXPECT_FALSE(db::Screen::FullScreen());
    EXPECT_EQ(s.store.GetInt(StoreKeys::Fullscreen), 0);
    s.manager->ToggleFullscreen();
    EXPECT_TRUE(db::Screen::FullScreen());

    // The text object from above is used again, so the last comparison also shows that the rumble
    // caption replaced the earlier one. Two presses bring the setting back to on while the caption
    // reads off: it shows what the pad can do, not the stored wish.
    s.manager->rumbleButtonText = &caption;
    s.manager->ToggleRumble();
    EXPECT_FALSE(PlayerSettings::RumbleOn());
    EXPECT_EQ(s.store.GetInt(StoreKeys::Rumble), 0);
    s.manager->ToggleRumble();
    EXPECT_TRUE(PlayerSettings::RumbleOn());
    EXPECT_EQ(caption.text, LocalizationManager::Get("options_rumble") + ": " + LocalizationManager::Get("ui_off"))
        << "no pad with motors here";
}

TEST_F(PlayerSettingsTest, TheSlowFlickerChangesFourTimesASecond) {
    int changes = 0;
    bool lit = PlayerSettings::SlowFlickerLit(0.0);
    // Frame 0 is the reference taken before the loop, and the 60 frames after it span one second.
    // Four changes are one per 15 frames on average, or 0.25 s in each state.
    for (int frame = 1; frame <= 60; ++frame) {
        const bool now = PlayerSettings::SlowFlickerLit(frame / 60.0);
        if (now != lit) ++changes;
        lit = now;
    }
    EXPECT_EQ(changes, 4);
}

} // namespace
} // namespace deepbreath
