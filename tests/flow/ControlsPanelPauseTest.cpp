// The controls and more-options panels on the pause screen: they open in place of the
// options, "Pause" on the keyboard closes them back to the main pause menu, and a pause
// screen closed with one open does not show it over the main menu next time.
#include <gtest/gtest.h>

#include "progression/SpineScene.h"

namespace deepbreath {
namespace {

using test::SpineScene;
using test::WithManager;

// Starts from a scene that is already paused, with bare objects standing in for the two panels and
// handed to the manager. The constructor clears whatever the start left running, then pauses
// through a simulated press as a player would. Open goes through the options first, because both
// panels are reached from there. From that state the tests press again with a keyboard or a
// gamepad and check which menus are active.
struct PausedWithPanels : SpineScene {
    db::GameObject* controls = nullptr;
    db::GameObject* more = nullptr;
    PausedWithPanels() : SpineScene(WithManager()) {
        controls = &scene.CreateObject("Controls", pauseCanvas);
        more = &scene.CreateObject("MoreOptions", pauseCanvas);
        controls->SetActive(false);
        more->SetActive(false);
        manager->controlsMenu = controls;
        manager->moreOptionsMenu = more;
        Step();
        // Routines from the start and the pause lock are cleared, as a press during the lock would
        // not pause and the tests would begin unpaused.
        manager->StopAllRoutines();
        manager->pauseLocked = false;
        fadeCanvas->SetActive(false);
        Press("Pause");
        Step();
    }
    void Open(bool controlsPanel) {
        manager->DisplayOptions();
        if (controlsPanel) manager->DisplayControls();
        else manager->DisplayMoreOptions();
    }
    db::GameObject* Panel(bool controlsPanel) const { return controlsPanel ? controls : more; }
};

TEST(ControlsPanelPause, OpensInPlaceOfTheOptionsAndGoesBack) {
    PausedWithPanels s;
    ASSERT_TRUE(s.manager->paused);
    s.Open(true);
    EXPECT_TRUE(s.controls->ActiveSelf());
    EXPECT_FALSE(s.optionsMenu->ActiveSelf());
    s.manager->HideControls();
    EXPECT_FALSE(s.controls->ActiveSelf());
    EXPECT_TRUE(s.optionsMenu->ActiveSelf());
}

TEST(ControlsPanelPause, PauseOnTheKeyboardClosesAnOpenPanelToTheMainMenu) {
    // A fresh scene for each panel, so the second pass does not inherit menu state from the first.
    for (bool controlsPanel : {true, false}) {
        PausedWithPanels s;
        s.SetController(db::ControllerKind::Keyboard);
        s.Open(controlsPanel);
        s.Press("Pause");
        s.Step();
        EXPECT_TRUE(s.manager->paused) << "the first press only closes the panel";
        EXPECT_FALSE(s.Panel(controlsPanel)->ActiveSelf());
        // Closing skips the options and lands on the main menu; the second press then ends the
        // pause.
        EXPECT_FALSE(s.optionsMenu->ActiveSelf());
        EXPECT_TRUE(s.mainPauseMenu->ActiveSelf());
        s.Press("Pause");
        s.Step();
        EXPECT_FALSE(s.manager->paused);
    }
}

TEST(ControlsPanelPause, APauseScreenClosedWithAPanelOpenOpensOnTheMainMenuAlone) {
    for (bool controlsPanel : {true, false}) {
        PausedWithPanels s;
        s.SetController(db::ControllerKind::Gamepad);
        s.Open(controlsPanel);
        s.Press("Pause");
        s.Step();
        ASSERT_FALSE(s.manager->paused) << "a gamepad closes the whole screen";
        // Pausing again is what would reveal a panel left active when the screen was closed.
        s.manager->Pause();
        EXPECT_TRUE(s.mainPauseMenu->ActiveSelf());
        EXPECT_FALSE(s.Panel(controlsPanel)->ActiveSelf()) << "not drawn over the main menu";
    }
}

} // namespace
} // namespace deepbreath
