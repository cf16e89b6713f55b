#pragma once
// What game code reads of the player's input: player 0's named actions (buttons with
// "held" and "went down this frame", axes in -1..1), the kind of controller used last and
// the pointer (mouse button 0 or a touch). Everything is the state polled at the start of
// the current frame, so all code in a frame sees the same input. The calls read the input
// system that runs the game; with none running they report nothing held and zero axes.
#include <cstddef>
#include <string_view>

#include <glm/vec2.hpp>

namespace db {

class InputSystem;

class Input {
public:
    static bool GetButton(std::string_view action);
    // True only in the frame in which the action went down.
    static bool GetButtonDown(std::string_view action);
    // -1..1; 0 for an unknown name.
    static float GetAxis(std::string_view axis);
    // The same for code that reads an action every frame: `place` (0 at first) is kept by
    // the caller between calls and spares the lookup by name (InputState::Find).
    static bool GetButtonDown(std::string_view action, std::size_t& place);
    static float GetAxis(std::string_view axis, std::size_t& place);
    static bool LastControllerIsKeyboard();

    static bool PointerHeld();
    // Button 0 or a touch went down this frame.
    static bool PointerPressed();
    // Screen pixels, origin at the bottom left like the camera's screen space.
    static glm::vec2 PointerPosition();

    // The system the calls read; the input system sets itself while it lives. Sources that
    // drive the game from inside it (the autopilot) queue their events on it.
    // Whether a connected pad can rumble; false with none.
    static bool CanRumble();
    // Runs the pads' motors at `strength` 0..1 for `seconds`; nothing without a pad.
    static void Rumble(float strength, float seconds);

    static void SetCurrent(InputSystem* system);
    static InputSystem* Current();
};

} // namespace db
