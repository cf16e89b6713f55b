/*
 * Forwards static calls to the InputSystem last given to SetCurrent. The queries look an action up
 * by name in that system's state and answer false or 0 when there is no system or no such action,
 * so callers need no check of their own.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"

namespace db {

namespace {
// Not owned: it must be reset or replaced before the system it points to is destroyed.
InputSystem* current = nullptr;

const ActionState* Action(std::string_view name) {
    return current ? current->State().Find(name) : nullptr;
}

// Without a system `place` is left as it was.
const ActionState* Action(std::string_view name, std::size_t& place) {
    return current ? current->State().Find(name, place) : nullptr;
}
} // namespace

void Input::SetCurrent(InputSystem* system) { current = system; }
InputSystem* Input::Current() { return current; }

bool Input::GetButton(std::string_view action) {
    const ActionState* a = Action(action);
    return a && a->held;
}

bool Input::GetButtonDown(std::string_view action) {
    const ActionState* a = Action(action);
    return a && a->down;
}

float Input::GetAxis(std::string_view axis) {
    const ActionState* a = Action(axis);
    return a ? a->value : 0.0f;
}

bool Input::GetButtonDown(std::string_view action, std::size_t& place) {
    const ActionState* a = Action(action, place);
    return a && a->down;
}

float Input::GetAxis(std::string_view axis, std::size_t& place) {
    const ActionState* a = Action(axis, place);
    return a ? a->value : 0.0f;
}

bool Input::CanRumble() { return current && current->GetGamepads().CanRumble(); }

void Input::Rumble(float strength, float seconds) {
    if (current) current->GetGamepads().Rumble(strength, seconds);
}

// False also when no system is set, so it does not prove that a pad was used.
bool Input::LastControllerIsKeyboard() {
    return current && current->State().lastController == ControllerKind::Keyboard;
}

bool Input::PointerHeld() { return current && current->State().pointerHeld; }
bool Input::PointerPressed() { return current && current->State().pointerPressed; }
// The fallback 0,0 is a real screen position too; it cannot be told from a pointer in the corner.
glm::vec2 Input::PointerPosition() { return current ? current->State().pointerPosition : glm::vec2(0.0f); }

} // namespace db
