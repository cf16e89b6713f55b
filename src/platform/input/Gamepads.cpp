/*
 * Merges the open SDL controllers into one set of button and stick values. A press reaches
 * wentDown by two routes, the button event in HandleEvent and the comparison with heldBefore in
 * Poll; both only set the flag, so a press seen by both in a frame counts once. wentDown and
 * active gather until EndFrame clears them, so it must run after the frame's readers and before
 * the next frame's events.
 */
#include "platform/input/Gamepads.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/core/Log.h"

namespace db {

Gamepads::~Gamepads() { Stop(); }

bool Gamepads::Start() {
    if (started) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("no gamepads: {}", SDL_GetError());
        return false;
    }
    started = true;
    // SDL may report these same pads again as added events; Open skips a pad it already holds.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
    return true;
}

void Gamepads::Stop() {
    if (!started) return;
    // The handles belong to the subsystem, so they are closed before it is shut down.
    for (SDL_GameController* pad : pads) SDL_GameControllerClose(pad);
    pads.clear();
    held.fill(false);
    wentDown.fill(false);
    heldBefore.fill(false);
    sticks.fill(0.0f);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started = false;
}

void Gamepads::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // Device indices shift as pads come and go; the instance id stays with a pad while it is
    // connected, so duplicates are found by it.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* pad : pads)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning("cannot open gamepad {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(pad);
    Log::Info("gamepad connected: {}", name ? name : "(unnamed)");
    pads.push_back(pad);
}

void Gamepads::Close(SDL_JoystickID instance) {
    for (auto it = pads.begin(); it != pads.end(); ++it)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instance) {
            SDL_GameControllerClose(*it);
            pads.erase(it);
            return;
        }
}

void Gamepads::HandleEvent(const SDL_Event& e) {
    if (!started) return;
    switch (e.type) {
    // In `which`, SDL gives a device index for an added pad but an instance id for a removed one.
    case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
        // Counted here too, so that a press and release between two frames is not lost.
        if (e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
            wentDown[e.cbutton.button] = true;
            active = true;
        }
        break;
    default: break;
    }
}

void Gamepads::Poll() {
    held.fill(false);
    sticks.fill(0.0f);
    for (SDL_GameController* pad : pads) {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            held[b] = held[b] || SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b));
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
            // SDL's axis goes down to -32768, which lands just below -1 and is clamped.
            float raw = std::clamp(SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(a)) / 32767.0f,
                                   -1.0f, 1.0f);
            // What lies beyond the dead zone is stretched back to 0..1, so the value starts from 0
            // at its edge instead of jumping to 0.2: raw 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
            float magnitude = std::fabs(raw) <= kDeadZone ? 0.0f : (std::fabs(raw) - kDeadZone) / (1.0f - kDeadZone);
            float v = std::copysign(magnitude, raw);
            if (std::fabs(v) > std::fabs(sticks[a])) sticks[a] = v;
        }
    }
    for (size_t b = 0; b < held.size(); ++b) {
        // held merges the pads, so a second pad pressing a button already held makes no edge here;
        // its event still sets wentDown.
        if (held[b] && !heldBefore[b]) wentDown[b] = true;
        active = active || wentDown[b];
        heldBefore[b] = held[b];
    }
    // Triggers rest at 0 and count as sticks here; only the two sticks make a pad active.
    for (int a : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY})
        active = active || sticks[a] != 0.0f;
}

void Gamepads::EndFrame() {
    wentDown.fill(false);
    active = false;
}

float Gamepads::Stick(SDL_GameControllerAxis a) const {
    return a >= 0 && a < SDL_CONTROLLER_AXIS_MAX ? sticks[a] : 0.0f;
}

bool Gamepads::CanRumble() const {
    for (SDL_GameController* pad : pads)
        if (SDL_GameControllerHasRumble(pad)) return true;
    return false;
}

void Gamepads::Rumble(float strength, float seconds) {
    // Clamping comes before the cast, as a float outside the integer's range has no defined
    // conversion. Strength 0.5 gives 32767.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    const auto ms = static_cast<Uint32>(std::max(seconds, 0.0f) * 1000.0f);
    for (SDL_GameController* pad : pads) SDL_GameControllerRumble(pad, level, level, ms);
}

} // namespace db
