/*
 * Builds the table of action bindings in code, lays a JSON file's entries over it, changes it on
 * rebinding and writes it back. Each file entry goes through EntryReader, which turns SDL names
 * into enum values and throws DataError with the place of the fault. FromFile lets that error
 * through, while Load and LoadWithPlayerFile catch it and fall back to the next table. Actions are
 * identified by name, and Set keeps names unique by replacing an existing entry.
 */
#include "platform/input/InputBindings.h"

#include <filesystem>
#include <fstream>

#include <SDL_keyboard.h>
#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"

namespace db {

namespace {
// Leaves the negative lists empty and the stick invalid, so a built-in button has no stick
// direction.
ActionBinding Button(std::string name, std::vector<SDL_Scancode> keys, std::vector<SDL_GameControllerButton> buttons) {
    ActionBinding b;
    b.name = std::move(name);
    b.kind = ActionKind::Button;
    b.positiveKeys = std::move(keys);
    b.positiveButtons = std::move(buttons);
    return b;
}

ActionBinding Axis(std::string name, std::vector<SDL_Scancode> negative, std::vector<SDL_Scancode> positive,
                   SDL_GameControllerButton padNegative, SDL_GameControllerButton padPositive,
                   SDL_GameControllerAxis stick, bool invert) {
    ActionBinding b;
    b.name = std::move(name);
    b.kind = ActionKind::Axis;
    b.negativeKeys = std::move(negative);
    b.positiveKeys = std::move(positive);
    b.negativeButtons = {padNegative};
    b.positiveButtons = {padPositive};
    b.stick = stick;
    b.invertStick = invert;
    return b;
}

// Reads one action entry of the file; `pointer` names it for errors.
class EntryReader {
public:
    // Keeps references to the node and the file name, so both must outlive the reader; the pointer
    // text is stored by value because it is built for the call.
    EntryReader(const Json& node, const std::string& file, std::string pointer)
        : node(node), file(file), pointer(std::move(pointer)) {}

    // Starts from an empty binding, not from the built-in one of that name, so a control left out
    // of the entry is unbound rather than inherited. An entry for "Stroke" with only "type" and
    // "keys" loses its gamepad button.
    ActionBinding Read(const std::string& name) {
        if (!node.is_object()) Fail(pointer, "an object with \"type\" and its controls");
        ActionBinding b;
        b.name = name;
        // Read first, because the type decides which other keys the entry may have.
        std::string type = String("type", true);
        if (type == "button") {
            b.kind = ActionKind::Button;
            // Checked before the lists are read: an absent list is accepted as empty, so a
            // misspelt key would otherwise just leave its control unbound. "negativeKeys" in a
            // button entry is refused here.
            Allow({"type", "keys", "gamepadButtons", "gamepadStick", "invertGamepadStick"});
            b.positiveKeys = Keys("keys");
            b.positiveButtons = Buttons("gamepadButtons");
        } else if (type == "axis") {
            b.kind = ActionKind::Axis;
            Allow({"type", "negativeKeys", "positiveKeys", "negativeGamepadButtons", "positiveGamepadButtons",
                   "gamepadStick", "invertGamepadStick"});
            b.negativeKeys = Keys("negativeKeys");
            b.positiveKeys = Keys("positiveKeys");
            b.negativeButtons = Buttons("negativeGamepadButtons");
            b.positiveButtons = Buttons("positiveGamepadButtons");
        } else {
            Fail(pointer + "/type", "\"button\" or \"axis\"");
        }
        // An absent or empty name leaves the stick invalid, which means no stick.
        std::string stick = String("gamepadStick", false);
        if (!stick.empty()) {
            b.stick = SDL_GameControllerGetAxisFromString(stick.c_str());
            if (b.stick == SDL_CONTROLLER_AXIS_INVALID)
                Fail(pointer + "/gamepadStick",
                     "a gamepad axis name (leftx, lefty, rightx, righty, lefttrigger, righttrigger)");
        }
        if (node.contains("invertGamepadStick")) {
            if (!node["invertGamepadStick"].is_boolean()) Fail(pointer + "/invertGamepadStick", "true or false");
            b.invertStick = node["invertGamepadStick"].get<bool>();
        }
        return b;
    }

private:
    // Throws in every case, so the checks that call it need no return and the code after them can
    // rely on what was checked.
    [[noreturn]] void Fail(const std::string& where, const std::string& expected) const {
        throw DataError(file, where, "expected " + expected);
    }

    void Allow(std::initializer_list<const char*> keys) const {
        for (auto it = node.begin(); it != node.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known)
                throw DataError(file, pointer + "/" + PointerToken(it.key()), "unknown key \"" + it.key() + "\"");
        }
    }

    std::string String(const char* key, bool required) const {
        // Presence is tested before indexing, since a const node cannot supply a key it lacks.
        if (!node.contains(key)) {
            if (required) Fail(pointer + "/" + key, "a string");
            return {};
        }
        if (!node[key].is_string()) Fail(pointer + "/" + key, "a string");
        return node[key].get<std::string>();
    }

    // Turns a list of names into SDL values: `lookup` is SDL's function and `invalid` what it
    // returns for a name it doesn't know. An absent key gives an empty list, but one bad name
    // rejects the whole file. A bad second key of "Pause" is reported at /actions/Pause/keys/1.
    template <class T, class F> std::vector<T> Names(const char* key, F lookup, T invalid, const char* expected) const {
        std::vector<T> out;
        if (!node.contains(key)) return out;
        const Json& list = node[key];
        std::string at = pointer + "/" + key;
        if (!list.is_array()) Fail(at, "a list of names");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string here = fmt::format("{}/{}", at, i);
            if (!list[i].is_string()) Fail(here, expected);
            T value = lookup(list[i].get<std::string>().c_str());
            if (value == invalid) throw DataError(file, here, fmt::format("unknown name \"{}\": expected {}",
                                                                          list[i].get<std::string>(), expected));
            out.push_back(value);
        }
        return out;
    }

    std::vector<SDL_Scancode> Keys(const char* key) const {
        return Names<SDL_Scancode>(key, SDL_GetScancodeFromName, SDL_SCANCODE_UNKNOWN,
                                   "a key name such as \"Space\", \"Left\" or \"W\"");
    }

    std::vector<SDL_GameControllerButton> Buttons(const char* key) const {
        return Names<SDL_GameControllerButton>(key, SDL_GameControllerGetButtonFromString,
                                               SDL_CONTROLLER_BUTTON_INVALID,
                                               "a gamepad button name such as \"a\", \"b\", \"start\" or \"dpleft\"");
    }

    const Json& node;
    const std::string& file;
    std::string pointer;
};
} // namespace

// One control may drive several actions: Space is in both "Stroke" and "Submit", Escape in both
// "Pause" and "Cancel". Neither this table nor Rebind resolves such overlaps, so both actions
// follow the control.
InputBindings InputBindings::BuiltIn() {
    InputBindings b;
    // Gamepad buttons by position: "a" is the south button, "b" the east one.
    b.actions = {
        Axis("Horizontal", {SDL_SCANCODE_LEFT, SDL_SCANCODE_A}, {SDL_SCANCODE_RIGHT, SDL_SCANCODE_D},
             SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_AXIS_LEFTX, false),
        Axis("Vertical", {SDL_SCANCODE_DOWN, SDL_SCANCODE_S}, {SDL_SCANCODE_UP, SDL_SCANCODE_W},
             SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_AXIS_LEFTY, true),
        Button("Stroke", {SDL_SCANCODE_SPACE}, {SDL_CONTROLLER_BUTTON_A}),
        Button("Pause", {SDL_SCANCODE_ESCAPE}, {SDL_CONTROLLER_BUTTON_START}),
        Button("Submit", {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_SPACE}, {SDL_CONTROLLER_BUTTON_A}),
        Button("Cancel", {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE}, {SDL_CONTROLLER_BUTTON_B}),
    };
    return b;
}

InputBindings InputBindings::FromFile(const std::string& path) {
    Json root = ReadJsonFile(path);
    if (!root.is_object()) throw DataError(path, "", "expected an object with \"version\" and \"actions\"");
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "version" && it.key() != "actions")
            throw DataError(path, "/" + PointerToken(it.key()), "unknown key \"" + it.key() + "\"");
    // The type is tested before the value is fetched, so a version written as text gets this
    // message with its place in the file.
    if (!root.contains("version") || !root["version"].is_number_integer() || root["version"].get<int>() != 1)
        throw DataError(path, "/version", "expected version 1");
    // Starting from the built-in table lets a file name only the actions it changes; one with just
    // a version is valid.
    InputBindings bindings = BuiltIn();
    if (!root.contains("actions")) return bindings;
    const Json& actions = root["actions"];
    if (!actions.is_object()) throw DataError(path, "/actions", "expected an object of actions by name");
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        EntryReader reader(it.value(), path, "/actions/" + PointerToken(it.key()));
        // A name the built-in table lacks becomes a new action. An error in a later entry discards
        // this local table, so callers never get a half-applied file.
        bindings.Set(reader.Read(it.key()));
    }
    return bindings;
}

InputBindings InputBindings::Load(const std::string& path) {
    if (!std::filesystem::exists(path)) return BuiltIn();
    try {
        return FromFile(path);
    } catch (const DataError& e) {
        // One bad entry drops the file as a whole, including the entries that read well.
        Log::Error("{} (using the built-in controls)", e.what());
        return BuiltIn();
    }
}

// The tables are tried in turn: player file, `path`, built-in. They are not stacked: an action
// missing from the player file gets its built-in controls, even where `path` changes it.
InputBindings InputBindings::LoadWithPlayerFile(const std::string& path, const std::string& playerFile) {
    if (playerFile.empty() || !std::filesystem::exists(playerFile)) return Load(path);
    try {
        return FromFile(playerFile);
    } catch (const DataError& e) {
        Log::Error("{} (the file is kept; using the game's controls from {})", e.what(), path);
        return Load(path);
    }
}

// The result points into `actions` and may dangle once Set appends, so it is for immediate use.
ActionBinding* InputBindings::FindMutable(std::string_view name) {
    for (ActionBinding& a : actions)
        if (a.name == name) return &a;
    return nullptr;
}

// For a button action `positive` is ignored and the positive list is used. The chosen list is
// replaced, not extended: giving "Horizontal" a new negative key drops both Left and A, while
// Right and D stay.
bool InputBindings::Rebind(std::string_view action, bool positive, SDL_Scancode key) {
    ActionBinding* a = FindMutable(action);
    if (!a) return false;
    (positive || a->kind == ActionKind::Button ? a->positiveKeys : a->negativeKeys) = {key};
    return true;
}

bool InputBindings::Rebind(std::string_view action, bool positive, SDL_GameControllerButton button) {
    ActionBinding* a = FindMutable(action);
    if (!a) return false;
    (positive || a->kind == ActionKind::Button ? a->positiveButtons : a->negativeButtons) = {button};
    // A button's old stick direction would go on holding it, so it is removed. An axis keeps its
    // stick, because the stick serves both sides and only one is being rebound.
    if (a->kind == ActionKind::Button) {
        a->stick = SDL_CONTROLLER_AXIS_INVALID;
        a->invertStick = false;
    }
    return true;
}

bool InputBindings::Rebind(std::string_view action, bool positive, SDL_GameControllerAxis stick, bool stickPositive) {
    ActionBinding* a = FindMutable(action);
    // The invalid axis is refused, as storing it would unbind the stick and still report success.
    if (!a || stick == SDL_CONTROLLER_AXIS_INVALID) return false;
    a->stick = stick;
    if (a->kind == ActionKind::Button) {
        a->invertStick = !stickPositive;
        // Pad buttons go, so that on the gamepad only the stick direction holds the action; its
        // keys stay.
        a->positiveButtons.clear();
    } else {
        // Inverted when the pushed direction and the wanted side differ in sign. For the positive
        // side of "Vertical" the player pushes up, which SDL reports as negative, so stickPositive
        // is false, positive is true and the stick is inverted, as in the built-in table.
        a->invertStick = stickPositive != positive;
    }
    return true;
}

// Writes the complete table, not just what differs from the built-in one, so later changes to the
// built-in controls of these actions do not show through a saved file.
bool InputBindings::Save(const std::string& path, std::string& error) const {
    auto keys = [](const std::vector<SDL_Scancode>& list) {
        Json names = Json::array();
        for (SDL_Scancode k : list) names.push_back(SDL_GetScancodeName(k));
        return names;
    };
    auto buttons = [](const std::vector<SDL_GameControllerButton>& list) {
        Json names = Json::array();
        for (SDL_GameControllerButton b : list) names.push_back(SDL_GameControllerGetStringForButton(b));
        return names;
    };
    Json table = Json::object();
    for (const ActionBinding& a : actions) {
        Json entry = Json::object();
        if (a.kind == ActionKind::Button) {
            entry["type"] = "button";
            entry["keys"] = keys(a.positiveKeys);
            entry["gamepadButtons"] = buttons(a.positiveButtons);
            // SDL has no name for the invalid axis, so the key is left out, and the reader takes
            // its absence as no stick.
            if (a.stick != SDL_CONTROLLER_AXIS_INVALID) entry["gamepadStick"] = SDL_GameControllerGetStringForAxis(a.stick);
            if (a.invertStick) entry["invertGamepadStick"] = true;
        } else {
            entry["type"] = "axis";
            entry["negativeKeys"] = keys(a.negativeKeys);
            entry["positiveKeys"] = keys(a.positiveKeys);
            entry["negativeGamepadButtons"] = buttons(a.negativeButtons);
            entry["positiveGamepadButtons"] = buttons(a.positiveButtons);
            if (a.stick != SDL_CONTROLLER_AXIS_INVALID) entry["gamepadStick"] = SDL_GameControllerGetStringForAxis(a.stick);
            if (a.invertStick) entry["invertGamepadStick"] = true;
        }
        table[a.name] = std::move(entry);
    }
    const Json root = {{"version", 1}, {"actions", std::move(table)}};
    // Placed beside the target so that the rename stays within one file system. Until it succeeds,
    // the old file keeps its contents.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << root.dump(4) << '\n';
        // Flushed before the test, since a full disk may only show when buffered text is written
        // out. The enclosing block then closes the stream before the rename, which Windows can
        // refuse for an open file.
        out.flush();
        if (!out) {
            error = fmt::format("cannot write {}", temporary);
            return false;
        }
    }
    std::error_code ec;
    // The error_code form reports failure through the return value and `error` instead of
    // throwing.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = fmt::format("cannot replace {}: {}", path, ec.message());
        return false;
    }
    return true;
}

const ActionBinding* InputBindings::Find(std::string_view name) const {
    for (const ActionBinding& a : actions)
        if (a.name == name) return &a;
    return nullptr;
}

// Replaces the entry whole and in its old position, or appends a new name. Find and FindMutable
// stop at the first match, so a duplicate name would never be reached.
void InputBindings::Set(ActionBinding binding) {
    for (ActionBinding& a : actions)
        if (a.name == binding.name) {
            a = std::move(binding);
            return;
        }
    actions.push_back(std::move(binding));
}

} // namespace db
