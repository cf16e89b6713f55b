// The player program on the game's own scene, as `deepbreath --headless --autopilot` runs
// it: from the splash, through the menus by Submit and the dive by Stroke, into the level.
// Bounded by game seconds, so the check is about progress in play, not about speed.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameRegistry.h"
#include "flow/StoreKeys.h"
#include "platform/app/Application.h"
#include "platform/store/KeyValueStore.h"
#include "progression/SpineScene.h"

namespace deepbreath {
namespace {

class AutopilotRun : public ::testing::Test {
protected:
    void SetUp() override { dir = test::FreshStoreFolder(); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    nlohmann::json Run(const std::string& seed, const std::string& seconds, bool autopilot = true) {
        std::vector<std::string> args{"--headless", "--seed", seed, "--game-seconds", seconds,
                                      "--store", (dir / "store").string(),
                                      "--report", (dir / "report.json").string()};
        if (autopilot) args.push_back("--autopilot");
        db::GameHooks hooks = MakeGameHooks();
        // The data beside the sources (tests/autopilot/ -> assets/), whatever the environment.
        hooks.sourceAssets =
            (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets").string();
        EXPECT_EQ(db::RunApplication(args, hooks), 0);
        std::ifstream in(dir / "report.json");
        return nlohmann::json::parse(in);
    }

    std::filesystem::path dir;
};

TEST_F(AutopilotRun, PlaysFromTheSplashThroughTheFirstWaves) {
    nlohmann::json r = Run("2", "240");
    EXPECT_GT(r["wavesFinished"].get<int>(), 0) << r.dump(1);
    EXPECT_NE(r["state"], "splash");
    EXPECT_NE(r["state"], "intro");
    EXPECT_EQ(r["errors"], 0);
}

TEST_F(AutopilotRun, WithoutItTheGameWaitsInTheIntro) {
    nlohmann::json r = Run("2", "60", false);
    EXPECT_EQ(r["state"], "intro");
    EXPECT_EQ(r["wavesFinished"], 0);
}

TEST_F(AutopilotRun, ChoosesToContinueOnTheContinueScreen) {
    {
        db::KeyValueStore store((dir / "store").string());
        store.SetInt(StoreKeys::LastWaveFinished, 0);
    }
    nlohmann::json r = Run("3", "60");
    EXPECT_EQ(r["state"], "playing") << r.dump(1);
}

} // namespace
} // namespace deepbreath
