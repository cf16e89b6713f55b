// Gamepads through SDL's game-controller layer, with SDL's virtual joysticks standing in
// for real pads: buttons and sticks drive the actions, pads come and go while the game
// runs, and a mapping given in SDL_GAMECONTROLLERCONFIG is the one that counts.
#include <cstdlib>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace {

class Gamepad : public ::testing::Test {
protected:
    // With a window present SDL drops pad events unless told to keep them.
    Gamepad() { setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1); }

    void Frame(db::InputSystem& input) {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.HandleEvent(e);
        input.BeginFrame(frame++);
    }

    long frame = 0;
};

TEST_F(Gamepad, VirtualPadDrivesTheActionsAndComesAndGoes) {
    db::InputSystem input;
    ASSERT_TRUE(input.StartGamepads());
    size_t before = input.GetGamepads().Count();
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr);
    Frame(input);
    EXPECT_EQ(input.GetGamepads().Count(), before + 1) << "plugged in while running";
    EXPECT_TRUE(db::Input::LastControllerIsKeyboard());

    // SDL's virtual controller maps button i to controller button i and axis i to axis i.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    Frame(input);
    EXPECT_TRUE(db::Input::GetButtonDown("Stroke"));
    EXPECT_TRUE(db::Input::GetButtonDown("Submit"));
    EXPECT_FALSE(db::Input::GetButtonDown("Cancel"));
    EXPECT_FALSE(db::Input::LastControllerIsKeyboard());
    Frame(input);
    EXPECT_TRUE(db::Input::GetButton("Stroke"));
    EXPECT_FALSE(db::Input::GetButtonDown("Stroke"));

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    Frame(input);
    EXPECT_FALSE(db::Input::GetButton("Stroke"));
    EXPECT_TRUE(db::Input::GetButtonDown("Cancel"));
    EXPECT_TRUE(db::Input::GetButtonDown("Pause"));

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767); // stick pushed up
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 3000);   // inside the dead zone
    Frame(input);
    EXPECT_FLOAT_EQ(db::Input::GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(db::Input::GetAxis("Horizontal"), 0.0f);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -16384); // half way left
    Frame(input);
    float half = (16384.0f / 32767.0f - db::Gamepads::kDeadZone) / (1.0f - db::Gamepads::kDeadZone);
    EXPECT_NEAR(db::Input::GetAxis("Horizontal"), -half, 1e-4f);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    Frame(input);
    EXPECT_EQ(db::Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(db::Input::GetAxis("Vertical"), 0.0f);

    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
    Frame(input);
    EXPECT_EQ(input.GetGamepads().Count(), before) << "unplugged while running";
    EXPECT_FALSE(db::Input::GetButton("Cancel"));
    EXPECT_EQ(db::Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(Gamepad, MappingFromTheEnvironmentIsHonoured) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN; // a plain joystick: only a mapping makes it a pad
    desc.naxes = 2;
    desc.nbuttons = 4;
    desc.vendor_id = 0x1234;
    desc.product_id = 0x5678;
    desc.name = "Odd Pad";

    // Learn the device's GUID, as a player would from a mapping tool.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    std::string id = guid;
    id.replace(4, 4, "0000"); // mapping databases list GUIDs without the name checksum

    // The odd pad has its south button on 3, east on 2 and start on 0.
    std::string mapping = id + ",Odd Pad,a:b3,b:b2,start:b0,leftx:a0,lefty:a1,";
    setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
    {
        db::InputSystem input;
        ASSERT_TRUE(input.StartGamepads());
        device = SDL_JoystickAttachVirtualEx(&desc);
        SDL_Joystick* pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr);
        Frame(input);
        EXPECT_TRUE(SDL_IsGameController(device));
        ASSERT_GE(input.GetGamepads().Count(), 1u);

        SDL_JoystickSetVirtualButton(pad, 3, 1);
        Frame(input);
        EXPECT_TRUE(db::Input::GetButtonDown("Stroke"));
        EXPECT_FALSE(db::Input::GetButtonDown("Pause"));
        SDL_JoystickSetVirtualButton(pad, 0, 1);
        SDL_JoystickSetVirtualButton(pad, 2, 1);
        Frame(input);
        EXPECT_TRUE(db::Input::GetButtonDown("Pause"));
        EXPECT_TRUE(db::Input::GetButtonDown("Cancel"));

        SDL_JoystickClose(pad);
        SDL_JoystickDetachVirtual(device);
    }
    unsetenv("SDL_GAMECONTROLLERCONFIG");
}

} // namespace
