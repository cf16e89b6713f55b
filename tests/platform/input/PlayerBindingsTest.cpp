// The player's rebound controls: a rebinding written to the data folder is what the next
// start reads, over the game's own table; a player file that does not read is reported and
// kept while the game's own table is used.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"

namespace db {
namespace {

// Takes bindings through real files: a test rebinds and saves a table, or writes a file by hand,
// then loads it with LoadWithPlayerFile and compares actions with fixed values or with BuiltIn().
// The fixture gives each test an empty folder, and neither file exists until the test creates it.
// One test goes further and feeds SDL key events to an InputSystem built from the loaded table,
// reading the result through the static Input calls.
struct PlayerBindingsTest : ::testing::Test {
    std::filesystem::path folder;
    void SetUp() override {
        // The test name keeps tests apart when they run in parallel processes; the seed alone
        // would not, because all tests of one run share it.
        folder = std::filesystem::temp_directory_path() /
                 ("db_bindings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left under the same name. A stale game.json would
        // otherwise replace the built-in table in the tests that count on its absence.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string PlayerFile() const { return (folder / "bindings.json").string(); }
    std::string GameFile() const { return (folder / "game.json").string(); } // absent: the built-in table
};

TEST_F(PlayerBindingsTest, ARebindingSurvivesARestart) {
    InputBindings b = InputBindings::BuiltIn();
    // The flag picks the side of the action, true for positive and false for negative, and the SDL
    // type of the last argument picks the list: a scancode goes to the keys, a controller button
    // to the buttons.
    ASSERT_TRUE(b.Rebind("Stroke", true, SDL_SCANCODE_K));
    ASSERT_TRUE(b.Rebind("Pause", true, SDL_CONTROLLER_BUTTON_BACK));
    ASSERT_TRUE(b.Rebind("Vertical", false, SDL_SCANCODE_J));
    ASSERT_TRUE(b.Rebind("Horizontal", true, SDL_CONTROLLER_BUTTON_X));
    std::string error;
    ASSERT_TRUE(b.Save(PlayerFile(), error)) << error;

    const InputBindings again = InputBindings::LoadWithPlayerFile(GameFile(), PlayerFile());
    // Comparing with a list of exactly one key shows that a rebinding replaces the old keys
    // instead of adding to them.
    EXPECT_EQ(again.Find("Stroke")->positiveKeys, std::vector<SDL_Scancode>{SDL_SCANCODE_K});
    EXPECT_EQ(again.Find("Pause")->positiveButtons,
              std::vector<SDL_GameControllerButton>{SDL_CONTROLLER_BUTTON_BACK});
    EXPECT_EQ(again.Find("Vertical")->negativeKeys, std::vector<SDL_Scancode>{SDL_SCANCODE_J});
    // Only the negative key of Vertical was changed, so its other side, its stick and the
    // inversion must come through the file as they were.
    EXPECT_EQ(again.Find("Vertical")->positiveKeys, InputBindings::BuiltIn().Find("Vertical")->positiveKeys);
    EXPECT_EQ(again.Find("Vertical")->stick, SDL_CONTROLLER_AXIS_LEFTY);
    EXPECT_TRUE(again.Find("Vertical")->invertStick);
    EXPECT_EQ(again.Find("Horizontal")->positiveButtons, std::vector<SDL_GameControllerButton>{SDL_CONTROLLER_BUTTON_X});
    EXPECT_EQ(again.Find("Submit")->positiveKeys, InputBindings::BuiltIn().Find("Submit")->positiveKeys);
}

TEST_F(PlayerBindingsTest, WithoutAPlayerFileTheGamesOwnTableIsUsed) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load below.
    std::ofstream(GameFile()) << R"({"version": 1, "actions": {"Stroke": {"type": "button", "keys": ["L"], "gamepadButtons": ["a"]}}})";
    EXPECT_EQ(InputBindings::LoadWithPlayerFile(GameFile(), PlayerFile()).Find("Stroke")->positiveKeys,
              std::vector<SDL_Scancode>{SDL_SCANCODE_L});
}

TEST_F(PlayerBindingsTest, UnknownActionsAreRefusedAndAnUnwritableFileIsReported) {
    InputBindings b = InputBindings::BuiltIn();
    EXPECT_FALSE(b.Rebind("Jump", true, SDL_SCANCODE_K));
    std::string error;
    // The parent folder does not exist and Save does not create it, so the write fails and the
    // reason comes back in error.
    EXPECT_FALSE(b.Save((folder / "missing" / "bindings.json").string(), error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(PlayerBindingsTest, StickDirectionsSurviveARestartAndDriveANewInputSystem) {
    InputBindings b = InputBindings::BuiltIn();
    // For a stick the last argument is the direction pushed. A positive action on a positive push
    // needs no inversion, while the negative side of Horizontal on a positive push does, which
    // gives the false and true expected of invertStick below.
    ASSERT_TRUE(b.Rebind("Stroke", true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true));
    ASSERT_TRUE(b.Rebind("Horizontal", false, SDL_CONTROLLER_AXIS_RIGHTX, true)); // pushed right swims left
    ASSERT_TRUE(b.Rebind("Pause", true, SDL_SCANCODE_P));
    std::string error;
    ASSERT_TRUE(b.Save(PlayerFile(), error)) << error;

    const InputBindings again = InputBindings::LoadWithPlayerFile(GameFile(), PlayerFile());
    const ActionBinding* stroke = again.Find("Stroke");
    EXPECT_EQ(stroke->stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    EXPECT_FALSE(stroke->invertStick);
    // Moving Stroke to an axis also empties its gamepad button list.
    EXPECT_TRUE(stroke->positiveButtons.empty());
    EXPECT_EQ(again.Find("Horizontal")->stick, SDL_CONTROLLER_AXIS_RIGHTX);
    EXPECT_TRUE(again.Find("Horizontal")->invertStick);

    // The next start: a new input system from the data folder's file.
    InputSystem input(InputBindings::LoadWithPlayerFile(GameFile(), PlayerFile()));
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_P;
    // HandleEvent comes before BeginFrame because the press is read in the frame that begins after
    // it.
    input.HandleEvent(e);
    input.BeginFrame(0);
    EXPECT_TRUE(Input::GetButtonDown("Pause"));
    // The event is still a key press, so this is a second key going down, not the release of P.
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    input.HandleEvent(e);
    input.BeginFrame(1);
    EXPECT_FALSE(Input::GetButtonDown("Pause")) << "Escape no longer pauses";
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
}

TEST_F(PlayerBindingsTest, AMalformedPlayerFileIsReportedKeptAndTheGamesTableUsed) {
    std::ofstream(GameFile()) << R"({"version": 1, "actions": {"Stroke": {"type": "button", "keys": ["L"]}}})";
    // This is valid JSON with a key name that is not accepted, so the failure comes from reading
    // the value, not from parsing.
    const std::string damaged = R"({"version": 1, "actions": {"Stroke": {"type": "button", "keys": ["Spacebar"]}}})";
    std::ofstream(PlayerFile()) << damaged;
    LogCapture log;
    const InputBindings b = InputBindings::LoadWithPlayerFile(GameFile(), PlayerFile());
    // This check must stop the test, since the next line takes the first captured entry and an
    // empty list has none.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& line = log.Lines()[0].text;
    EXPECT_NE(line.find(PlayerFile()), std::string::npos) << line;
    // The message points to the exact value: entry 0 of Stroke's keys.
    EXPECT_NE(line.find("/actions/Stroke/keys/0"), std::string::npos) << line;
    EXPECT_EQ(b.Find("Stroke")->positiveKeys, std::vector<SDL_Scancode>{SDL_SCANCODE_L}) << "the game's own file";
    std::ifstream in(PlayerFile());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged) << "the player's file is untouched";
}

} // namespace
} // namespace db
