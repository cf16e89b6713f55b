/*
 * Waits for one key, button or stick push and hands it out as a CapturedInput. KeyDown notes a key
 * between frames; Update, run once a frame, picks the winner and passes it to Finish, which stores
 * it twice. The result copy goes out through Take, while the swallowed copy stays until a later
 * Update sees that input released, even if the result was taken long before.
 */
#include "platform/input/InputCapture.h"

#include <cmath>

#include "platform/input/Gamepads.h"

namespace db {

CapturedInput CapturedInput::Key(SDL_Scancode k) {
    CapturedInput c;
    c.kind = Kind::Key;
    c.key = k;
    return c;
}

CapturedInput CapturedInput::Button(SDL_GameControllerButton b) {
    CapturedInput c;
    c.kind = Kind::GamepadButton;
    c.button = b;
    return c;
}

CapturedInput CapturedInput::Stick(SDL_GameControllerAxis a, bool positive) {
    CapturedInput c;
    c.kind = Kind::GamepadStick;
    c.stick = a;
    c.positive = positive;
    return c;
}

void InputCapture::Begin(const Gamepads& pads) {
    listening = true;
    keyThisFrame = SDL_SCANCODE_UNKNOWN;
    result.reset();
    // A stick already at or past the threshold starts unarmed: one held at 0.8 is ignored until
    // Update reads it below 0.5, and a later 0.6 then ends the capture.
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        armed[a] = std::fabs(pads.Stick(static_cast<SDL_GameControllerAxis>(a))) < kStickThreshold;
}

void InputCapture::KeyDown(SDL_Scancode key) {
    if (listening && keyThisFrame == SDL_SCANCODE_UNKNOWN) keyThisFrame = key;
}

void InputCapture::Update(const std::bitset<SDL_NUM_SCANCODES>& keysHeld, const Gamepads& pads) {
    // Comes before the listening test, as the release usually follows after the capture has ended.
    // A stick must read exactly 0 to count as let go, not just drop below the threshold.
    if (swallowed) {
        const CapturedInput& s = *swallowed;
        const bool released = s.kind == CapturedInput::Kind::Key             ? !keysHeld.test(s.key)
                              : s.kind == CapturedInput::Kind::GamepadButton ? !pads.Held(s.button)
                                                                             : pads.Stick(s.stick) == 0.0f;
        if (released) swallowed.reset();
    }
    if (!listening) return;
    const SDL_Scancode key = keyThisFrame;
    keyThisFrame = SDL_SCANCODE_UNKNOWN;
    if (key != SDL_SCANCODE_UNKNOWN) return Finish(CapturedInput::Key(key));
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (pads.WentDown(static_cast<SDL_GameControllerButton>(b)))
            return Finish(CapturedInput::Button(static_cast<SDL_GameControllerButton>(b)));
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        const float v = pads.Stick(static_cast<SDL_GameControllerAxis>(a));
        if (std::fabs(v) < kStickThreshold) armed[a] = true;
        else if (armed[a]) return Finish(CapturedInput::Stick(static_cast<SDL_GameControllerAxis>(a), v > 0.0f));
    }
}

void InputCapture::Finish(const CapturedInput& input) {
    listening = false;
    result = input;
    swallowed = input;
}

std::optional<CapturedInput> InputCapture::Take() {
    std::optional<CapturedInput> r = result;
    result.reset();
    return r;
}

} // namespace db
