// Listening for the next input pressed (any key, pad button or stick direction), the input
// that ends a capture acting as nothing else until released, and bindings replaced while
// the system runs driving GetButtonDown and GetAxis at once. SDL's virtual joysticks stand
// in for pads.
#include <cstdlib>
#include <functional>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace {

using db::CapturedInput;

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

// An input system with one virtual pad plugged in; events are pumped every frame.
class Capture : public ::testing::Test {
public:
    // The background-events variable is set before SDL's joystick code starts, since pad events
    // are otherwise dropped without a focused window. The closing Frame lets the system see the
    // pad being plugged in, so that tests begin with it open and at rest.
    void SetUp() override {
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        ASSERT_TRUE(input.StartGamepads());
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr);
        // A fresh virtual axis reads 0, which for a trigger is half way down, so the triggers must
        // be lowered before the first frame.
        ReleaseSticks();
        Frame();
    }
    // GoogleTest calls this even when an ASSERT in SetUp failed, so either step may not have
    // happened. The joystick is closed before its device is detached.
    void TearDown() override {
        if (pad) SDL_JoystickClose(pad);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
    }
    // Pad events come out of SDL's queue and are handled before the given key events. Changes made
    // to the virtual pad therefore take effect only at the next call of this method, together with
    // that call's keys.
    void Frame(std::initializer_list<SDL_Event> events = {}) {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.HandleEvent(e);
        for (const SDL_Event& k : events) input.HandleEvent(k);
        input.BeginFrame(frame++);
    }
    // A virtual pad's triggers rest at the bottom of the joystick range.
    void ReleaseSticks() {
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
            SDL_JoystickSetVirtualAxis(pad, a, a >= SDL_CONTROLLER_AXIS_TRIGGERLEFT ? -32768 : 0);
    }
    void Press(SDL_Scancode k) { Frame({KeyEvent(SDL_KEYDOWN, k)}); }
    void Release(SDL_Scancode k) { Frame({KeyEvent(SDL_KEYUP, k)}); }

    db::InputSystem input;
    int device = -1;
    SDL_Joystick* pad = nullptr;
    long frame = 0;
};

// One input to capture. The action gets the fixture as an argument because the lambdas capture
// nothing, and it must run a frame itself for the input to arrive.
struct CaptureCase {
    const char* what;
    std::function<void(Capture&)> press;
    // For a stick or trigger the flag tells the direction: true is the positive end of the axis.
    // SDL's y axes grow downwards, so stick up is false.
    CapturedInput expected;
};


TEST_F(Capture, ReportsTheKeyButtonOrStickDirectionPressed) {
    const CaptureCase cases[] = {
        {"key", [](Capture& c) { c.Frame({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_K)}); }, CapturedInput::Key(SDL_SCANCODE_K)},
        {"pad button", [](Capture& c) { SDL_JoystickSetVirtualButton(c.pad, SDL_CONTROLLER_BUTTON_Y, 1); c.Frame(); },
         CapturedInput::Button(SDL_CONTROLLER_BUTTON_Y)},
        {"stick up", [](Capture& c) { SDL_JoystickSetVirtualAxis(c.pad, SDL_CONTROLLER_AXIS_RIGHTY, -30000); c.Frame(); },
         CapturedInput::Stick(SDL_CONTROLLER_AXIS_RIGHTY, false)},
        {"stick right", [](Capture& c) { SDL_JoystickSetVirtualAxis(c.pad, SDL_CONTROLLER_AXIS_LEFTX, 30000); c.Frame(); },
         CapturedInput::Stick(SDL_CONTROLLER_AXIS_LEFTX, true)},
        {"trigger", [](Capture& c) { SDL_JoystickSetVirtualAxis(c.pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767); c.Frame(); },
         CapturedInput::Stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true)},
    };
    for (const CaptureCase& c : cases) {
        input.BeginCapture();
        EXPECT_TRUE(input.Capturing());
        // An idle frame while listening shows that the resting sticks and triggers are not taken
        // for a press.
        Frame();
        EXPECT_FALSE(input.TakeCaptured()) << c.what << ": nothing pressed yet";
        c.press(*this);
        // Taking the result hands it over once. The capture itself has already ended with the
        // press, so a second call gives nothing.
        const std::optional<CapturedInput> got = input.TakeCaptured();
        ASSERT_TRUE(got) << c.what;
        EXPECT_TRUE(*got == c.expected) << c.what;
        EXPECT_FALSE(input.Capturing()) << c.what;
        EXPECT_FALSE(input.TakeCaptured()) << c.what << ": offered once";
        // Let go of everything for the next case.
        input.HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_K));
        // Inputs still down when the next capture begins would not count as pressed, so each case
        // must leave everything released, with a frame to let that arrive.
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, 0);
        ReleaseSticks();
        Frame();
    }
}

TEST_F(Capture, InputsAlreadyDownWhenListeningStartsMustBePressedAfresh) {
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    // The stick and button set above reach the system in this call's frame, so all three inputs
    // are down before the capture starts.
    Press(SDL_SCANCODE_RETURN);
    input.BeginCapture();
    Frame();
    Frame();
    EXPECT_FALSE(input.TakeCaptured()) << "a held key, button or stick is not a new press";
    // Back at the centre the stick counts as released, which makes the next push a new press. It
    // needs a frame of its own, or the system could miss the centre position.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    Frame();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    Frame();
    const std::optional<CapturedInput> got = input.TakeCaptured();
    ASSERT_TRUE(got);
    // Return and the pad's button are still held here, and still do not count.
    EXPECT_TRUE(*got == CapturedInput::Stick(SDL_CONTROLLER_AXIS_LEFTX, false));
}

TEST_F(Capture, TheInputThatEndsACaptureActsAsNothingUntilReleased) {
    input.BeginCapture();
    Press(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(input.TakeCaptured());
    // Escape is bound to both Pause and Cancel, so both must stay silent in the frame that ended
    // the capture.
    EXPECT_FALSE(db::Input::GetButtonDown("Pause"));
    EXPECT_FALSE(db::Input::GetButtonDown("Cancel"));
    Frame();
    EXPECT_FALSE(db::Input::GetButton("Pause")) << "still held, still swallowed";
    // The release ends the swallowing; without it the next press would still belong to the
    // captured one.
    Release(SDL_SCANCODE_ESCAPE);
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(db::Input::GetButtonDown("Pause")) << "pressed again it pauses";

    input.BeginCapture();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000);
    Frame();
    ASSERT_TRUE(input.TakeCaptured());
    // The same rule holds for sticks: the axis reads 0 although the stick is pushed nearly all the
    // way, until it has been back at the centre.
    EXPECT_EQ(db::Input::GetAxis("Vertical"), 0.0f);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frame();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000);
    Frame();
    // Pushing the stick down gives a positive SDL value but a negative Vertical.
    EXPECT_LT(db::Input::GetAxis("Vertical"), -0.5f);
}

TEST_F(Capture, CancellingStopsListening) {
    input.BeginCapture();
    input.CancelCapture();
    // With the capture cancelled before the press, Space goes straight to its action and is not
    // swallowed.
    Press(SDL_SCANCODE_SPACE);
    EXPECT_FALSE(input.TakeCaptured());
    EXPECT_TRUE(db::Input::GetButtonDown("Stroke"));
}

TEST_F(Capture, ALiveRebindingDrivesTheActionsFromTheNextFrame) {
    // Edits a copy; the running system keeps its old bindings until SetBindings. The flag after
    // the action's name picks the side, true for positive, and for a stick the last flag gives the
    // direction of the axis.
    db::InputBindings b = input.Bindings();
    ASSERT_TRUE(b.Rebind("Stroke", true, SDL_SCANCODE_K));
    ASSERT_TRUE(b.Rebind("Horizontal", false, SDL_SCANCODE_J));
    ASSERT_TRUE(b.Rebind("Vertical", true, SDL_CONTROLLER_AXIS_RIGHTY, false)); // right stick up swims up
    input.SetBindings(b);

    Press(SDL_SCANCODE_SPACE);
    EXPECT_FALSE(db::Input::GetButtonDown("Stroke")) << "Space no longer strokes";
    EXPECT_TRUE(db::Input::GetButtonDown("Submit")) << "it still confirms";
    Release(SDL_SCANCODE_SPACE);
    Press(SDL_SCANCODE_K);
    EXPECT_TRUE(db::Input::GetButtonDown("Stroke"));
    Press(SDL_SCANCODE_J);
    EXPECT_EQ(db::Input::GetAxis("Horizontal"), -1.0f);
    Release(SDL_SCANCODE_J);
    Press(SDL_SCANCODE_LEFT);
    // Rebinding a side replaces its whole list of keys, so the built-in left arrow is gone from
    // Horizontal.
    EXPECT_EQ(db::Input::GetAxis("Horizontal"), 0.0f) << "J is the only key of the side";
    Release(SDL_SCANCODE_LEFT);

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, -32767);
    Frame();
    EXPECT_FLOAT_EQ(db::Input::GetAxis("Vertical"), 1.0f);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    Frame();
    EXPECT_FLOAT_EQ(db::Input::GetAxis("Vertical"), -1.0f) << "the other way is the other side";
    // The right stick is centred in the same frame in which the left one is pushed, so a reading
    // other than 0 could only come from the left.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767);
    Frame();
    EXPECT_EQ(db::Input::GetAxis("Vertical"), 0.0f) << "the left stick no longer swims";
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    Frame();
    // On an axis, a new stick replaces the old stick but leaves the pad buttons alone. For a
    // button action, the stick takes the place of the pad button.
    EXPECT_EQ(db::Input::GetAxis("Vertical"), 1.0f) << "the d-pad stays";
}

TEST_F(Capture, AButtonBoundToATriggerIsHeldPastHalfWay) {
    db::InputBindings b = input.Bindings();
    ASSERT_TRUE(b.Rebind("Stroke", true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true));
    input.SetBindings(b);
    EXPECT_TRUE(input.Bindings().Find("Stroke")->positiveButtons.empty()) << "the stick replaces the pad button";
    // SDL turns the trigger's range of -32768 to 32767 into 0 to 1: -20000 gives (32768 - 20000) /
    // 65535, about 0.19, below the half that counts as held. The 30000 used next gives about 0.96.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -20000);
    Frame();
    EXPECT_FALSE(db::Input::GetButton("Stroke")) << "a light touch";
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    Frame();
    EXPECT_TRUE(db::Input::GetButtonDown("Stroke"));
    Frame();
    EXPECT_TRUE(db::Input::GetButton("Stroke"));
    EXPECT_FALSE(db::Input::GetButtonDown("Stroke"));
    // The old button goes down in the same frame in which the trigger is let go, so Stroke would
    // stay held if that button were still bound.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    Frame();
    EXPECT_FALSE(db::Input::GetButton("Stroke")) << "the south button no longer strokes";
}

} // namespace
