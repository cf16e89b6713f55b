#include "platform/input/InputRecorder.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace db {

namespace {
const char* ControllerName(ControllerKind k) { return k == ControllerKind::Keyboard ? "keyboard" : "gamepad"; }

} // namespace

InputRecorder::InputRecorder(const std::string& p) : path(p), out(p, std::ios::binary | std::ios::trunc) {
    good = static_cast<bool>(out);
    if (!good) Log::Error("{}: cannot write the input recording", path);
}

InputRecorder::~InputRecorder() {
    out.flush();
    if (good && !out) Log::Error("{}: the input recording could not be written completely", path);
}

void InputRecorder::Line(const std::string& text) {
    if (!good) return;
    out << text << '\n';
    if (!out) {
        Log::Error("{}: cannot write the input recording", path);
        good = false;
    }
}

void InputRecorder::Record(long frame, const InputState& state) {
    // Keys in the order people write them: the frame first.
    using Json = nlohmann::ordered_json;
    // The replay starts from nothing held, the keyboard as last controller and the pointer
    // at the origin; each frame writes what differs from the frame before.
    if (state.lastController != lastController) {
        Line(Json{{"frame", frame}, {"controller", ControllerName(state.lastController)}}.dump());
        lastController = state.lastController;
    }
    const std::vector<ActionState>& actions = state.Actions();
    wasHeld.resize(actions.size(), false);
    oldValue.resize(actions.size(), 0.0f);
    for (size_t i = 0; i < actions.size(); ++i) {
        const ActionState& a = actions[i];
        if (a.axis) {
            if (a.value != oldValue[i]) Line(Json{{"frame", frame}, {"axis", a.name}, {"value", a.value}}.dump());
        } else {
            if (a.down) Line(Json{{"frame", frame}, {"press", a.name}}.dump());
            if ((a.down || wasHeld[i]) && !a.held) Line(Json{{"frame", frame}, {"release", a.name}}.dump());
        }
        wasHeld[i] = a.held;
        oldValue[i] = a.value;
    }
    if (state.pointerPressed || state.pointerHeld != pointerHeld || state.pointerPosition != pointerPosition) {
        Json p = {{"frame", frame}, {"pointer", {state.pointerPosition.x, state.pointerPosition.y}}};
        auto write = [&](bool down) {
            p["down"] = down;
            Line(p.dump());
        };
        if (state.pointerPressed) {
            // A replayed press needs the pointer up first; a tap within the frame ends up again.
            if (pointerHeld) write(false);
            write(true);
            if (!state.pointerHeld) write(false);
        } else if (state.pointerHeld != pointerHeld) {
            write(state.pointerHeld);
        } else {
            Line(p.dump());
        }
    }
    pointerHeld = state.pointerHeld;
    pointerPosition = state.pointerPosition;
}

} // namespace db
