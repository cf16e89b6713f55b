/*
 * Keeps the choices in static members that the getters and scale factors read. A setter normalises
 * its value, updates the member, passes it to audio or the screen where one is involved, and
 * stores it last. Load goes the other way and writes nothing back. Without a current store, Load
 * gives the defaults and changes last only for the run.
 */
#include "flow/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "flow/StoreKeys.h"
#include "platform/app/Screen.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"

namespace deepbreath {

namespace {
// Clamping first keeps the sum non-negative, so the integer division rounds halves up: 44 gives 49
// / 10 * 10 = 40, 45 gives 50.
int Stepped(int percent) {
    const int clamped = std::clamp(percent, 0, 100);
    return (clamped + PlayerSettings::kStep / 2) / PlayerSettings::kStep * PlayerSettings::kStep;
}
int StoredInt(std::string_view key, int fallback) {
    db::KeyValueStore* store = db::KeyValueStore::Current();
    return store ? store->GetInt(key, fallback) : fallback;
}
void StoreInt(std::string_view key, int value) {
    if (db::KeyValueStore* store = db::KeyValueStore::Current()) store->SetInt(key, value);
}
} // namespace

// A stored value off the steps is corrected in memory only: 47 plays as 50 while the store keeps
// 47 until the setter runs.
void PlayerSettings::Load() {
    effectsVolume = Stepped(StoredInt(StoreKeys::EffectsVolume, 100));
    ambienceVolume = Stepped(StoredInt(StoreKeys::AmbienceVolume, 100));
    shakeStrength = Stepped(StoredInt(StoreKeys::ShakeStrength, 100));
    reduceFlashes = StoredInt(StoreKeys::ReduceFlashes, 0) > 0;
    fullscreen = StoredInt(StoreKeys::Fullscreen, 1) > 0;
    rumble = StoredInt(StoreKeys::Rumble, 1) > 0;
    ApplyVolumes();
}

void PlayerSettings::ApplyVolumes() {
    db::Audio::SetBusVolume(db::AudioBus::Effects, static_cast<float>(effectsVolume) / 100.0f);
    db::Audio::SetBusVolume(db::AudioBus::Ambience, static_cast<float>(ambienceVolume) / 100.0f);
}

void PlayerSettings::SetEffectsVolume(int percent) {
    effectsVolume = Stepped(percent);
    ApplyVolumes();
    StoreInt(StoreKeys::EffectsVolume, effectsVolume);
}

void PlayerSettings::SetAmbienceVolume(int percent) {
    ambienceVolume = Stepped(percent);
    ApplyVolumes();
    StoreInt(StoreKeys::AmbienceVolume, ambienceVolume);
}

void PlayerSettings::SetShakeStrength(int percent) {
    shakeStrength = Stepped(percent);
    StoreInt(StoreKeys::ShakeStrength, shakeStrength);
}

void PlayerSettings::SetReduceFlashes(bool reduce) {
    reduceFlashes = reduce;
    StoreInt(StoreKeys::ReduceFlashes, reduce ? 1 : 0);
}

void PlayerSettings::SetFullscreen(bool on) {
    fullscreen = on;
    db::Screen::SetResolution(db::Screen::Width(), db::Screen::Height(), on);
    StoreInt(StoreKeys::Fullscreen, on ? 1 : 0);
}

void PlayerSettings::SetRumble(bool on) {
    rumble = on;
    StoreInt(StoreKeys::Rumble, on ? 1 : 0);
}

void PlayerSettings::Rumble(float strength, float seconds) {
    if (rumble) db::Input::Rumble(strength, seconds);
}

// Steps alternate, lit first: 0.6 s is step 2, lit; 0.3 s is step 1, dark. Rounding down keeps the
// alternation regular below zero too.
bool PlayerSettings::SlowFlickerLit(double gameTime) {
    return static_cast<long long>(std::floor(gameTime / kSlowFlickerStep)) % 2 == 0;
}

} // namespace deepbreath
