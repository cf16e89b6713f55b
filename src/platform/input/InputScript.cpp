/*
 * Turns JSON Lines text into a list of ScriptEvents sorted by frame. FromText splits the text and
 * hands each row that is not blank to ReadLine, which throws a DataError on the first fault, so a
 * script is read whole or not at all. Add puts later events into the sorted list and DropPlayed
 * trims its front; both must keep next, the reading position of ForFrame, in step with the list.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"

namespace db {

namespace {
using Json = nlohmann::json;

ScriptEvent ReadLine(const Json& j, const std::string& file, const std::string& where) {
    auto fail = [&](const std::string& what) -> void { throw DataError(file, where, what); };
    if (!j.is_object()) fail("expected an object such as {\"frame\":0,\"press\":\"Stroke\"}");
    ScriptEvent e;
    if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long>() < 0)
        fail("expected \"frame\": a frame number from 0");
    e.frame = j["frame"].get<long>();
    // Call it only after contains: operator[] on a const Json needs the key to exist.
    auto name = [&](const char* key) {
        if (!j[key].is_string() || j[key].get<std::string>().empty()) fail(fmt::format("expected \"{}\": an action name", key));
        return j[key].get<std::string>();
    };
    // Grows by the keys of the chosen kind. The first match decides the kind, so
    // {"frame":3,"press":"A","release":"A"} reads as a press and then fails on "release" in the
    // loop at the end.
    std::vector<std::string> allowed{"frame"};
    if (j.contains("press")) {
        e.kind = ScriptEvent::Kind::Press;
        e.action = name("press");
        allowed.push_back("press");
    } else if (j.contains("release")) {
        e.kind = ScriptEvent::Kind::Release;
        e.action = name("release");
        allowed.push_back("release");
    } else if (j.contains("axis")) {
        e.kind = ScriptEvent::Kind::Axis;
        e.action = name("axis");
        if (!j.contains("value") || !j["value"].is_number() || !std::isfinite(j["value"].get<double>()) ||
            std::fabs(j["value"].get<double>()) > 1.0)
            fail("expected \"value\": a number from -1 to 1");
        e.value = j["value"].get<float>();
        allowed.insert(allowed.end(), {"axis", "value"});
    } else if (j.contains("pointer")) {
        e.kind = ScriptEvent::Kind::Pointer;
        const Json& p = j["pointer"];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
            !std::isfinite(p[0].get<double>()) || !std::isfinite(p[1].get<double>()))
            fail("expected \"pointer\": [x, y] in screen pixels");
        e.pointer = {p[0].get<float>(), p[1].get<float>()};
        // Without this key e.down keeps its -1, which moves the pointer and leaves its button
        // alone.
        if (j.contains("down")) {
            if (!j["down"].is_boolean()) fail("expected \"down\": true or false");
            e.down = j["down"].get<bool>() ? 1 : 0;
        }
        allowed.insert(allowed.end(), {"pointer", "down"});
    } else if (j.contains("controller")) {
        e.kind = ScriptEvent::Kind::Controller;
        std::string kind = j["controller"].is_string() ? j["controller"].get<std::string>() : "";
        if (kind == "keyboard")
            e.controller = ControllerKind::Keyboard;
        else if (kind == "gamepad")
            e.controller = ControllerKind::Gamepad;
        else
            fail("expected \"controller\": \"keyboard\" or \"gamepad\"");
        allowed.push_back("controller");
    } else {
        fail("expected one of \"press\", \"release\", \"axis\", \"pointer\" or \"controller\"");
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            fail("unknown or conflicting key \"" + it.key() + "\"");
    return e;
}
} // namespace

InputScript InputScript::FromFile(const std::string& path) { return FromText(ReadTextFile(path), path); }

InputScript InputScript::FromText(std::string_view text, const std::string& file) {
    InputScript script;
    size_t start = 0;
    // Blank rows still raise the line number, so errors name the line as an editor counts it. Text
    // that ends in a newline gives one last empty row, which ends the loop.
    for (int line = 1; start <= text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view row = text.substr(start, end - start);
        start = end + 1;
        if (row.find_first_not_of(" \t\r") == std::string_view::npos) {
            if (end == text.size()) break;
            continue;
        }
        std::string where = fmt::format("line {}", line);
        // With exceptions turned off a bad row comes back discarded, so the error can name file
        // and line.
        Json j = Json::parse(row.begin(), row.end(), nullptr, false);
        if (j.is_discarded()) throw DataError(file, where, "not valid JSON");
        script.events.push_back(ReadLine(j, file, where));
        if (end == text.size()) break;
    }
    // Stable, so a press and a release in one frame keep the order of their lines.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

void InputScript::Add(const ScriptEvent& event) {
    // upper_bound lands behind the events of the same frame, so those play in the order they were
    // added.
    auto at = std::upper_bound(events.begin(), events.end(), event,
                               [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    // An event for a frame already played stays behind the reading position.
    if (static_cast<size_t>(at - events.begin()) < next) ++next;
    events.insert(at, event);
}

void InputScript::DropPlayed() {
    // With next at 1024 the first 1023 events go and the last played one moves to index 0, hence
    // next = 1. Needs next to be at least 1.
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(next - 1));
    next = 1;
}

} // namespace db
