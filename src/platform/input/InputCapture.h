#pragma once
// Listens for the next thing the player presses: any keyboard key, any gamepad button, or
// any stick or trigger pushed past half way (a stick already pushed when listening starts
// must come back first). Menus use it to learn a new control. The input that ends a capture
// is swallowed until it is let go, so it does not also act as whatever it was bound to
// (Escape does not also pause, Enter does not press the button again).
#include <array>
#include <bitset>
#include <optional>

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

namespace db {

class Gamepads;

struct CapturedInput {
    enum class Kind { Key, GamepadButton, GamepadStick };
    Kind kind = Kind::Key;
    SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
    SDL_GameControllerButton button = SDL_CONTROLLER_BUTTON_INVALID;
    SDL_GameControllerAxis stick = SDL_CONTROLLER_AXIS_INVALID;
    bool positive = true; // sticks: pushed towards +1 (right, down, trigger pulled)

    static CapturedInput Key(SDL_Scancode k);
    static CapturedInput Button(SDL_GameControllerButton b);
    static CapturedInput Stick(SDL_GameControllerAxis a, bool positive);
    bool operator==(const CapturedInput& o) const = default;
};

class InputCapture {
public:
    // How far a stick or trigger must go (after the dead zone) to count as pressed.
    static constexpr float kStickThreshold = 0.5f;

    // Listens from the next frame on.
    void Begin(const Gamepads& pads);
    void Cancel() { listening = false; }
    bool Listening() const { return listening; }

    // A key went down (events between frames); the first one of a frame wins.
    void KeyDown(SDL_Scancode key);
    // Once a frame, after the pads are read: lets go of a swallowed input that was released
    // and ends the capture with the frame's key, else a button, else a stick.
    void Update(const std::bitset<SDL_NUM_SCANCODES>& keysHeld, const Gamepads& pads);
    // The captured input, once.
    std::optional<CapturedInput> Take();

    // Inline: mapping asks for every key, button and stick of every action each frame.
    bool Swallows(SDL_Scancode key) const {
        return swallowed && swallowed->kind == CapturedInput::Kind::Key && swallowed->key == key;
    }
    bool Swallows(SDL_GameControllerButton button) const {
        return swallowed && swallowed->kind == CapturedInput::Kind::GamepadButton && swallowed->button == button;
    }
    bool SwallowsStick(SDL_GameControllerAxis stick) const {
        return swallowed && swallowed->kind == CapturedInput::Kind::GamepadStick && swallowed->stick == stick;
    }

private:
    void Finish(const CapturedInput& input);

    bool listening = false;
    SDL_Scancode keyThisFrame = SDL_SCANCODE_UNKNOWN;
    std::array<bool, SDL_CONTROLLER_AXIS_MAX> armed{};
    std::optional<CapturedInput> result;
    std::optional<CapturedInput> swallowed;
};

} // namespace db
