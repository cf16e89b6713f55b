#pragma once
// Polls the player's input once at the start of every frame and keeps the result for the
// Input facade. While it lives it is the system that Input reads.
#include "platform/input/InputState.h"

namespace db {

class InputSystem {
public:
    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Starts a new frame of input.
    void BeginFrame();
    const InputState& State() const { return state; }
    InputState& MutableState() { return state; }

private:
    InputState state;
};

} // namespace db
