/*
 * Keeps the actions in one list, found by a linear scan; FindOrAdd appends, so earlier places do
 * not shift.
 */
#include "platform/input/InputState.h"

namespace db {

const ActionState* InputState::Find(std::string_view name) const {
    for (const ActionState& a : actions)
        if (a.name == name) return &a;
    return nullptr;
}

const ActionState* InputState::FindAndKeep(std::string_view name, std::size_t& place) const {
    const ActionState* a = Find(name);
    // A name that is not found leaves place as it was.
    if (a) place = static_cast<std::size_t>(a - actions.data());
    return a;
}

ActionState* InputState::Find(std::string_view name) {
    for (ActionState& a : actions)
        if (a.name == name) return &a;
    return nullptr;
}

ActionState& InputState::FindOrAdd(std::string_view name) {
    if (ActionState* a = Find(name)) return *a;
    actions.push_back(ActionState{std::string(name)});
    // The reference holds only until the next action is added, as the list may then move.
    return actions.back();
}

void InputState::BeginFrame() {
    for (ActionState& a : actions) a.down = false;
    pointerPressed = false;
}

} // namespace db
