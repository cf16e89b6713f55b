// Loading scene files: every field kind, references bound before the creation callbacks,
// template instances with overrides.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/core/TempFolder.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/DataError.h"
#include "platform/data/DataComponents.h"
#include "platform/data/SceneLoader.h"

using namespace dbtest;

namespace {

// Scene JSON is written to a temporary folder and loaded into a scene, and the objects, fields and
// logged callbacks that result are compared with the text. gtest builds a new fixture for each
// test, so the folder and scene start fresh, while the templates, the asset root and the event log
// are shared by the whole process and are reset in SetUp. Callback order is read from the log,
// which the components in the JSON write under their "label".
class SceneLoading : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before each test in the process, so registering the same components again has to be
        // harmless.
        RegisterDataTestComponents();
        db::Templates::Clear();
        // A template named in JSON is looked up under this root: "Spark" is found because the test
        // wrote templates/Spark.json in the same folder.
        db::AssetPaths::SetRoot(folder.Path());
        EventLog::Shared().Clear();
    }
    void TearDown() override { db::Templates::Clear(); }
    // Goes through a real file, so opening and parsing are tested along with the loading. A
    // DataError thrown here is not caught, and gtest reports it as a failure of the test.
    void Load(const std::string& json) { db::LoadScene(scene, folder.Write("scene.json", json)); }

    // Declared before the scene and so destroyed after it.
    TempFolder folder;
    db::Scene scene;
};

TEST_F(SceneLoading, ReadsEveryKindOfField) {
    // Written before the load, which has to find the prefab by its name.
    folder.Write("templates/Spark.json", R"({"components": []})");
    Load(R"({
      // comments are allowed in hand-edited data
      "objects": [
        {"name": "World", "children": [{"name": "Target", "tag": "Goal"}]},
        {"name": "Friend", "components": [{"type": "Recorder", "label": "friend"}]},
        {"name": "Holder", "position": [1, 2], "rotation": 90, "scale": 2, "components": [{
          "type": "Everything",
          "flag": true, "count": -7, "speed": 0.25, "title": "hello",
          "v2": [1, 2], "v3": [1, 2], "v4": [1, 2, 3, 4],
          "tint": "#ff000080",
          "curve": {"keys": [[0, 0, 1, 1], [2, 2]], "postWrap": "loop"},
          "mood": "Angry",
          "target": "World/Target", "anchor": "/World", "buddy": "Friend",
          "prefab": "Spark",
          "numbers": [3, 1, 4],
          "entries": [{"count": 2, "name": "a", "mood": 5}, {"name": "b"}],
          "targets": ["World", null, "/World/Target"],
          "single": {"count": 9}
        }]}
      ]})");
    db::GameObject* holder = scene.Find("Holder");
    ASSERT_NE(holder, nullptr);
    auto* e = holder->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, -7);
    EXPECT_FLOAT_EQ(e->speed, 0.25f);
    EXPECT_EQ(e->title, "hello");
    EXPECT_EQ(e->v2, glm::vec2(1, 2));
    // Two numbers are enough for a three-part vector; z stays 0.
    EXPECT_EQ(e->v3, glm::vec3(1, 2, 0));
    EXPECT_EQ(e->v4, glm::vec4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(e->tint.r, 1.0f);
    // The last hex pair is alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(e->tint.a, 128 / 255.0f, 1e-6f);
    ASSERT_EQ(e->curve.keys.size(), 2u);
    EXPECT_EQ(e->curve.postWrap, db::WrapMode::Loop);
    // The JSON sets postWrap alone, so preWrap shows that the two ends are independent and that
    // Clamp is the default.
    EXPECT_EQ(e->curve.preWrap, db::WrapMode::Clamp);
    EXPECT_FLOAT_EQ(e->curve.keys[0].outTangent, 1.0f);
    EXPECT_EQ(e->mood, Mood::Angry);
    EXPECT_EQ(e->target.Get(), scene.Find("World/Target"));
    // A leading slash is accepted in a path, and a field of component type gets that component of
    // the object named, here its Transform and below its Recorder.
    EXPECT_EQ(e->anchor.Get(), &scene.Find("World")->GetTransform());
    EXPECT_EQ(e->buddy.Get(), scene.Find("Friend")->GetComponent<Recorder>());
    ASSERT_NE(e->prefab.Get(), nullptr);
    EXPECT_EQ(e->prefab.Get()->Name(), "Spark");
    EXPECT_EQ(e->numbers, (std::vector<int>{3, 1, 4}));
    ASSERT_EQ(e->entries.size(), 2u);
    EXPECT_EQ(e->entries[0].count, 2);
    // The entry says 5 where the field above says "Angry": an enum is read by number or by name.
    EXPECT_EQ(e->entries[0].mood, Mood::Angry);
    EXPECT_EQ(e->entries[1].name, "b");
    EXPECT_EQ(e->entries[1].count, 0);
    // A null in a list keeps its place, so the target after it stays at index 2.
    ASSERT_EQ(e->targets.size(), 3u);
    EXPECT_EQ(e->targets[0].Get(), scene.Find("World"));
    EXPECT_EQ(e->targets[1].Get(), nullptr);
    EXPECT_EQ(e->targets[2].Get(), scene.Find("World/Target"));
    EXPECT_EQ(e->single.count, 9);

    const db::Transform& t = holder->GetTransform();
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 2, 0));
    EXPECT_NEAR(t.LocalEulerAngles().z, 90.0f, 1e-3f);
    // A single number scales all three axes.
    EXPECT_EQ(t.LocalScale(), glm::vec3(2));
    EXPECT_EQ(scene.FindWithTag("Goal"), scene.Find("World/Target"));
}

TEST_F(SceneLoading, AbsentFieldsKeepTheirDefaults) {
    Load(R"({"objects": [{"name": "A", "components": [{"type": "Everything", "count": 3}]}]})");
    auto* e = scene.Find("A")->GetComponent<Everything>();
    EXPECT_EQ(e->count, 3);
    EXPECT_FLOAT_EQ(e->speed, 2.5f);
    EXPECT_EQ(e->title, "untitled");
    EXPECT_FALSE(e->target);
}

TEST_F(SceneLoading, LenientScalarForms) {
    // JSON has no literal for infinity, hence the string. The null target must load without an
    // error, like a field left out.
    Load(R"({"objects": [{"name": "A", "components": [{"type": "Everything",
        "flag": 1, "count": 4.0, "speed": "Infinity", "mood": 0,
        "tint": [0.5, 0.5, 0.5], "curve": 3, "target": null}]}]})");
    auto* e = scene.Find("A")->GetComponent<Everything>();
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, 4);
    EXPECT_TRUE(std::isinf(e->speed));
    EXPECT_EQ(e->mood, Mood::Calm);
    // Three numbers give a colour without alpha, which becomes opaque.
    EXPECT_FLOAT_EQ(e->tint.a, 1.0f);
    // A bare number makes a constant curve, still 3 at time 10.
    EXPECT_FLOAT_EQ(e->curve.Evaluate(10), 3.0f);
}

// "first" watches an object listed after its own, so its reference can be bound only once the
// whole file has been turned into objects.
TEST_F(SceneLoading, CreationCallbacksRunOnceEverythingExistsAndIsBound) {
    Load(R"({"objects": [
        {"name": "First", "components": [{"type": "Watcher", "label": "first", "watched": "Last/Child"}],
         "children": [{"name": "Inner", "components": [{"type": "Watcher", "label": "inner", "watched": "/Last"}]}]},
        {"name": "Last", "children": [{"name": "Child", "components": [{"type": "Recorder", "label": "child"}]}]}
    ]})");
    EXPECT_EQ(EventLog::Shared().Count("first:bound"), 1);
    EXPECT_EQ(EventLog::Shared().Count("inner:bound"), 1);
    EXPECT_EQ(EventLog::Shared().Count("child:Awake"), 1);
    EXPECT_EQ(EventLog::Shared().Count("inner:OnEnable"), 1);
    EXPECT_TRUE(EventLog::Shared().WithSuffix(":Start").empty());
    // Log indexes count from 0, so with N lines logged by the load, the next line has index N.
    // Finding first:Start there proves that the frame logs nothing before it and that the first
    // object in the file starts first.
    size_t creation = EventLog::Shared().Lines().size();
    scene.Frame(0.02f);
    EXPECT_EQ(EventLog::Shared().WithSuffix(":Start").size(), 3u);
    EXPECT_EQ(EventLog::Shared().IndexOf("first:Start"), static_cast<int>(creation));
}

// An inactive object holds back even Awake, while a disabled component on an active object gets
// Awake but no OnEnable.
TEST_F(SceneLoading, InactiveAndDisabledAreHonoured) {
    Load(R"({"objects": [
        {"name": "Off", "active": false, "components": [{"type": "Recorder", "label": "off"}]},
        {"name": "On", "components": [{"type": "Recorder", "label": "disabled", "enabled": false}]}
    ]})");
    EXPECT_FALSE(scene.Find("Off")->ActiveSelf());
    EXPECT_FALSE(scene.Find("On")->GetComponent<Recorder>()->Enabled());
    EXPECT_EQ(EventLog::Shared().Count("off:Awake"), 0);
    EXPECT_EQ(EventLog::Shared().Count("disabled:Awake"), 1);
    EXPECT_EQ(EventLog::Shared().Count("disabled:OnEnable"), 0);
}

// The template's target path begins with its own root name, Frog. It must still lead to the
// instance's own Head when the instance is renamed Fred.
TEST_F(SceneLoading, TemplateInstanceTakesOverridesAndKeepsTheRest) {
    folder.Write("templates/Frog.json", R"({
        "tag": "Frog",
        "components": [{"type": "Everything", "count": 5, "title": "frog", "target": "Frog/Head"}],
        "children": [{"name": "Head", "position": [0, 1]}, {"name": "Legs"}]
    })");
    Load(R"({"objects": [
        {"template": "Frog", "name": "Fred", "position": [3, 0],
         "components": [{"type": "Everything", "count": 8}],
         "children": [{"name": "Head", "position": [0, 2]}, {"name": "Hat"}]},
        {"template": "Frog"}
    ]})");
    db::GameObject* fred = scene.Find("Fred");
    ASSERT_NE(fred, nullptr);
    EXPECT_EQ(fred->Tag(), "Frog");
    auto* e = fred->GetComponent<Everything>();
    EXPECT_EQ(e->count, 8);
    EXPECT_EQ(e->title, "frog");
    std::vector<Everything*> all;
    fred->GetComponents<Everything>(all);
    EXPECT_EQ(all.size(), 1u) << "an override changes the template's component, it adds none";
    // Children are matched by name: Head is changed in place, Legs is kept and Hat is added, which
    // makes 3 and not 4.
    EXPECT_EQ(fred->GetTransform().ChildCount(), 3u);
    EXPECT_EQ(fred->FindChild("Head")->GetTransform().LocalPosition(), glm::vec3(0, 2, 0));
    EXPECT_EQ(e->target.Get(), fred->FindChild("Head")) << "inside references point into this instance";

    // The second entry gives no name, so it keeps the template's. Its count of 5 shows that Fred's
    // override of 8 did not reach the template.
    db::GameObject* plain = scene.Find("Frog");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetComponent<Everything>()->count, 5);
    EXPECT_EQ(plain->GetComponent<Everything>()->target.Get(), plain->FindChild("Head"));
}

TEST_F(SceneLoading, MissingFileIsADataErrorNamingIt) {
    // Only the path is made, with no file behind it, so the fixture's Load, which writes one,
    // can't be used here.
    std::string file = folder.File("nope.json");
    try {
        db::LoadScene(scene, file);
        // Reached only if the load returns normally; an exception of another type passes the catch
        // below and fails the test too.
        FAIL() << "no error";
    } catch (const db::DataError& e) {
        EXPECT_EQ(e.File(), file);
        EXPECT_NE(std::string(e.what()).find("cannot open"), std::string::npos);
    }
}

} // namespace
