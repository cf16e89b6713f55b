// The controls panel in a headless canvas driven by keyboard events: its rows name every
// action's controls, a chosen row listens for the next key and makes it the control at once
// and in the data folder's file, Escape, a tap or the timeout cancel, the reset goes back to
// the game's file, and a player file that cannot be read or written is never lost silently.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "flow/ControlsMenu.h"
#include "localization/LocalizationManager.h"
#include "platform/app/AppControl.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"

namespace deepbreath {
namespace {

using db::test::UiScene;

// A working controls panel is built in code for each test and then driven by simulated key events,
// frame by frame. Choosing a row calls Rebind with its index; the menu then listens, and the next
// key updates the row's text, the live bindings and the player's file. The checks therefore look
// at three places: the panel's texts, the input state in that very frame, and the file as a new
// start would load it. Each test has its own data folder, so the real settings are not touched.
struct RowSpec {
    const char* name;
    const char* action;
    bool positive;
};
// The order matters: the tests address rows by index, with 0 for the stroke, 1 for pause, and 2
// and 3 for left and right. The two sides of an axis share an action and differ in the flag.
const RowSpec kRows[] = {{"Stroke", "Stroke", true},  {"Pause", "Pause", true},  {"Left", "Horizontal", false},
                         {"Right", "Horizontal", true}, {"Up", "Vertical", true}, {"Down", "Vertical", false},
                         {"Submit", "Submit", true}};

// Owns the temporary folder and keeps pointers into the scene; buttons, keys and pads are parallel
// lists indexed like kRows.
struct ControlsPanel : ::testing::Test {
    UiScene ui;
    ControlsMenu* menu = nullptr;
    db::GameObject* prompt = nullptr;
    db::Text* promptAction = nullptr;
    db::Text* status = nullptr;
    std::vector<db::Button*> buttons;
    std::vector<db::Text*> keys, pads;
    std::filesystem::path folder;

    void SetUp() override {
        db::test::UseAssets();
        // Process id and test name make the folder unique, so tests running in parallel do not
        // overwrite each other's bindings.
        folder = std::filesystem::temp_directory_path() /
                 ("db_controls_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        db::Application::SetDataFolder(folder.string());

        db::GameObject& panel = ui.Element("Controls", {0, 0}, {720, 1280});
        // The panel stays inactive until the rows, prompt and status are assigned, so the menu
        // never becomes active half wired.
        panel.SetActive(false);
        menu = &panel.AddComponent<ControlsMenu>();
        float y = 400.0f;
        for (const RowSpec& r : kRows) {
            db::Button& b = ui.AddButton(r.name, {0, y}, {600, 60}, &panel);
            const int index = static_cast<int>(buttons.size());
            // The index is captured by value because the local is gone when the click comes; a
            // reference would dangle.
            b.onClick.AddListener([this, index] { menu->Rebind(index); });
            buttons.push_back(&b);
            keys.push_back(&ui.Element("Keys", {0, 0}, {100, 50}, &b.GetGameObject()).AddComponent<db::Text>());
            pads.push_back(&ui.Element("Pad", {0, 0}, {100, 50}, &b.GetGameObject()).AddComponent<db::Text>());
            menu->rows.push_back({r.action, r.positive, std::string("controls_") + r.name, keys.back(), pads.back()});
            y -= 80.0f;
        }
        prompt = &ui.Element("Prompt", {0, 0}, {720, 1280}, &panel);
        prompt->SetActive(false);
        menu->prompt = prompt;
        promptAction = &ui.Element("Action", {0, 0}, {500, 80}, prompt).AddComponent<db::Text>();
        menu->promptAction = promptAction;
        status = &ui.Element("Status", {0, -300}, {500, 80}, &panel).AddComponent<db::Text>();
        menu->statusText = status;
        panel.SetActive(true);
        ui.Frame();
    }
    void TearDown() override {
        // The data folder is global state, so it is reset before the folder it names is deleted
        // and does not leak into the next test.
        db::Application::SetDataFolder("");
        std::filesystem::remove_all(folder);
    }
    std::string PlayerFile() const { return (folder / "bindings.json").string(); }
    // Press and release fall into separate frames, so the input sees a full key stroke and a later
    // press counts as new.
    void KeyPress(SDL_Scancode k) {
        ui.Key(k, true);
        ui.Frame();
        ui.Key(k, false);
        ui.Frame();
    }
    // Reads the bindings afresh from the game's file and the player's file, so it shows what was
    // saved and not what the menu holds in memory.
    db::InputBindings Restarted() const {
        return db::InputBindings::LoadWithPlayerFile(ControlsMenu::GameFile(), PlayerFile());
    }
    static std::string L(const char* key) { return LocalizationManager::Get(key); }
};

TEST_F(ControlsPanel, RowsNameEveryActionsKeysAndPadControls) {
    // Listed in the order of kRows. Pad names come from the localization so the check does not
    // depend on the language; the key names are fixed text.
    const std::pair<std::string, std::string> expected[] = {
        {"Space", "A"},
        {"Escape", "Start"},
        {"\u2190, A", L("pad_dpad") + " \u2190\n" + L("pad_leftstick") + " \u2190"},
        {"\u2192, D", L("pad_dpad") + " \u2192\n" + L("pad_leftstick") + " \u2192"},
        {"\u2191, W", L("pad_dpad") + " \u2191\n" + L("pad_leftstick") + " \u2191"},
        {"\u2193, S", L("pad_dpad") + " \u2193\n" + L("pad_leftstick") + " \u2193"},
        {"Return, Keypad Enter, Space", "A"},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(keys[i]->GetText(), expected[i].first) << kRows[i].name;
        EXPECT_EQ(pads[i]->GetText(), expected[i].second) << kRows[i].name;
    }
    EXPECT_EQ(status->GetText(), L("controls_hint"));
}

TEST_F(ControlsPanel, EnterOnARowListensAndTheNextKeyBecomesItsControlAtOnceAndAfterARestart) {
    ui.events->SetSelectedGameObject(&buttons[0]->GetGameObject());
    ui.Frame();
    ui.Press("Submit");
    ASSERT_TRUE(menu->Listening()) << "Enter chose the row";
    EXPECT_TRUE(prompt->ActiveSelf());
    EXPECT_EQ(promptAction->GetText(), L("controls_Stroke"));

    ui.Key(SDL_SCANCODE_K, true);
    ui.Frame();
    EXPECT_FALSE(menu->Listening());
    EXPECT_FALSE(prompt->ActiveSelf());
    EXPECT_EQ(keys[0]->GetText(), "K");
    // Read in the same frame as the capture, when K is already bound and down. It must be released
    // and pressed again before it counts as a stroke.
    EXPECT_FALSE(db::Input::GetButtonDown("Stroke")) << "the key that was captured does not also stroke";
    ui.Key(SDL_SCANCODE_K, false);
    ui.Frame();
    ui.Key(SDL_SCANCODE_K, true);
    ui.Frame();
    EXPECT_TRUE(db::Input::GetButtonDown("Stroke")) << "live, without a restart";

    EXPECT_EQ(Restarted().Find("Stroke")->positiveKeys, std::vector<SDL_Scancode>{SDL_SCANCODE_K});
}

TEST_F(ControlsPanel, CapturingEnterDoesNotAlsoPressTheRowAgain) {
    ui.events->SetSelectedGameObject(&buttons[0]->GetGameObject());
    ui.Frame();
    ui.Press("Submit");
    ASSERT_TRUE(menu->Listening());
    // Return is also a submit key and the row is still selected, so a press that leaked through
    // would choose the row again and leave the menu listening.
    KeyPress(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(menu->Listening());
    EXPECT_EQ(keys[0]->GetText(), "Return");
}

TEST_F(ControlsPanel, ASideOfAnAxisTakesOnlyThatSide) {
    menu->Rebind(2); // swim left
    ui.Frame();
    KeyPress(SDL_SCANCODE_J);
    EXPECT_EQ(keys[2]->GetText(), "J");
    EXPECT_EQ(keys[3]->GetText(), "\u2192, D") << "swimming right keeps its keys";
    // The file is checked as well: the new key went to the negative side of the shared axis.
    EXPECT_EQ(Restarted().Find("Horizontal")->negativeKeys, std::vector<SDL_Scancode>{SDL_SCANCODE_J});
}

TEST_F(ControlsPanel, EscapeATapOrTheTimeoutCancelsAndChangesNothing) {
    enum class Way { Escape, Tap, Timeout };
    // The three ways run one after another on the same menu, so each must also leave it ready to
    // listen again.
    for (Way way : {Way::Escape, Way::Tap, Way::Timeout}) {
        menu->Rebind(1);
        ui.Frame();
        ASSERT_TRUE(menu->Listening());
        switch (way) {
        case Way::Escape:
            ui.Key(SDL_SCANCODE_ESCAPE, true);
            ui.Frame();
            // Escape is bound to pause and is the cancel key as well, so both actions are checked
            // in the frame where it goes down.
            EXPECT_FALSE(db::Input::GetButtonDown("Pause")) << "the cancelling Escape does not pause";
            EXPECT_FALSE(db::Input::GetButtonDown("Cancel"));
            ui.Key(SDL_SCANCODE_ESCAPE, false);
            ui.Frame();
            break;
        case Way::Tap: ui.Click({360, 100}); break;
        case Way::Timeout:
            // At 60 frames per second this stops half a second before the timeout; the 60 frames
            // after it end half a second beyond. The margin on both sides absorbs rounding in the
            // frame times.
            for (int frame = 0; frame < 60 * (menu->captureTimeout - 0.5f); ++frame) ui.Frame();
            EXPECT_TRUE(menu->Listening()) << "still waiting before the timeout";
            for (int frame = 0; frame < 60; ++frame) ui.Frame();
            break;
        }
        EXPECT_FALSE(menu->Listening()) << static_cast<int>(way);
        EXPECT_FALSE(prompt->ActiveSelf());
        EXPECT_EQ(keys[1]->GetText(), "Escape");
        // Cancelling must not create the file either, since nothing was changed.
        EXPECT_FALSE(std::filesystem::exists(PlayerFile()));
        EXPECT_FALSE(ui.input.Capturing());
    }
}

TEST_F(ControlsPanel, ResetRestoresTheGamesControlsAndRemovesThePlayersFile) {
    menu->Rebind(0);
    ui.Frame();
    KeyPress(SDL_SCANCODE_K);
    // Without a saved file first, its absence after the reset would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(PlayerFile()));
    menu->ResetToDefaults();
    EXPECT_FALSE(std::filesystem::exists(PlayerFile()));
    EXPECT_EQ(keys[0]->GetText(), "Space");
    KeyPress(SDL_SCANCODE_SPACE);
    ui.Key(SDL_SCANCODE_SPACE, true);
    ui.Frame();
    EXPECT_TRUE(db::Input::GetButtonDown("Stroke"));
    // Compared with the game's own file, so the check stays valid if the default key is changed
    // there.
    EXPECT_EQ(Restarted().Find("Stroke")->positiveKeys, db::InputBindings::FromFile(ControlsMenu::GameFile()).Find("Stroke")->positiveKeys);
}

TEST_F(ControlsPanel, AnUnreadablePlayerFileGoesAsideBeforeItIsWrittenOver) {
    // The JSON breaks off inside an object, so it cannot be parsed.
    const std::string damaged = "{\"version\": 1, \"actions\": {";
    // The temporary stream closes at the end of the statement, which puts the text on disk before
    // the menu reads it.
    std::ofstream(PlayerFile()) << damaged;
    db::LogCapture log;
    menu->Rebind(0);
    ui.Frame();
    KeyPress(SDL_SCANCODE_K);
    EXPECT_TRUE(log.Contains(db::LogLevel::Warning, PlayerFile() + ".bak")) << "the player is told where it went";
    std::ifstream kept(PlayerFile() + ".bak");
    // The copy must match byte for byte, so the player can still repair it by hand.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged);
    EXPECT_EQ(Restarted().Find("Stroke")->positiveKeys, std::vector<SDL_Scancode>{SDL_SCANCODE_K});
}

TEST_F(ControlsPanel, AFileThatCannotBeWrittenIsShownAndTheControlStillChanges) {
    // These folders are never created, so opening the file for writing fails.
    db::Application::SetDataFolder((folder / "gone" / "deeper").string());
    db::LogCapture log;
    menu->Rebind(0);
    ui.Frame();
    KeyPress(SDL_SCANCODE_K);
    EXPECT_TRUE(log.Contains(db::LogLevel::Warning, "deeper/bindings.json"));
    EXPECT_EQ(status->GetText(), L("controls_notsaved"));
    // The new key stays in use for this session even though the status line says it was not saved.
    EXPECT_EQ(keys[0]->GetText(), "K");
}

} // namespace
} // namespace deepbreath
