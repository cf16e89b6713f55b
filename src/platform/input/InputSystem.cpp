#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"

namespace db {

InputSystem::InputSystem() { Input::SetCurrent(this); }

InputSystem::~InputSystem() {
    if (Input::Current() == this) Input::SetCurrent(nullptr);
}

void InputSystem::BeginFrame() { state.BeginFrame(); }

} // namespace db
