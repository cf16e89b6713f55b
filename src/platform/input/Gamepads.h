#pragma once
// The connected gamepads, through SDL's game-controller layer: its controller database
// (SDL's own, plus mappings given in SDL_GAMECONTROLLERCONFIG, which SDL reads from the
// environment when the layer starts) turns any known pad into the same named buttons and
// sticks. Pads plugged in or out while the game runs are opened and closed as SDL reports
// them. Player 0 owns every pad: a button counts as held when it is held on any pad.
#include <array>
#include <vector>

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

namespace db {

class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's game-controller layer and opens the pads already there; false (logged)
    // when SDL cannot start it, and the game goes on without pads.
    bool Start();
    void Stop();
    bool Started() const { return started; }
    size_t Count() const { return pads.size(); }

    // Hot-plug and button presses; the app hands every SDL event over.
    void HandleEvent(const SDL_Event& e);
    // Reads the open pads' buttons and sticks for the frame.
    void Poll();
    // Forgets the presses of the frame that ended.
    void EndFrame();

    bool Held(SDL_GameControllerButton b) const { return held[Index(b)]; }
    bool WentDown(SDL_GameControllerButton b) const { return wentDown[Index(b)]; }
    // -1..1 with a dead zone around the rest position; the strongest pad wins.
    float Stick(SDL_GameControllerAxis a) const;
    // Whether any open pad has rumble motors.
    bool CanRumble() const;
    // Runs every pad's motors at `strength` 0..1 for `seconds`; pads without motors stay still.
    void Rumble(float strength, float seconds);
    // A button went down or a stick left its dead zone this frame.
    bool Active() const { return active; }

    static constexpr float kDeadZone = 0.2f;

private:
    static size_t Index(SDL_GameControllerButton b) {
        return b >= 0 && b < SDL_CONTROLLER_BUTTON_MAX ? static_cast<size_t>(b) : 0;
    }
    void Open(int deviceIndex);
    void Close(SDL_JoystickID instance);

    std::vector<SDL_GameController*> pads;
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> held{}, wentDown{}, heldBefore{};
    std::array<float, SDL_CONTROLLER_AXIS_MAX> sticks{};
    bool active = false;
    bool started = false;
};

} // namespace db
