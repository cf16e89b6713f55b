// Saved progress and statistics: what the game keeps in the key/value store between runs.
#include "flow/GameManager.h"
#include "flow/StoreKeys.h"
#include "platform/core/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "progression/ProgressionHandler.h"

namespace deepbreath {

namespace {
int FlagValue(bool flag) { return flag ? 1 : 0; }
// A missing key reads as false, so a fresh store yields cleared flags.
bool ReadFlag(const db::KeyValueStore& store, std::string_view key) { return store.GetInt(key, 0) > 0; }
} // namespace

void GameManager::Save() {
    // Moves this wave's frogs into the total and empties the wave counter, so a second call does
    // not count them twice: 4 saved and 2 this wave gives 6, and saving again leaves 6. It happens
    // even when there is no store.
    frogsSaved += frogsSavedThisWave;
    frogsSavedThisWave = 0;
    if (ProgressionHandler::instance) ProgressionHandler::instance->SaveData();
    db::KeyValueStore* store = db::KeyValueStore::Current();
    if (!store) return;
    store->SetInt(StoreKeys::FrogsSaved, frogsSaved);
    store->SetInt(StoreKeys::GreenJelly, FlagValue(killedGreenJelly));
    store->SetInt(StoreKeys::TripleJelly, FlagValue(tripleJelly));
    store->SetFloat(StoreKeys::TimeSpent, static_cast<float>(GetScene().GetTime().GameTime()) - startGameTime);
    store->SetInt(StoreKeys::SwimStrokes, swimStrokes);
    store->SetInt(StoreKeys::HasDied, FlagValue(everRestarted));
    store->SetInt(StoreKeys::BreathlessKills, mooseBreathless);
    store->SetInt(StoreKeys::EccoJumped, FlagValue(eccoJumped));
}

void GameManager::LoadData() {
    if (ProgressionHandler::instance) ProgressionHandler::instance->LoadData();
    db::KeyValueStore* store = db::KeyValueStore::Current();
    // Without a store the fields keep their values; with one, missing keys give zero or false.
    if (!store) return;
    frogsSaved = store->GetInt(StoreKeys::FrogsSaved, 0);
    killedGreenJelly = ReadFlag(*store, StoreKeys::GreenJelly);
    tripleJelly = ReadFlag(*store, StoreKeys::TripleJelly);
    timeSpentInPreviousSave = store->GetFloat(StoreKeys::TimeSpent, 0.0f);
    swimStrokes = store->GetInt(StoreKeys::SwimStrokes, 0);
    everRestarted = ReadFlag(*store, StoreKeys::HasDied);
    mooseBreathless = store->GetInt(StoreKeys::BreathlessKills, 0);
    eccoJumped = ReadFlag(*store, StoreKeys::EccoJumped);
}

void GameManager::DeleteData() {
    // Clears the entire store, options such as resolution and orientation included. The fields in
    // memory are untouched, so a later Save writes them back.
    if (db::KeyValueStore* store = db::KeyValueStore::Current()) store->DeleteAll();
}

float GameManager::TimePlayed() const {
    // Zero marks that no dive has happened yet. Without this test the time spent in the splash and
    // menus would be returned as play time.
    if (startGameTime == 0.0f) return 0.0f;
    return static_cast<float>(GetScene().GetTime().GameTime()) - startGameTime;
}

// The game grants no achievements on this platform; the hook stays for the ending.
void GameManager::AwardAchievements() {}

void GameManager::AwardAchievement(const std::string& /*id*/) {}

} // namespace deepbreath
