#pragma once
// One frame's input as the game sees it: each action's held flag, whether it went down in
// this frame, its axis value, the pointer and the last controller kind. Sources (devices,
// scripts) write into it through the input system; readers only look.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace db {

enum class ControllerKind { Keyboard, Gamepad };

struct ActionState {
    std::string name;
    bool axis = false;
    bool held = false;  // axes: while not at rest
    bool down = false;  // went down this frame
    float value = 0.0f; // axes: -1..1; buttons: 1 while held
};

class InputState {
public:
    // The action by name, or nullptr; the list is short, so a scan beats a map here.
    const ActionState* Find(std::string_view name) const;
    ActionState* Find(std::string_view name);
    // The same, looking at `place` first and leaving there the place where it was found: code
    // that reads the same action every frame keeps the place and skips the scan. Actions are
    // only ever added to the list, so a place once found stays right.
    // Inline, as the kept place is nearly always right and the scan is the rare case.
    const ActionState* Find(std::string_view name, std::size_t& place) const {
        if (place < actions.size() && actions[place].name == name) return &actions[place];
        return FindAndKeep(name, place);
    }
    ActionState& FindOrAdd(std::string_view name);
    const std::vector<ActionState>& Actions() const { return actions; }
    std::vector<ActionState>& MutableActions() { return actions; }
    // Clears the "went down" flags for a new frame; held flags and values persist.
    void BeginFrame();

    ControllerKind lastController = ControllerKind::Keyboard;
    bool pointerHeld = false;
    bool pointerPressed = false;
    glm::vec2 pointerPosition{0.0f};

private:
    const ActionState* FindAndKeep(std::string_view name, std::size_t& place) const;

    std::vector<ActionState> actions;
};

} // namespace db
