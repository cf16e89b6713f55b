// The pause screen's panels and the options: render resolution, target frame rate and
// screen orientation and the player's settings, applied, stored and shown on the option
// buttons.
#include <string>

#include "flow/GameManager.h"
#include "flow/PlayerSettings.h"
#include "flow/StoreKeys.h"
#include "localization/LocalizationManager.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "render/WaterWobbleHolder.h"

namespace deepbreath {

namespace {
void SetActive(const db::Ref<db::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
// With no store the choice still takes effect, but nothing is written and it lasts only for this
// run.
void StoreInt(std::string_view key, int value) {
    if (db::KeyValueStore* store = db::KeyValueStore::Current()) store->SetInt(key, value);
}
std::string Localized(const std::string& key) { return LocalizationManager::Get(key); }
} // namespace

void GameManager::DisplayOptions() {
    SetActive(mainPauseMenu, false);
    SetActive(optionsMenu, true);
    // The captions are rebuilt each time the panel opens, because values such as the rumble state
    // can change while it is closed.
    RefreshOptionsUI();
}

void GameManager::HideOptions() {
    SetActive(optionsMenu, false);
    SetActive(mainPauseMenu, true);
}

void GameManager::DisplayMoreOptions() {
    SetActive(optionsMenu, false);
    SetActive(moreOptionsMenu, true);
    RefreshOptionsUI();
}

void GameManager::HideMoreOptions() {
    // Returns unless this panel itself is switched on, so a stray call cannot bring up the options
    // panel on top of whatever is showing. HideControls has the same guard.
    if (!moreOptionsMenu || !moreOptionsMenu->ActiveSelf()) return;
    SetActive(moreOptionsMenu, false);
    SetActive(optionsMenu, true);
}

void GameManager::DisplayControls() {
    SetActive(optionsMenu, false);
    SetActive(controlsMenu, true);
}

void GameManager::HideControls() {
    if (!controlsMenu || !controlsMenu->ActiveSelf()) return;
    SetActive(controlsMenu, false);
    SetActive(optionsMenu, true);
}

void GameManager::DisplayLanguages() {
    SetActive(mainPauseMenu, false);
    SetActive(languageMenu, true);
}

void GameManager::HideLanguages() {
    // The language panel is opened from the main pause menu, so closing it leads back there and
    // not to the options.
    SetActive(mainPauseMenu, true);
    SetActive(languageMenu, false);
}

void GameManager::SetResolution(Resolution res) {
    // Set before anything else, since RefreshOptionsUI reads it below and ApplyOrientation uses it
    // later to apply the same step again.
    resolution = res;
    glm::ivec2 base(static_cast<int>(originalRes.x), static_cast<int>(originalRes.y));
    // originalRes itself is never swapped here, only this local copy. A 1080 x 1920 screen becomes
    // 1920 x 1080 in landscape, and medium then gives 1440 x 810.
    if (orientation == db::ScreenOrientation::LandscapeLeft) base = {base.y, base.x};
    auto apply = [&base](float factor) {
        // The casts drop fractions: a width of 1125 at 0.75 is 843.75 and becomes 843. The
        // fullscreen setting is passed along so that a new size keeps the current window mode.
        db::Screen::SetResolution(static_cast<int>(static_cast<float>(base.x) * factor),
                                  static_cast<int>(static_cast<float>(base.y) * factor),
                                  PlayerSettings::Fullscreen());
    };
    switch (res) {
    case Resolution::high: apply(1.0f); break;
    case Resolution::medium: apply(0.75f); break;
    case Resolution::low: apply(0.5f); break;
    default: break; // none chosen: the screen keeps its size
    }
    StoreInt(StoreKeys::Resolution, static_cast<int>(res));
    RefreshOptionsUI();
}

void GameManager::ToggleResolution() {
    // The cycle runs low, medium, high and back to low. When no step has been chosen yet, the
    // default case starts it at low.
    switch (resolution) {
    case Resolution::medium: SetResolution(Resolution::high); break;
    case Resolution::low: SetResolution(Resolution::medium); break;
    default: SetResolution(Resolution::low); break;
    }
}

void GameManager::SetTargetFPS(int fps) {
    db::Screen::SetTargetFrameRate(fps);
    RefreshOptionsUI();
    // Stores the rate read back from the screen rather than the argument, so the store agrees with
    // what the caption shows.
    StoreInt(StoreKeys::TargetFramerate, db::Screen::TargetFrameRate());
}

// Any rate other than 60 goes to 60 first; from there the button alternates between 30 and 60.
void GameManager::ToggleTargetFPS() { SetTargetFPS(db::Screen::TargetFrameRate() == 60 ? 30 : 60); }

void GameManager::SetOrientation(db::ScreenOrientation o) {
    ApplyOrientation(o);
    // Written as 1 for LandscapeLeft and 0 for everything else; StoredOrientation decodes the same
    // two numbers, so both must change together.
    StoreInt(StoreKeys::Orientation, o == db::ScreenOrientation::LandscapeLeft ? 1 : 0);
}

void GameManager::ApplyOrientation(db::ScreenOrientation o) {
    orientation = o;
    db::Screen::SetOrientation(o);
    // The pixel size depends on which way up the screen is, so a chosen step has to be computed
    // again after a turn. SetResolution also stores the step and refreshes the captions. With no
    // step chosen the size is left alone.
    if (resolution == Resolution::low || resolution == Resolution::medium || resolution == Resolution::high)
        SetResolution(resolution);
}

void GameManager::ToggleOrientation() {
    SetOrientation(orientation == db::ScreenOrientation::LandscapeLeft ? db::ScreenOrientation::Portrait
                                                                       : db::ScreenOrientation::LandscapeLeft);
}

void GameManager::ToggleEffectsVolume() {
    // The new value must be set before the refresh, because the caption is built from what
    // PlayerSettings returns and not from a value passed along. The other setting toggles follow
    // the same order.
    PlayerSettings::SetEffectsVolume(PlayerSettings::NextStep(PlayerSettings::EffectsVolume()));
    RefreshOptionsUI();
}

void GameManager::ToggleAmbienceVolume() {
    PlayerSettings::SetAmbienceVolume(PlayerSettings::NextStep(PlayerSettings::AmbienceVolume()));
    RefreshOptionsUI();
}

void GameManager::ToggleShakeStrength() {
    PlayerSettings::SetShakeStrength(PlayerSettings::NextStep(PlayerSettings::ShakeStrength()));
    RefreshOptionsUI();
}

void GameManager::ToggleReduceFlashes() {
    PlayerSettings::SetReduceFlashes(!PlayerSettings::ReduceFlashes());
    RefreshOptionsUI();
}

void GameManager::ToggleFullscreen() {
    PlayerSettings::SetFullscreen(!PlayerSettings::Fullscreen());
    RefreshOptionsUI();
}

void GameManager::ToggleRumble() {
    // Flips the player's setting, not the state shown. Without a pad that can rumble the caption
    // stays at off, yet the setting has changed and shows once such a pad is present.
    PlayerSettings::SetRumble(!PlayerSettings::RumbleOn());
    RefreshOptionsUI();
}

// Before the player has chosen, and always where the device decides (a browser), the
// device's own way up: a desktop window or a browser held sideways starts in landscape
// instead of being turned upright at the splash.
db::ScreenOrientation GameManager::StoredOrientation() {
    db::KeyValueStore* store = db::KeyValueStore::Current();
    // The null test has to come first, as the key lookup goes through the pointer.
    if (!store || !store->HasKey(StoreKeys::Orientation) || db::Screen::DeviceDecidesOrientation())
        return db::Screen::GetOrientation();
    return store->GetInt(StoreKeys::Orientation, 0) == 1 ? db::ScreenOrientation::LandscapeLeft
                                                         : db::ScreenOrientation::Portrait;
}

// Rebuilds the captions from the current values, so it may be called at any time and any number of
// times. Each text is optional: a caption missing from the scene is skipped and the rest are still
// updated.
void GameManager::RefreshOptionsUI() {
    if (db::Text* text = resolutionButtonText.Get()) {
        // With no step chosen the caption reads high, the same as for the full native size.
        const char* step = resolution == Resolution::low      ? "ui_low"
                           : resolution == Resolution::medium ? "ui_medium"
                                                              : "ui_high";
        text->SetText(Localized("options_resolution") + ": " + Localized(step));
    }
    if (db::Text* text = targetFpsButtonText.Get())
        text->SetText(Localized("options_targetframerate") + ": " + std::to_string(db::Screen::TargetFrameRate()));
    if (db::Text* text = orientationButtonText.Get()) {
        const char* shape = orientation == db::ScreenOrientation::LandscapeLeft ? "ui_landscape" : "ui_portrait";
        text->SetText(Localized("options_orientation") + ": " + Localized(shape));
    }
    auto percent = [](const char* key, int value) { return Localized(key) + ": " + std::to_string(value) + " %"; };
    auto onOff = [](const char* key, bool on) { return Localized(key) + ": " + Localized(on ? "ui_on" : "ui_off"); };
    if (db::Text* text = effectsVolumeButtonText.Get())
        text->SetText(percent("options_effectsvolume", PlayerSettings::EffectsVolume()));
    if (db::Text* text = ambienceVolumeButtonText.Get())
        text->SetText(percent("options_ambiencevolume", PlayerSettings::AmbienceVolume()));
    if (db::Text* text = shakeButtonText.Get()) text->SetText(percent("options_screenshake", PlayerSettings::ShakeStrength()));
    if (db::Text* text = reduceFlashesButtonText.Get())
        text->SetText(onOff("options_reduceflashes", PlayerSettings::ReduceFlashes()));
    if (db::Text* text = fullscreenButtonText.Get())
        text->SetText(onOff("options_fullscreen", PlayerSettings::Fullscreen()));
    // Both conditions are needed for on: the player's setting and a device that can rumble at this
    // moment.
    if (db::Text* text = rumbleButtonText.Get())
        text->SetText(onOff("options_rumble", PlayerSettings::RumbleOn() && db::Input::CanRumble()));
    if (WaterWobbleHolder::instance) WaterWobbleHolder::instance->RefreshButton();
}

// Called by IntroRoutine on every intro, including a restart from the ending. A stored resolution
// marks the device as already set up, and the measurement is then ignored.
void GameManager::SetUpResolutionAndFrameRate() {
    db::KeyValueStore* store = db::KeyValueStore::Current();
    if (store && store->HasKey(StoreKeys::Resolution)) {
        SetResolution(static_cast<Resolution>(store->GetInt(StoreKeys::Resolution, 0)));
        // The rate has its own key, so it can be missing although a resolution is stored; 60 is
        // used then.
        SetTargetFPS(store->GetInt(StoreKeys::TargetFramerate, 60));
        return;
    }
    // The first start on this device: choose from the frame-rate measurement.
    if (proposedResolution == Resolution::low) {
        // Low is never picked automatically. A device measured as low gets medium with the water
        // wobble switched off instead; the player can still select low by hand.
        proposedResolution = Resolution::medium;
        if (WaterWobbleHolder::instance) WaterWobbleHolder::instance->SetMode(WaterWobbleHolder::Mode::Off);
    }
    // This also stores the step, so with a store present the next start takes the branch above.
    SetResolution(proposedResolution);
    // Only a high proposal gets 60 frames per second; medium, or no proposal at all, gets 30.
    SetTargetFPS(proposedResolution == Resolution::high ? 60 : 30);
}

} // namespace deepbreath
