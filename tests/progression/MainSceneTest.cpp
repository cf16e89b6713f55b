// The shipped level, run the way `deepbreath --headless` runs it: the default scene loads
// without a data error, the splash and intro lead to the dive on the first stroke, and the
// descent reaches the first waves while a swimmer who keeps stroking stays alive.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameRegistry.h"
#include "platform/app/Application.h"
#include "progression/SpineScene.h"

namespace deepbreath {
namespace {

class MainScene : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::FreshStoreFolder();
        // Strokes every 0.8 s from 13.5 s on, when the intro waits for the dive.
        std::ofstream script(dir / "input.jsonl");
        for (int frame = 810; frame < 90 * 60; frame += 48)
            script << R"({"frame":)" << frame << R"(,"press":"Stroke"})" << "\n"
                   << R"({"frame":)" << frame + 2 << R"(,"release":"Stroke"})" << "\n";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    int Run(const std::string& seconds, bool withInput) {
        std::vector<std::string> args{"--headless", "--seed", "2", "--game-seconds", seconds,
                                      "--store", (dir / "store").string(),
                                      "--report", (dir / "report.json").string()};
        if (withInput) {
            args.push_back("--input");
            args.push_back((dir / "input.jsonl").string());
        }
        db::GameHooks hooks = MakeGameHooks();
        // The shipped data beside the sources: tests/progression/ -> assets/.
        hooks.sourceAssets = (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets").string();
        return db::RunApplication(args, hooks);
    }
    nlohmann::json Report() const {
        std::ifstream in(dir / "report.json");
        return nlohmann::json::parse(in);
    }

    std::filesystem::path dir;
};

TEST_F(MainScene, TheIntroWaitsAtTheSurfaceForTheFirstStroke) {
    ASSERT_EQ(Run("20", false), 0);
    nlohmann::json r = Report();
    EXPECT_EQ(r["state"], "intro");
    EXPECT_EQ(r["wavesTriggered"], 0);
    EXPECT_EQ(r["errors"], 0);
}

TEST_F(MainScene, TheDiveReachesTheFirstWaveAndTheSwimmerSurvivesIt) {
    ASSERT_EQ(Run("40", true), 0);
    nlohmann::json r = Report();
    EXPECT_EQ(r["state"], "playing");
    EXPECT_GE(r["wavesTriggered"], 1) << "the lone frog lies a few units below the surface";
    EXPECT_EQ(r["deaths"], 0) << "20 s of air is enough to meet the first frog";
    EXPECT_EQ(r["errors"], 0);
    EXPECT_EQ(r["warnings"], 0);
}

} // namespace
} // namespace deepbreath
