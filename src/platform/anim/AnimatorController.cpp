/*
 * Turns animator JSON into validated controllers and keeps them in one process-wide library keyed
 * by name. A lookup goes to the library first and on a miss reads the matching file, whose text
 * passes through one reading routine that either returns a complete controller or throws a
 * DataError. Names in the JSON become indices while reading, so parameters and states have to be
 * in place before the transitions that refer to them. The per-state transition lists are derived
 * data, built last from the finished states and transitions.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Asset.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"

namespace db {

// Linear search returning the first match, or -1, which the reader uses both to reject unknown
// names and to detect duplicates.
int AnimatorController::StateIndex(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return int(i);
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view parameter) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return int(i);
    return -1;
}

// Rebuilds every list from scratch, so it can be called repeatedly. Each list keeps the order of
// `transitions`, with any-state entries (negative `from`) copied into all of them. With two states
// and `from` values -1, 0, 1, state 0 gets {0, 1} and state 1 gets {0, 2}.
void AnimatorController::IndexTransitions() {
    transitionsFrom.assign(states.size(), {});
    for (std::size_t s = 0; s < states.size(); ++s)
        for (std::size_t i = 0; i < transitions.size(); ++i)
            if (transitions[i].from < 0 || transitions[i].from == int(s)) transitionsFrom[s].push_back(int(i));
}

namespace {
std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>>& Library() {
    // Created on first call. The map holds pointers, so a controller's address stays the same as
    // others are added, and std::less<> lets a string_view be looked up without building a string.
    static std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> library;
    return library;
}

struct Reader {
    // A reference, so the string passed in must outlive the reader.
    const std::string& file;

    // Never returns, so code after a failed check can rely on the checked condition. `where` is
    // the path inside the JSON and `what` says what was expected there.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const { throw DataError(file, where, what); }

    // Returns a reference into `o`, valid only as long as that JSON value lives.
    const Json& Need(const Json& o, const char* key, const std::string& where) const {
        if (!o.is_object() || !o.contains(key)) Fail(where + "/" + key, "a value (it is missing)");
        return o[key];
    }
    std::string String(const Json& j, const std::string& where) const {
        if (!j.is_string()) Fail(where, "a string");
        return j.get<std::string>();
    }
    float Number(const Json& j, const std::string& where) const {
        if (!j.is_number()) Fail(where, "a number");
        return j.get<float>();
    }
    bool Bool(const Json& j, const std::string& where) const {
        if (!j.is_boolean()) Fail(where, "true or false");
        return j.get<bool>();
    }
    // Rejects misspelt keys that would otherwise be ignored silently. A state with "sped" fails at
    // /states/0/sped with "no such key (name, clip, speed)".
    void OnlyKeys(const Json& o, std::initializer_list<const char*> keys, const std::string& where) const {
        // No structured binding here: clang 14 (fuzzing, the web build) cannot capture one.
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string& key = it.key();
            if (std::find_if(keys.begin(), keys.end(), [&](const char* k) { return key == k; }) == keys.end()) {
                std::string list;
                for (const char* k : keys) list += std::string(list.empty() ? "" : ", ") + k;
                Fail(where + "/" + PointerToken(key), "no such key (" + list + ")");
            }
        }
    }
};

// Looks the parameter up in `c`, so the controller's parameters must already be read.
TransitionCondition ReadCondition(const Reader& r, const AnimatorController& c, const Json& j, const std::string& at) {
    if (!j.is_object()) r.Fail(at, "a condition {\"parameter\", \"mode\", \"threshold\"}");
    r.OnlyKeys(j, {"parameter", "mode", "threshold"}, at);
    TransitionCondition cond;
    std::string name = r.String(r.Need(j, "parameter", at), at + "/parameter");
    cond.parameter = c.ParameterIndex(name);
    if (cond.parameter < 0) r.Fail(at + "/parameter", "a declared parameter (no parameter \"" + name + "\")");
    ParameterType type = c.parameters[std::size_t(cond.parameter)].type;
    // The default suits bools and triggers only; a float condition that omits its mode is rejected
    // by the type check below.
    std::string mode = j.contains("mode") ? r.String(j["mode"], at + "/mode") : "if";
    if (mode == "if") cond.mode = ConditionMode::If;
    else if (mode == "ifNot") cond.mode = ConditionMode::IfNot;
    else if (mode == "greater") cond.mode = ConditionMode::Greater;
    else if (mode == "less") cond.mode = ConditionMode::Less;
    else r.Fail(at + "/mode", "one of \"if\", \"ifNot\", \"greater\", \"less\"");
    bool numeric = cond.mode == ConditionMode::Greater || cond.mode == ConditionMode::Less;
    // Float parameters must use greater or less, and the other types must not. For a bool with
    // "greater", numeric is true and the type test false, so they differ and reading fails.
    if (numeric != (type == ParameterType::Float))
        r.Fail(at + "/mode", numeric ? "\"if\" or \"ifNot\" for a bool or trigger" : "\"greater\" or \"less\" for a float");
    if (type == ParameterType::Trigger && cond.mode == ConditionMode::IfNot) r.Fail(at + "/mode", "\"if\" for a trigger");
    if (j.contains("threshold")) cond.threshold = r.Number(j["threshold"], at + "/threshold");
    return cond;
}

// Parameters come first, then states, then transitions, because each later part is checked against
// the names already stored in `c`.
AnimatorController Read(const std::string& name, const Json& root, const std::string& file) {
    Reader r{file};
    if (!root.is_object()) r.Fail("", "an animator object");
    r.OnlyKeys(root, {"parameters", "states", "defaultState", "transitions"}, "");
    AnimatorController c;
    c.name = name;
    if (root.contains("parameters")) {
        const Json& ps = root["parameters"];
        if (!ps.is_object()) r.Fail("/parameters", "an object of name: \"bool\" | \"trigger\" | \"float\" | {\"type\", \"default\"}");
        for (const auto& [pname, value] : ps.items()) {
            std::string at = "/parameters/" + PointerToken(pname);
            AnimatorParameter p;
            p.name = pname;
            // Accepts the short form, where the value is the type string itself, and the object
            // form, where the type sits under "type"; error paths follow whichever was used.
            const Json& typeJson = value.is_object() ? r.Need(value, "type", at) : value;
            std::string type = r.String(typeJson, value.is_object() ? at + "/type" : at);
            if (type == "bool") p.type = ParameterType::Bool;
            else if (type == "trigger") p.type = ParameterType::Trigger;
            else if (type == "float") p.type = ParameterType::Float;
            else r.Fail(value.is_object() ? at + "/type" : at, "\"bool\", \"trigger\" or \"float\"");
            if (value.is_object()) {
                r.OnlyKeys(value, {"type", "default"}, at);
                // Parameters of every type share one float field, so true is stored as 1 and false
                // as 0.
                if (value.contains("default"))
                    p.defaultValue = value["default"].is_boolean() ? (value["default"].get<bool>() ? 1.0f : 0.0f)
                                                                   : r.Number(value["default"], at + "/default");
            }
            c.parameters.push_back(p);
        }
    }
    const Json& states = r.Need(root, "states", "");
    // At least one state is required, which keeps the default index 0 valid when "defaultState" is
    // absent.
    if (!states.is_array() || states.empty()) r.Fail("/states", "a non-empty array of states");
    for (std::size_t i = 0; i < states.size(); ++i) {
        std::string at = "/states/" + std::to_string(i);
        const Json& s = states[i];
        if (!s.is_object()) r.Fail(at, "a state {\"name\", \"clip\", \"speed\"}");
        r.OnlyKeys(s, {"name", "clip", "speed"}, at);
        AnimatorState state;
        state.name = r.String(r.Need(s, "name", at), at + "/name");
        // Checked before the state is added, so it cannot match itself. A duplicate would be
        // unreachable by name, since lookups return the first match.
        if (c.StateIndex(state.name) >= 0) r.Fail(at + "/name", "a state name not used before");
        if (s.contains("clip")) {
            std::string clip = r.String(s["clip"], at + "/clip");
            state.clip = Clips::Find(clip);
            if (!state.clip) r.Fail(at + "/clip", "a clip (no clip \"" + clip + "\" in animators/clips or the art manifest)");
        }
        if (s.contains("speed")) state.speed = r.Number(s["speed"], at + "/speed");
        c.states.push_back(std::move(state));
    }
    if (root.contains("defaultState")) {
        std::string d = r.String(root["defaultState"], "/defaultState");
        c.defaultState = c.StateIndex(d);
        if (c.defaultState < 0) r.Fail("/defaultState", "one of the states (no state \"" + d + "\")");
    }
    if (root.contains("transitions")) {
        const Json& ts = root["transitions"];
        if (!ts.is_array()) r.Fail("/transitions", "an array of transitions");
        // Collected separately so that any-state transitions end up first, with file order kept
        // within each group. A file listing A to B, Any to C, B to A is stored as Any to C, A to
        // B, B to A, so stored indices can differ from file positions.
        std::vector<AnimatorTransition> any, fromState;
        for (std::size_t i = 0; i < ts.size(); ++i) {
            std::string at = "/transitions/" + std::to_string(i);
            const Json& t = ts[i];
            if (!t.is_object()) r.Fail(at, "a transition object");
            r.OnlyKeys(t, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"}, at);
            AnimatorTransition tr;
            std::string from = r.String(r.Need(t, "from", at), at + "/from");
            // "Any" leaves `from` at its initial -1, the marker for every state.
            if (from != "Any") {
                tr.from = c.StateIndex(from);
                if (tr.from < 0) r.Fail(at + "/from", "a state or \"Any\" (no state \"" + from + "\")");
            }
            std::string to = r.String(r.Need(t, "to", at), at + "/to");
            tr.to = c.StateIndex(to);
            if (tr.to < 0) r.Fail(at + "/to", "a state (no state \"" + to + "\")");
            if (t.contains("conditions")) {
                if (!t["conditions"].is_array()) r.Fail(at + "/conditions", "an array of conditions");
                for (std::size_t k = 0; k < t["conditions"].size(); ++k)
                    tr.conditions.push_back(ReadCondition(r, c, t["conditions"][k], at + "/conditions/" + std::to_string(k)));
            }
            if (t.contains("exitTime")) {
                // The key's presence sets the flag, so an explicit exit time of 0 still counts as
                // one.
                tr.hasExitTime = true;
                tr.exitTime = r.Number(t["exitTime"], at + "/exitTime");
            }
            // Negative durations are clamped, so -0.5 becomes 0.
            if (t.contains("duration")) tr.duration = std::max(0.0f, r.Number(t["duration"], at + "/duration"));
            if (t.contains("canTransitionToSelf")) tr.canTransitionToSelf = r.Bool(t["canTransitionToSelf"], at + "/canTransitionToSelf");
            // Without conditions or an exit time a transition would fire every frame.
            if (tr.conditions.empty() && !tr.hasExitTime) r.Fail(at, "conditions or an exitTime");
            (tr.from < 0 ? any : fromState).push_back(std::move(tr));
        }
        c.transitions = std::move(any);
        c.transitions.insert(c.transitions.end(), fromState.begin(), fromState.end());
    }
    // Has to follow the merge above, because the lists hold indices into the final transition
    // order.
    c.IndexTransitions();
    return c;
}
} // namespace

void AnimatorControllers::RegisterAssetKind() {
    Assets::RegisterKind(AnimatorController::kAssetKind,
                         [](std::string_view name) -> void* { return const_cast<AnimatorController*>(Find(name)); });
}

// A file that fails to read throws before anything is stored, and a missing file is not
// remembered, so a later call tries again in both cases.
const AnimatorController* AnimatorControllers::Find(std::string_view name) {
    auto& lib = Library();
    if (auto it = lib.find(name); it != lib.end()) return it->second.get();
    // Checked before the name becomes part of a path. Controllers already in the library are
    // returned above without this test.
    if (!AssetPaths::IsPlainName(name))
        return nullptr;
    std::string key(name);
    std::string file = AssetPaths::Resolve("animators/" + key + ".json");
    if (!std::filesystem::exists(file)) return nullptr;
    auto c = std::make_unique<AnimatorController>(Read(key, ReadJsonFile(file), file));
    return lib.emplace(key, std::move(c)).first->second.get();
}

// Leaves the library untouched; the caller owns the result.
AnimatorController AnimatorControllers::Parse(const std::string& name, const std::string& jsonText, const std::string& file) {
    return Read(name, ParseJson(jsonText, file), file);
}

// Rebuilds the lists itself, so a controller assembled in code need not be indexed beforehand.
const AnimatorController& AnimatorControllers::Add(AnimatorController controller) {
    controller.IndexTransitions();
    auto& slot = Library()[controller.name];
    // An existing controller is overwritten in place, so pointers handed out earlier for that name
    // stay valid and see the new contents. References into its old states or transitions do not
    // survive.
    if (slot)
        *slot = std::move(controller);
    else
        slot = std::make_unique<AnimatorController>(std::move(controller));
    return *slot;
}

} // namespace db
