// A whole run of a small level through the application, as `deepbreath --headless` makes
// it: the splash, the intro waiting for the scripted first stroke, the dive, the waves on
// the way down, and the run report's game keys.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameRegistry.h"
#include "flow/StoreKeys.h"
#include "platform/app/Application.h"
#include "platform/data/JsonFile.h"
#include "platform/data/Template.h"
#include "progression/SpineScene.h"

namespace deepbreath {
namespace {

// The manager with its fade overlay, pause screen and continue screen; a camera; the
// progression over a holder of four waves (an empty one, a flash, a stopping wave of one
// jellyfish, a last one that is never reached); the boss rig far below.
const char* kLevel = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "UI", "children": [
    {"name": "Fade", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasGroup"}],
     "children": [{"name": "Rotator", "components": [{"type": "RectTransform"}]}]},
    {"name": "Pause", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
     "children": [{"name": "Main"}, {"name": "Options", "active": false}, {"name": "Languages", "active": false}]},
    {"name": "Ingame", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
    {"name": "Intro", "active": false, "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasGroup"}],
     "children": [{"name": "GoodLuck"}, {"name": "WelcomeBack"}]}
  ]},
  {"name": "GameManager", "components": [{"type": "GameManager",
    "fadeCanvas": "UI/Fade", "pauseCanvas": "UI/Pause", "ingameCanvas": "UI/Ingame",
    "mainPauseMenu": "UI/Pause/Main", "optionsMenu": "UI/Pause/Options", "languageMenu": "UI/Pause/Languages",
    "introCanvas": "UI/Intro", "goodLuckText": "UI/Intro/GoodLuck", "welcomeBackText": "UI/Intro/WelcomeBack"}]},
  {"name": "Progression", "components": [{"type": "ProgressionHandler",
    "camSpeed": 2, "camSpeedUp": 2, "waveHolder": "Waves", "jellyTemplate": "spine/Jelly"}]},
  {"name": "Waves", "children": [
    {"name": "Empty", "position": [0, -2, 0], "components": [{"type": "Wave", "enemies": []}]},
    {"name": "Lightning", "position": [0, -4, 0], "components": [{"type": "Wave", "enemies": ["Flash"]}]},
    {"name": "OneJelly", "position": [0, -8, 0], "components": [{"type": "Wave", "enemies": ["Jelly"]}]},
    {"name": "Never", "position": [0, -30, 0], "components": [{"type": "Wave", "enemies": ["Jelly"]}]}
  ]},
  {"name": "BossRoot", "position": [0, -200, 0], "children": [{"name": "Pivot", "children": [
    {"name": "Boss", "tag": "Boss", "components": [{"type": "Boss"}]}]}]}
]})";

const char* kJelly = R"({"name": "Jelly", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0},
    {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.5},
    {"type": "SpriteRenderer"}, {"type": "DamageTrigger"}, {"type": "Jelly"}],
  "children": [{"name": "Whirl", "components": [{"type": "SpriteRenderer"}]}]})";

class HeadlessLevel : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::FreshStoreFolder();
        std::ofstream(dir / "level.json") << kLevel;
        // Strokes every half second once the splash and the logo are over (13 s).
        std::ofstream script(dir / "input.jsonl");
        for (int frame = 13 * 60; frame < 20 * 60; frame += 30)
            script << R"({"frame":)" << frame << R"(,"press":"Stroke"})" << "\n"
                   << R"({"frame":)" << frame + 1 << R"(,"release":"Stroke"})" << "\n";
        db::Templates::Add("spine/Jelly", db::ParseJson(kJelly, "spine/Jelly"));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    int Run(const std::string& seconds, bool withInput) {
        std::vector<std::string> args{"--headless", "--seed", "3", "--game-seconds", seconds,
                                      "--scene", (dir / "level.json").string(),
                                      "--store", (dir / "store").string(),
                                      "--report", (dir / "report.json").string()};
        if (withInput) {
            args.push_back("--input");
            args.push_back((dir / "input.jsonl").string());
        }
        db::GameHooks hooks = MakeGameHooks();
        // The data beside the sources (tests/flow/ -> assets/), whatever the environment.
        hooks.sourceAssets = (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets").string();
        return db::RunApplication(args, hooks);
    }
    nlohmann::json Report() const {
        std::ifstream in(dir / "report.json");
        return nlohmann::json::parse(in);
    }

    std::filesystem::path dir;
};

TEST_F(HeadlessLevel, TheDiveSinksThroughTheWavesAndHaltsAtTheFirstStoppingOne) {
    ASSERT_EQ(Run("40", true), 0);
    nlohmann::json r = Report();
    EXPECT_EQ(r["state"], "playing");
    EXPECT_EQ(r["wavesTriggered"], 3) << "the empty wave, the flash and the jellyfish";
    EXPECT_EQ(r["wavesFinished"], 0) << "the jellyfish is still alive";
    EXPECT_EQ(r["lastFinishedWaveIndex"], -1);
    EXPECT_EQ(r["completed"], false);
    EXPECT_EQ(r["deaths"], 0);
    EXPECT_EQ(r["errors"], 0);
}

TEST_F(HeadlessLevel, WithoutAStrokeTheIntroWaits) {
    ASSERT_EQ(Run("30", false), 0);
    nlohmann::json r = Report();
    EXPECT_EQ(r["state"], "intro");
    EXPECT_EQ(r["wavesTriggered"], 0);
}

TEST_F(HeadlessLevel, StoredProgressShowsTheContinueScreen) {
    {
        db::KeyValueStore store((dir / "store").string());
        store.SetInt(StoreKeys::LastWaveFinished, 0);
    }
    ASSERT_EQ(Run("10", true), 0);
    nlohmann::json r = Report();
    EXPECT_EQ(r["state"], "splash") << "waiting for the choice to continue or start anew";
}

} // namespace
} // namespace deepbreath
