/*
 * Connects the game to the engine through one GameHooks value holding three callbacks. One
 * registers the component types of each game module, one adds the game's figures to the run
 * report, and one puts an autopilot into a loaded scene when the app options ask for it. The
 * report reads the manager and progression singletons and falls back to fixed values while they do
 * not exist.
 */
#include "GameRegistry.h"

#include "autopilot/Autopilot.h"
#include "autopilot/RegisterAutopilot.h"
#include "boss/Boss.h"
#include "boss/RegisterBoss.h"
#include "bubbles/RegisterBubbles.h"
#include "creatures/RegisterCreatures.h"
#include "flow/GameManager.h"
#include "flow/RegisterFlow.h"
#include "localization/RegisterLocalization.h"
#include "platform/app/AppControl.h"
#include "platform/core/ComponentRegistry.h"
#include "player/RegisterPlayer.h"
#include "progression/ProgressionHandler.h"
#include "progression/RegisterProgression.h"
#include "render/RegisterRender.h"
#include "ui/RegisterUi.h"

namespace deepbreath {

void RegisterGameComponents() {
    RegisterLocalizationComponents();
    RegisterCreaturesComponents();
    RegisterBossComponents();
    RegisterFlowComponents();
    RegisterProgressionComponents();
    RegisterPlayerComponents();
    RegisterBubblesComponents();
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterAutopilotComponents();
}

namespace {
// The game's part of the run report: where the run stands and what it has done.
void FillRunReport(const db::Scene& scene, nlohmann::json& report) {
    // Either singleton can be null here, so these keys get defaults instead of being left out: a
    // report without a manager says "splash", and one without a progression gives -1 as the last
    // finished wave.
    const GameManager* manager = GameManager::instance;
    const ProgressionHandler* progression = ProgressionHandler::instance;
    report["state"] = manager ? manager->StateName() : "splash";
    report["lastFinishedWaveIndex"] = progression ? progression->lastFinishedWaveIndex : -1;
    report["wavesTriggered"] = progression ? progression->WavesTriggeredCount() : 0;
    report["wavesFinished"] = progression ? progression->WavesFinishedCount() : 0;
    // Frogs of the current wave are counted apart from the earlier total, so 5 saved before and 2
    // in this wave report as 7.
    report["frogsSaved"] = manager ? manager->frogsSaved + manager->frogsSavedThisWave : 0;
    report["deaths"] = manager ? manager->Deaths() : 0;
    // A static count, so it can be read even when no boss exists.
    report["bossHeadsLost"] = Boss::headsLostTotal;
    report["completed"] = progression && progression->GameCompleted();
    report["sceneObjects"] = scene.ObjectCount();
    // These two keys have no default: they are missing from the report when there is no
    // progression.
    if (progression) {
        report["activeEnemies"] = progression->activeEnemies.size();
        report["poolCreatures"] = progression->PoolSize();
    }
    // A looping autopilot's figures at each ending: what a soak run watches for growth.
    if (const Autopilot* pilot = scene.FindComponent<Autopilot>(); pilot && !pilot->Loops().empty()) {
        // Indexing creates the key as null, and the first push_back turns it into an array.
        nlohmann::json& loops = report["loops"];
        for (const Autopilot::LoopFigures& f : pilot->Loops())
            loops.push_back({{"gameSeconds", f.gameSeconds},
                             {"sceneObjects", f.sceneObjects},
                             {"poolCreatures", f.poolCreatures},
                             {"residentKB", f.residentKB}});
    }
}
} // namespace

db::GameHooks MakeGameHooks() {
    db::GameHooks hooks;
    hooks.registerTypes = RegisterGameComponents;
    hooks.fillReport = FillRunReport;
    // The option is read on each call, so every scene passed in while it is set gets its own
    // autopilot.
    hooks.sceneLoaded = [](db::Scene& scene) {
        if (db::AppControl::CurrentOptions().autopilot) AddAutopilot(scene);
    };
    return hooks;
}

} // namespace deepbreath
