#pragma once
// A test component that writes every callback it receives into one shared event log as
// "label:Callback", and can run a hook from any callback. Frame-order tests read the log
// back; the hooks let a test act from inside a callback (create, destroy, enable...).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace dbtest {

class EventLog {
public:
    static EventLog& Shared() {
        static EventLog log;
        return log;
    }
    void Add(std::string line) { lines.push_back(std::move(line)); }
    void Clear() { lines.clear(); }
    const std::vector<std::string>& Lines() const { return lines; }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // Position of the first occurrence, or -1.
    int IndexOf(const std::string& line) const {
        auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }
    std::vector<std::string> WithSuffix(const std::string& suffix) const {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(l);
        return out;
    }

private:
    std::vector<std::string> lines;
};

class Recorder : public db::Component {
public:
    Recorder() = default;
    explicit Recorder(std::string l) : label(std::move(l)) {}

    std::string label;
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate;

    void Fields(db::FieldVisitor& v) override { db::Field(v, "label", label); }

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void OnDisable() override { Note("OnDisable", nullptr); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override { Note("FixedUpdate", onFixedUpdate); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDestroy() override { Note("OnDestroy", nullptr); }
    void ReceiveMessage(std::string_view message) override {
        EventLog::Shared().Add(label + ":" + std::string(message));
    }

private:
    void Note(const char* callback, const std::function<void(Recorder&)>& hook) {
        EventLog::Shared().Add(label + ":" + callback);
        if (hook) hook(*this);
    }
};

} // namespace dbtest
