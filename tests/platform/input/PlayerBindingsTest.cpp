// The player's rebound controls: a rebinding written to the data folder is what the next
// start reads, over the game's own table.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/input/InputBindings.h"

namespace db {
namespace {

struct PlayerBindingsTest : ::testing::Test {
    std::filesystem::path folder;
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("db_bindings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string PlayerFile() const { return (folder / "bindings.json").string(); }
    std::string GameFile() const { return (folder / "game.json").string(); } // absent: the built-in table
};

TEST_F(PlayerBindingsTest, ARebindingSurvivesARestart) {
    InputBindings b = InputBindings::BuiltIn();
    ASSERT_TRUE(b.Rebind("Stroke", true, SDL_SCANCODE_K));
    ASSERT_TRUE(b.Rebind("Pause", true, SDL_CONTROLLER_BUTTON_BACK));
    ASSERT_TRUE(b.Rebind("Vertical", false, SDL_SCANCODE_J));
    ASSERT_TRUE(b.Rebind("Horizontal", true, SDL_CONTROLLER_BUTTON_X));
    std::string error;
    ASSERT_TRUE(b.Save(PlayerFile(), error)) << error;

    const InputBindings again = InputBindings::LoadWithPlayerFile(GameFile(), PlayerFile());
    EXPECT_EQ(again.Find("Stroke")->positiveKeys, std::vector<SDL_Scancode>{SDL_SCANCODE_K});
    EXPECT_EQ(again.Find("Pause")->positiveButtons,
              std::vector<SDL_GameControllerButton>{SDL_CONTROLLER_BUTTON_BACK});
    EXPECT_EQ(again.Find("Vertical")->negativeKeys, std::vector<SDL_Scancode>{SDL_SCANCODE_J});
    EXPECT_EQ(again.Find("Vertical")->positiveKeys, InputBindings::BuiltIn().Find("Vertical")->positiveKeys);
    EXPECT_EQ(again.Find("Vertical")->stick, SDL_CONTROLLER_AXIS_LEFTY);
    EXPECT_TRUE(again.Find("Vertical")->invertStick);
    EXPECT_EQ(again.Find("Horizontal")->positiveButtons, std::vector<SDL_GameControllerButton>{SDL_CONTROLLER_BUTTON_X});
    EXPECT_EQ(again.Find("Submit")->positiveKeys, InputBindings::BuiltIn().Find("Submit")->positiveKeys);
}

TEST_F(PlayerBindingsTest, WithoutAPlayerFileTheGamesOwnTableIsUsed) {
    std::ofstream(GameFile()) << R"({"version": 1, "actions": {"Stroke": {"type": "button", "keys": ["L"], "gamepadButtons": ["a"]}}})";
    EXPECT_EQ(InputBindings::LoadWithPlayerFile(GameFile(), PlayerFile()).Find("Stroke")->positiveKeys,
              std::vector<SDL_Scancode>{SDL_SCANCODE_L});
}

TEST_F(PlayerBindingsTest, UnknownActionsAreRefusedAndAnUnwritableFileIsReported) {
    InputBindings b = InputBindings::BuiltIn();
    EXPECT_FALSE(b.Rebind("Jump", true, SDL_SCANCODE_K));
    std::string error;
    EXPECT_FALSE(b.Save((folder / "missing" / "bindings.json").string(), error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

} // namespace
} // namespace db
