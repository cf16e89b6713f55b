/*
 * Supplies an enum, a nested record and components that tests fill from JSON, copy and serialise.
 * A test first calls the registration function, after which data can create the components by type
 * name, and a visitor passed to Fields reaches each member under its JSON key. The enum's entry
 * table links names in the data to values. Recorder and Watcher report through one shared
 * EventLog, so tests that read it clear it first.
 */
#pragma once
// Components with one field of every kind that data files can set, registered under the
// names the test files use.
#include <span>
#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Recorder.h"
#include "platform/data/Template.h"

namespace dbtest {

// The gap in the values leaves numbers such as 3 that belong to no entry, which a test uses as bad
// data.
enum class Mood { Calm = 0, Angry = 5 };

} // namespace dbtest

// This has to come before code that visits a Mood field, because a template cannot be specialised
// after it was instantiated for the type.
template <> struct db::EnumTraits<dbtest::Mood> {
    static std::span<const db::EnumEntry> Entries() {
        // Static, because the returned span only points at the array.
        static const db::EnumEntry entries[] = {{"Calm", 0}, {"Angry", 5}};
        return entries;
    }
};

namespace dbtest {

struct Entry {
    int count = 0;
    std::string name;
    Mood mood = Mood::Calm;
    void Fields(db::FieldVisitor& v) {
        db::Field(v, "count", count);
        db::Field(v, "name", name);
        db::Field(v, "mood", mood);
    }
};

class Everything : public db::Component {
public:
    bool flag = false;
    int count = 1;
    float speed = 2.5f;
    std::string title = "untitled";
    glm::vec2 v2{0};
    glm::vec3 v3{0};
    glm::vec4 v4{0};
    db::Color tint = db::Color::White();
    db::Curve curve;
    Mood mood = Mood::Calm;
    db::Ref<db::GameObject> target;
    db::Ref<db::Transform> anchor;
    db::Ref<Recorder> buddy;
    db::AssetRef<db::Template> prefab;
    std::vector<int> numbers;
    std::vector<Entry> entries;
    std::vector<db::Ref<db::GameObject>> targets;
    Entry single;

    void Fields(db::FieldVisitor& v) override {
        db::Field(v, "flag", flag);
        db::Field(v, "count", count);
        db::Field(v, "speed", speed);
        db::Field(v, "title", title);
        db::Field(v, "v2", v2);
        db::Field(v, "v3", v3);
        db::Field(v, "v4", v4);
        db::Field(v, "tint", tint);
        db::Field(v, "curve", curve);
        db::Field(v, "mood", mood);
        db::Field(v, "target", target);
        db::Field(v, "anchor", anchor);
        db::Field(v, "buddy", buddy);
        db::Field(v, "prefab", prefab);
        db::Field(v, "numbers", numbers);
        db::Field(v, "entries", entries);
        db::Field(v, "targets", targets);
        db::Field(v, "single", single);
    }
};

// Notes in the event log whether its reference was bound when Awake ran.
class Watcher : public Recorder {
public:
    db::Ref<db::GameObject> watched;
    void Fields(db::FieldVisitor& v) override {
        // The base fields go first so that data can still set the inherited label, which Awake
        // uses below.
        Recorder::Fields(v);
        db::Field(v, "watched", watched);
    }
    void Awake() override {
        Recorder::Awake();
        EventLog::Shared().Add(label + (watched ? ":bound" : ":unbound"));
    }
};

// Fixtures call this before each test, so the same names are registered repeatedly in one run.
inline void RegisterDataTestComponents() {
    db::ComponentRegistry::Register<Everything>("Everything");
    db::ComponentRegistry::Register<Recorder>("Recorder");
    db::ComponentRegistry::Register<Watcher>("Watcher");
    db::Templates::RegisterAssetKind();
}

} // namespace dbtest
