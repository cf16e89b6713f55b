// A menu driven by a gamepad: SDL's virtual joystick stands in for the pad, through the
// input system's bindings, as in the game.
#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "UiTestScene.h"

namespace db::test {
namespace {

// The buttons stand in a column 100 units apart with y pointing up, so stepping down goes from
// resume to options and then to quit.
struct PadMenu : UiScene {
    Button& resume = AddButton("resume", {0, 100});
    Button& options = AddButton("options", {0, 0});
    Button& quit = AddButton("quit", {0, -100});
    SDL_Joystick* pad = nullptr;
    // SDL device indices start at 0, so -1 marks that no virtual pad was attached.
    int device = -1;

    PadMenu() {
        // SDL withholds joystick events from a program without keyboard focus unless this hint is
        // set. It is set before the gamepads start, so it is already in place when SDL reads it.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        input.StartGamepads();
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        // If attaching fails, the pad stays null. The tests assert on it before they press
        // anything.
        if (device >= 0) pad = SDL_JoystickOpen(device);
    }
    ~PadMenu() {
        // The joystick is closed before its device is detached, and each step runs only if its
        // counterpart in the constructor succeeded.
        if (pad) SDL_JoystickClose(pad);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
    }
    void PadFrame() {
        // Pumping makes SDL turn the virtual pad's state into events. They are all handed to the
        // input system before Frame() runs, so that frame sees them.
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.HandleEvent(e);
        Frame();
    }
    // Press and release get a frame each. Set within one frame, the two could cancel out before
    // being seen; the release also readies the button for its next press.
    void PressPad(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad, b, 1);
        PadFrame();
        SDL_JoystickSetVirtualButton(pad, b, 0);
        PadFrame();
    }
};

TEST(GamepadMenu, DpadAndStickMoveTheSelectionAndAClicks) {
    PadMenu m;
    ASSERT_NE(m.pad, nullptr) << SDL_GetError();
    std::vector<std::string> clicked;
    m.options.onClick.AddListener([&] { clicked.push_back("options"); });
    m.quit.onClick.AddListener([&] { clicked.push_back("quit"); });
    // An idle frame passes on the events from attaching the pad before the first press.
    m.PadFrame();
    m.resume.Select();
    m.PressPad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(m.events->CurrentSelectedGameObject(), &m.options.GetGameObject());
    m.PressPad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(clicked, (std::vector<std::string>{"options"}));

    // The left stick pushed down, then back to rest.
    SDL_JoystickSetVirtualAxis(m.pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    // SDL's vertical axis is positive downwards, so full deflection moves from options to quit.
    // The frame at rest must not move the selection again.
    m.PadFrame();
    SDL_JoystickSetVirtualAxis(m.pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    m.PadFrame();
    EXPECT_EQ(m.events->CurrentSelectedGameObject(), &m.quit.GetGameObject());
    m.quit.interactable = false;
    m.PressPad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(clicked.size(), 1u); // a disabled button stays silent
}

// Records "Cancel" reaching the selected object.
struct CancelProbe : Component, CancelHandler {
    int cancels = 0;
    void OnCancel() override { ++cancels; }
};

TEST(GamepadMenu, BSendsCancelToTheSelection) {
    PadMenu m;
    ASSERT_NE(m.pad, nullptr) << SDL_GetError();
    auto& probe = m.options.GetGameObject().AddComponent<CancelProbe>();
    m.PadFrame();
    // The probe already sits on options, so a count of zero shows that cancel goes to the
    // selection and not to whichever object handles it.
    m.PressPad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(probe.cancels, 0); // nothing selected
    m.options.Select();
    m.PressPad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(probe.cancels, 1);
}

} // namespace
} // namespace db::test
