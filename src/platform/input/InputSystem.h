#pragma once
// Player 0's input, polled once at the start of every frame: the keyboard and the pointer
// from the SDL events the app hands over, the gamepads, and a scripted source; the result
// is mapped through the bindings to named actions and kept for the Input facade until the
// next frame. Sources add up: a button is held when any source holds it, an axis takes the
// strongest of its sources. The last controller kind changes with keyboard keys and gamepad
// use (the pointer leaves it alone) and with scripted "controller" events. While the system
// lives it is the one that Input reads. Its bindings can be replaced while it runs, and it
// can listen for the next key, pad button or stick direction pressed (InputCapture.h).
#include <bitset>
#include <optional>

#include <SDL_events.h>
#include <glm/vec2.hpp>

#include "platform/input/Gamepads.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputCapture.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputState.h"

namespace db {

class InputRecorder;

class InputSystem {
public:
    explicit InputSystem(InputBindings bindings = InputBindings::BuiltIn());
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Opens the gamepads (windowed runs; headless runs take scripted input only).
    bool StartGamepads() { return gamepads.Start(); }
    const Gamepads& GetGamepads() const { return gamepads; }
    Gamepads& GetGamepads() { return gamepads; }
    void SetScript(InputScript script);
    // Adds one scripted event (the autopilot's way in); an event for a frame that has
    // already begun applies at the start of the next one.
    void Queue(ScriptEvent event);
    // Every frame's resulting input goes to the recorder too (nullptr stops).
    void SetRecorder(InputRecorder* recorder) { this->recorder = recorder; }
    // Window points to render pixels, for the pointer (high-DPI windows differ).
    void SetScreenMapping(glm::ivec2 windowPoints, glm::ivec2 pixels);

    // Keyboard, mouse, touch and gamepad events since the last frame.
    void HandleEvent(const SDL_Event& e);
    // Makes the input of frame `frame` (0 is the first): scripted events of that frame,
    // then the devices' state, then the actions.
    void BeginFrame(long frame);
    const InputState& State() const { return state; }
    const InputBindings& Bindings() const { return bindings; }
    // Takes effect from the next frame; actions new to the table are added.
    void SetBindings(InputBindings b);

    // Listens for the next input pressed from the next frame on; the frame that ends the
    // capture offers the input through TakeCaptured() and the input acts as nothing else
    // until it is released.
    void BeginCapture() { capture.Begin(gamepads); }
    void CancelCapture() { capture.Cancel(); }
    bool Capturing() const { return capture.Listening(); }
    std::optional<CapturedInput> TakeCaptured() { return capture.Take(); }

private:
    struct ScriptedAction {
        bool held = false;
        bool pressed = false; // this frame
        float value = 0.0f;
    };
    void ApplyScript(long frame);
    void MakeScriptedActions(const ScriptEvent& e);
    // The per-action tables follow the state's actions, as they are made, and the bindings.
    void FollowActions();
    void MapActions();
    glm::vec2 MousePixels(float x, float y) const;
    glm::vec2 FingerPixels(float x, float y) const;

    InputBindings bindings;
    InputState state;
    Gamepads gamepads;
    InputCapture capture;
    std::optional<InputScript> script;
    std::vector<ScriptedAction> scripted; // by the state's action index
    // Each action's binding (nullptr: none), by the state's action index: mapping looks every
    // action up each frame, and the bindings change only as a whole.
    std::vector<const ActionBinding*> actionBindings;
    InputRecorder* recorder = nullptr;
    long currentFrame = -1;

    std::bitset<SDL_NUM_SCANCODES> keysHeld, keysWentDown;
    bool keyboardActive = false;
    bool mouseHeld = false;
    std::vector<SDL_FingerID> fingers;
    bool devicePointerPressed = false;
    glm::vec2 devicePointer{0.0f};
    bool scriptPointerHeld = false, scriptPointerPressed = false;
    glm::vec2 scriptPointer{0.0f};
    bool scriptPointerUsed = false, devicePointerUsed = false;
    std::optional<ControllerKind> scriptedController;
    glm::vec2 pointScale{1.0f};
    glm::vec2 pixelSize{0.0f};
};

} // namespace db
