#pragma once
// Writes the input that the game saw, frame by frame, in the scripted-input format, so a
// played session can be replayed headless with --input. Only changes are written: presses
// and releases (a press and release within one frame both land in that frame), axis
// values, pointer moves and button changes, and the last controller kind.
#include <fstream>
#include <string>
#include <vector>

#include "platform/input/InputState.h"

namespace db {

class InputRecorder {
public:
    // Opens (truncates) the file; Good() tells whether it could.
    explicit InputRecorder(const std::string& path);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool Good() const { return good; }
    const std::string& Path() const { return path; }
    // Writes what changed between the previous frame's state and this one's.
    void Record(long frame, const InputState& state);

private:
    void Line(const std::string& text);

    std::string path;
    std::ofstream out;
    bool good = false;
    // The previous frame's actions by index (the state's list only ever grows).
    std::vector<bool> wasHeld;
    std::vector<float> oldValue;
    bool pointerHeld = false;
    glm::vec2 pointerPosition{0.0f};
    ControllerKind lastController = ControllerKind::Keyboard;
};

} // namespace db
