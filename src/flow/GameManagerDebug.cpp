// The debug menu: the frame-rate counter, threefold game speed, an invulnerable swimmer and
// removing every creature at once. Captions turn red while their switch is on.
#include "flow/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "player/Zunn.h"
#include "progression/ProgressionHandler.h"

namespace deepbreath {

namespace {
const db::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

void Mark(const db::Ref<db::Text>& caption, bool on) {
    if (db::Text* text = caption.Get()) text->color = on ? kRed : db::Color::White();
}
void SetActive(const db::Ref<db::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
} // namespace

void GameManager::DebugModeOn() {
    // Despite the name this flips the switch, so the same button closes the menu again. The other
    // debug switches keep their state when the menu is hidden.
    debugMode = !debugMode;
    SetActive(debugMenu, debugMode);
    SetActive(fpsCounter, debugMode);
    Mark(debugSelect, debugMode);
    if (db::Text* text = debugSelect.Get()) text->SetText(debugMode ? "Debug is on" : "Debug is off");
}

void GameManager::DebugToggleFastForward() {
    fastForwarding = !fastForwarding;
    // During a pause only the flag changes; writing the scale here would set game time running
    // behind the menu.
    if (!paused) GetScene().GetTime().SetTimeScale(fastForwarding ? 3.0f : 1.0f);
    Mark(fastForwardSelect, fastForwarding);
}

void GameManager::DebugToggleInvulnerability() {
    Zunn* zunn = Zunn::instance;
    if (!zunn) return;
    // The flag sits on the swimmer, not here, and CompleteGameRoutine sets it too, without
    // recolouring this caption.
    zunn->debugInvulnerable = !zunn->debugInvulnerable;
    Mark(invulnerableSelect, zunn->debugInvulnerable);
}

void GameManager::DebugKillAll() {
    ProgressionHandler* progression = ProgressionHandler::instance;
    if (!progression) return;
    // Boss waves have their own removal call, so the wave type must be asked first.
    if (progression->BossWaveIsCurrent())
        progression->KillAllJellies();
    else
        progression->KillAllEnemies();
}

} // namespace deepbreath
