/*
 * Merges device input and scripted input into one InputState per frame. HandleEvent collects what
 * SDL reports between frames; BeginFrame then applies the script, polls the pads, maps it all to
 * actions and clears what was collected. The vectors scripted and actionBindings run parallel to
 * the state's action list, index by index, so whatever adds an action must call FollowActions
 * before the next MapActions.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"

namespace db {

InputSystem::InputSystem(InputBindings b) {
    SetBindings(std::move(b));
    fingers.reserve(10);
    Input::SetCurrent(this);
}

void InputSystem::SetBindings(InputBindings b) {
    bindings = std::move(b);
    // Actions from earlier bindings stay in the state, so their indexes hold; those the new
    // bindings lack go on without a binding.
    for (const ActionBinding& a : bindings.Actions()) state.FindOrAdd(a.name).axis = a.kind == ActionKind::Axis;
    FollowActions();
}

// Resizing keeps the script's held flags and values, since new actions go at the end. The binding
// pointers come out of bindings, so they are looked up afresh after a change.
void InputSystem::FollowActions() {
    scripted.resize(state.Actions().size());
    actionBindings.clear();
    for (const ActionState& a : state.Actions()) actionBindings.push_back(bindings.Find(a.name));
}

InputSystem::~InputSystem() {
    // Another system may have become current since, and that one must stay registered.
    if (Input::Current() == this) Input::SetCurrent(nullptr);
}

void InputSystem::MakeScriptedActions(const ScriptEvent& e) {
    if (e.kind != ScriptEvent::Kind::Axis && e.kind != ScriptEvent::Kind::Press && e.kind != ScriptEvent::Kind::Release)
        return;
    ActionState& a = state.FindOrAdd(e.action);
    // For a bound action the binding decides whether it is an axis; the event decides only for an
    // unbound one.
    if (e.kind == ScriptEvent::Kind::Axis && !bindings.Find(e.action)) a.axis = true;
    if (scripted.size() != state.Actions().size()) FollowActions();
}

void InputSystem::SetScript(InputScript s) {
    // Actions the script names but the bindings do not are made now, not mid-game.
    for (const ScriptEvent& e : s.Events()) MakeScriptedActions(e);
    script = std::move(s);
}

void InputSystem::Queue(ScriptEvent event) {
    // ForFrame skips events of earlier frames, so a late one moves on: at frame 50, an event for
    // frame 10 plays in 51.
    if (event.frame <= currentFrame) event.frame = currentFrame + 1;
    MakeScriptedActions(event);
    if (!script) script.emplace();
    script->Add(event);
}

void InputSystem::SetScreenMapping(glm::ivec2 windowPoints, glm::ivec2 pixels) {
    // A window size of 0 gives a scale of 1 instead of a division by zero. With 800x600 points and
    // 1600x1200 pixels the scale is 2, and MousePixels turns (100, 50) into (200, 1100).
    pointScale = {windowPoints.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(windowPoints.x) : 1.0f,
                  windowPoints.y > 0 ? static_cast<float>(pixels.y) / static_cast<float>(windowPoints.y) : 1.0f};
    pixelSize = glm::vec2(pixels);
}

glm::vec2 InputSystem::MousePixels(float x, float y) const {
    // SDL counts from the top left in window points; the game from the bottom left in pixels.
    return {x * pointScale.x, pixelSize.y - y * pointScale.y};
}

glm::vec2 InputSystem::FingerPixels(float x, float y) const {
    // Fingers come as fractions of the window.
    return {x * pixelSize.x, (1.0f - y) * pixelSize.y};
}

void InputSystem::HandleEvent(const SDL_Event& e) {
    gamepads.HandleEvent(e);
    switch (e.type) {
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        keysHeld.set(e.key.keysym.scancode);
        // Kept apart from keysHeld so that a key tapped between two frames still counts: by
        // BeginFrame keysHeld is clear again, but this is not.
        keysWentDown.set(e.key.keysym.scancode);
        keyboardActive = true;
        capture.KeyDown(e.key.keysym.scancode);
        break;
    case SDL_KEYUP: keysHeld.reset(e.key.keysym.scancode); break;
    case SDL_MOUSEBUTTONDOWN:
        // Touches arrive as finger events; SDL's mouse copies of them are skipped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseHeld = true;
        devicePointerPressed = true;
        devicePointer = MousePixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        devicePointerUsed = true;
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseHeld = false;
        devicePointer = MousePixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        devicePointer = MousePixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        devicePointerUsed = true;
        break;
    case SDL_FINGERDOWN:
        // The pointer stays held until the last finger lifts, so each finger is tracked by its id.
        if (std::find(fingers.begin(), fingers.end(), e.tfinger.fingerId) == fingers.end())
            fingers.push_back(e.tfinger.fingerId);
        devicePointerPressed = true;
        devicePointer = FingerPixels(e.tfinger.x, e.tfinger.y);
        devicePointerUsed = true;
        break;
    case SDL_FINGERMOTION:
        devicePointer = FingerPixels(e.tfinger.x, e.tfinger.y);
        devicePointerUsed = true;
        break;
    case SDL_FINGERUP:
        fingers.erase(std::remove(fingers.begin(), fingers.end(), e.tfinger.fingerId), fingers.end());
        devicePointer = FingerPixels(e.tfinger.x, e.tfinger.y);
        devicePointerUsed = true;
        break;
    default: break;
    }
}

void InputSystem::BeginFrame(long frame) {
    currentFrame = frame;
    state.BeginFrame();
    for (ScriptedAction& s : scripted) s.pressed = false;
    scriptPointerPressed = false;
    ApplyScript(frame);
    gamepads.Poll();
    // After Poll, to see this frame's pads, and before MapActions, so the input that ends a
    // capture is already swallowed there. The other way round it would also trigger its own
    // action.
    capture.Update(keysHeld, gamepads);
    MapActions();

    // Pointer: the mouse's left button or any finger is button 0.
    bool deviceHeld = mouseHeld || !fingers.empty();
    state.pointerHeld = deviceHeld || scriptPointerHeld;
    state.pointerPressed = devicePointerPressed || scriptPointerPressed;
    // The device is written last and wins over the script; with neither used the position stays.
    if (scriptPointerUsed) state.pointerPosition = scriptPointer;
    if (devicePointerUsed) state.pointerPosition = devicePointer;

    // The last match wins: the keyboard over a gamepad, a gamepad over the script.
    if (scriptedController) state.lastController = *scriptedController;
    if (gamepads.Active()) state.lastController = ControllerKind::Gamepad;
    if (keyboardActive) state.lastController = ControllerKind::Keyboard;

    // Cleared only now that it has been mapped; keysHeld, mouseHeld and fingers last until their
    // release events.
    keysWentDown.reset();
    keyboardActive = false;
    devicePointerPressed = false;
    devicePointerUsed = false;
    scriptPointerUsed = false;
    scriptedController.reset();
    gamepads.EndFrame();
    if (recorder) recorder->Record(frame, state);
}

void InputSystem::ApplyScript(long frame) {
    if (!script) return;
    script->ForFrame(frame, [this](const ScriptEvent& e) {
        switch (e.kind) {
        case ScriptEvent::Kind::Press:
        case ScriptEvent::Kind::Release:
        case ScriptEvent::Kind::Axis: {
            const std::vector<ActionState>& actions = state.Actions();
            size_t i = 0;
            while (i < actions.size() && actions[i].name != e.action) ++i;
            ScriptedAction& s = scripted[i]; // SetScript made every named action
            if (e.kind == ScriptEvent::Kind::Press) {
                s.held = true;
                s.pressed = true;
            } else if (e.kind == ScriptEvent::Kind::Release) {
                s.held = false;
            } else {
                s.value = e.value;
            }
            break;
        }
        case ScriptEvent::Kind::Pointer:
            scriptPointer = e.pointer;
            scriptPointerUsed = true;
            // Reads the old held flag, so it must come before the next line changes it. A down
            // while already held only moves the pointer.
            if (e.down == 1 && !scriptPointerHeld) scriptPointerPressed = true;
            if (e.down >= 0) scriptPointerHeld = e.down == 1;
            break;
        case ScriptEvent::Kind::Controller: scriptedController = e.controller; break;
        }
    });
}

void InputSystem::MapActions() {
    auto anyKey = [this](const std::vector<SDL_Scancode>& keys, bool wentDown) {
        for (SDL_Scancode k : keys)
            if (!capture.Swallows(k) && (wentDown ? keysWentDown.test(k) : keysHeld.test(k))) return true;
        return false;
    };
    auto anyButton = [this](const std::vector<SDL_GameControllerButton>& buttons, bool wentDown) {
        for (SDL_GameControllerButton b : buttons)
            if (!capture.Swallows(b) && (wentDown ? gamepads.WentDown(b) : gamepads.Held(b))) return true;
        return false;
    };
    auto stick = [this](const ActionBinding& b) {
        if (capture.SwallowsStick(b.stick)) return 0.0f;
        return gamepads.Stick(b.stick) * (b.invertStick ? -1.0f : 1.0f);
    };
    std::vector<ActionState>& actions = state.MutableActions();
    for (size_t i = 0; i < actions.size(); ++i) {
        ActionState& a = actions[i];
        const ScriptedAction& s = scripted[i];
        const ActionBinding* b = actionBindings[i];
        bool wasHeld = a.held;
        if (a.axis) {
            // The value furthest from 0 wins, not the sum: keys 1 and stick -0.6 give 1. Opposite
            // keys cancel to 0, and then the stick decides with -0.6. On a tie the earlier source
            // stays.
            float value = s.value;
            if (b) {
                float keys = (anyKey(b->positiveKeys, false) ? 1.0f : 0.0f) - (anyKey(b->negativeKeys, false) ? 1.0f : 0.0f);
                float pad = (anyButton(b->positiveButtons, false) ? 1.0f : 0.0f) -
                            (anyButton(b->negativeButtons, false) ? 1.0f : 0.0f);
                for (float v : {keys, pad, stick(*b)})
                    if (std::fabs(v) > std::fabs(value)) value = v;
            }
            a.value = std::clamp(value, -1.0f, 1.0f);
            a.held = a.value != 0.0f;
            // Set on leaving rest; a jump from -1 to 1 between frames is no new press.
            a.down = a.held && !wasHeld;
        } else {
            bool held = s.held, down = s.pressed;
            if (b) {
                // A stick counts only towards the positive side, after invertStick: an inverted
                // one at -0.9 reads 0.9.
                held = held || anyKey(b->positiveKeys, false) || anyButton(b->positiveButtons, false) ||
                       stick(*b) >= InputBindings::kStickPress;
                down = down || anyKey(b->positiveKeys, true) || anyButton(b->positiveButtons, true);
            }
            a.held = held;
            // The second part catches what has no press event here, such as the stick. The first
            // also reports a key let go and pressed again between frames, where held shows no
            // change.
            a.down = down || (held && !wasHeld);
            a.value = held ? 1.0f : 0.0f;
        }
    }
}

} // namespace db
