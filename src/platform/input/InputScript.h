#pragma once
// A scripted input source: timed events read from JSON Lines, one event per line, applied
// at the start of their frame (frame 0 is the first):
//   {"frame":N,"press":"Stroke"}            {"frame":N,"release":"Stroke"}
//   {"frame":N,"axis":"Horizontal","value":-1.0}
//   {"frame":N,"pointer":[x,y],"down":true}  (screen pixels, origin bottom left; "down"
//                                             false releases, absent only moves)
//   {"frame":N,"controller":"keyboard"}      (or "gamepad": the last active controller)
// Tests, replays of --record files and the autopilot drive the game through it. A line
// that does not read is a DataError naming the file and the line.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/InputState.h"

namespace db {

struct ScriptEvent {
    enum class Kind { Press, Release, Axis, Pointer, Controller };
    long frame = 0;
    Kind kind = Kind::Press;
    std::string action;
    float value = 0.0f;
    glm::vec2 pointer{0.0f};
    int down = -1; // pointer: 1 down, 0 up, -1 only moves
    ControllerKind controller = ControllerKind::Keyboard;
};

class InputScript {
public:
    InputScript() = default;
    static InputScript FromFile(const std::string& path);
    // `text` holds the lines; `file` names it in errors.
    static InputScript FromText(std::string_view text, const std::string& file);

    void Add(const ScriptEvent& event);
    // Events of the frame, in file order; frames must be asked for in rising order.
    template <class F> void ForFrame(long frame, F&& apply) {
        while (next < events.size() && events[next].frame < frame) ++next;
        while (next < events.size() && events[next].frame == frame) apply(events[next++]);
        if (next >= kPlayedKept) DropPlayed();
    }
    // Every event until play begins; later, the unplayed ones and a few played.
    const std::vector<ScriptEvent>& Events() const { return events; }
    // The frame after the last event, 0 for an empty script.
    long EndFrame() const { return events.empty() ? 0 : events.back().frame + 1; }

private:
    // Events queued live (the autopilot's, a few every second) would pile up over a long
    // run; played ones go in batches, all but the last, which EndFrame still reads.
    static constexpr size_t kPlayedKept = 1024;
    void DropPlayed();

    std::vector<ScriptEvent> events; // sorted by frame, file order within a frame
    size_t next = 0;
};

} // namespace db
