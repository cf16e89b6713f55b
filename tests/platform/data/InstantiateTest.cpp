// Instantiation: deep copies of templates and of scene objects, with references inside the
// copied tree remapped to the copy and references outside it left alone.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/data/DataComponents.h"
#include "platform/data/SceneLoader.h"

using namespace dbtest;

namespace {

// Holds one scene with an outside object and one template whose references point both into its own
// tree and out of it. The template is parsed anew for each test, while the log and the template
// store are shared and so are reset in SetUp.
class Instantiation : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDataTestComponents();
        db::Templates::Clear();
        EventLog::Shared().Clear();
        // These objects have to exist before an instance is made, because the template refers to
        // them. Its paths with a leading slash start at the scene's roots; those without one start
        // at the instance, whose name is Jelly.
        outside = &scene.CreateObject("World");
        scene.CreateObject("Target", outside);
        jelly = &db::Templates::Add("Jelly", db::Json::parse(R"({
            "tag": "Jelly",
            "components": [{"type": "Everything", "count": 3, "target": "Jelly/Bell/Glow",
                            "anchor": "/World/Target", "buddy": "Jelly/Bell",
                            "targets": ["Jelly", "/World"]}],
            "children": [{"name": "Bell", "components": [{"type": "Recorder", "label": "bell"}],
                          "children": [{"name": "Glow"}]}]
        })"));
    }
    void TearDown() override { db::Templates::Clear(); }

    db::Scene scene;
    db::GameObject* outside = nullptr;
    const db::Template* jelly = nullptr;
};

TEST_F(Instantiation, EachInstanceGetsItsOwnInsideReferences) {
    db::GameObject& a = db::Instantiate(scene, *jelly);
    db::GameObject& b = db::Instantiate(scene, *jelly);
    ASSERT_NE(&a, &b);
    auto* ea = a.GetComponent<Everything>();
    auto* eb = b.GetComponent<Everything>();
    EXPECT_EQ(ea->target.Get(), a.FindChild("Bell/Glow"));
    EXPECT_EQ(eb->target.Get(), b.FindChild("Bell/Glow"));
    EXPECT_EQ(eb->buddy.Get(), b.FindChild("Bell")->GetComponent<Recorder>());
    // The path Jelly names the root of the instance itself, so each copy's list must hold that
    // copy.
    EXPECT_EQ(eb->targets[0].Get(), &b);
    EXPECT_EQ(ea->anchor.Get(), &scene.Find("World/Target")->GetTransform()) << "outside stays outside";
    EXPECT_EQ(eb->anchor.Get(), ea->anchor.Get());
    EXPECT_EQ(eb->targets[1].Get(), outside);
    EXPECT_EQ(a.Tag(), "Jelly");
    // One Awake for each instance, and no frame has run: waking happens within Instantiate.
    EXPECT_EQ(EventLog::Shared().Count("bell:Awake"), 2);
}

TEST_F(Instantiation, PositionAndParentAreApplied) {
    db::GameObject& parent = scene.CreateObject("Pool");
    parent.GetTransform().SetLocalPosition(glm::vec3(10, 0, 0));
    // The position is a world position. With the parent at (10, 0, 0) the instance must still
    // stand at (1, 2, 0), not at (11, 2, 0).
    db::GameObject& j = db::Instantiate(*jelly, glm::vec3(1, 2, 0), &parent);
    EXPECT_EQ(j.Parent(), &parent);
    EXPECT_EQ(j.GetTransform().Position(), glm::vec3(1, 2, 0));
    db::GameObject& k = db::Instantiate(*jelly, glm::vec3(4, 5, 0));
    EXPECT_EQ(k.Parent(), nullptr);
    EXPECT_EQ(k.GetTransform().Position(), glm::vec3(4, 5, 0));
}

TEST_F(Instantiation, InstanceUnderAnInactiveParentStaysAsleep) {
    db::GameObject& pool = scene.CreateObject("Pool");
    pool.SetActive(false);
    db::GameObject& j = db::Instantiate(scene, *jelly, &pool);
    EXPECT_FALSE(j.ActiveInHierarchy());
    // Awake is put off rather than skipped: it runs once, when the pool is switched on below.
    EXPECT_EQ(EventLog::Shared().Count("bell:Awake"), 0);
    pool.SetActive(true);
    EXPECT_EQ(EventLog::Shared().Count("bell:Awake"), 1);
}

TEST_F(Instantiation, CopyOfASceneObjectRemapsInsideReferencesAndKeepsFieldValues) {
    db::GameObject& original = db::Instantiate(*jelly, glm::vec3(2, 3, 0));
    auto* eo = original.GetComponent<Everything>();
    // These values are set after the instance was made, so a copy taken from the template instead
    // of from the living object would fail the checks below.
    eo->count = 42;
    eo->title = "changed at run time";
    eo->mood = Mood::Angry;
    // The line runs from value 1 at time 0 to value 3 at time 2, so the copy must give 2 at time
    // 1.
    eo->curve = db::Curve::Linear(0, 1, 2, 3);
    eo->entries = {{7, "seven", Mood::Angry}};
    eo->tint = db::Color{0.1f, 0.2f, 0.3f, 0.4f};
    original.GetTransform().SetEulerAngles({0, 0, 30});
    // Switched off below the root, to show that the enabled and active states of inner parts are
    // copied too.
    original.FindChild("Bell")->GetComponent<Recorder>()->SetEnabled(false);
    original.FindChild("Bell/Glow")->SetActive(false);

    db::GameObject& copy = db::Instantiate(original);
    ASSERT_NE(&copy, &original);
    auto* ec = copy.GetComponent<Everything>();
    EXPECT_EQ(ec->count, 42);
    EXPECT_EQ(ec->title, "changed at run time");
    EXPECT_EQ(ec->mood, Mood::Angry);
    EXPECT_FLOAT_EQ(ec->curve.Evaluate(1), 2.0f);
    ASSERT_EQ(ec->entries.size(), 1u);
    EXPECT_EQ(ec->entries[0].name, "seven");
    EXPECT_EQ(ec->tint, eo->tint);
    EXPECT_EQ(ec->target.Get(), copy.FindChild("Bell/Glow"));
    // Without the remapping the copy would still point at the original's Glow.
    EXPECT_NE(ec->target.Get(), eo->target.Get());
    EXPECT_EQ(ec->buddy.Get(), copy.FindChild("Bell")->GetComponent<Recorder>());
    EXPECT_EQ(ec->targets[0].Get(), &copy);
    EXPECT_EQ(ec->anchor.Get(), eo->anchor.Get());
    EXPECT_EQ(ec->targets[1].Get(), outside);
    EXPECT_FALSE(copy.FindChild("Bell")->GetComponent<Recorder>()->Enabled());
    EXPECT_FALSE(copy.FindChild("Bell/Glow")->ActiveSelf());
    glm::vec3 p = copy.GetTransform().Position();
    EXPECT_NEAR(p.x, 2, 1e-5f);
    EXPECT_NEAR(p.y, 3, 1e-5f);
    EXPECT_NEAR(copy.GetTransform().EulerAngles().z, 30, 1e-3f);
}

TEST_F(Instantiation, CopyOfAChildStaysBesideItAndPointsIntoItself) {
    db::GameObject& holder = scene.CreateObject("Holder");
    db::GameObject& part = scene.CreateObject("Part", &holder);
    db::GameObject& tip = scene.CreateObject("Tip", &part);
    auto& e = part.AddComponent<Everything>();
    e.target = &tip;
    // The holder is an ancestor of the part but not within the copied tree, so this reference
    // counts as outside and must stay as it is.
    e.anchor = &holder.GetTransform();
    db::GameObject& copy = db::Instantiate(part);
    // No parent was given, so the copy goes under the original's parent, making two children
    // there.
    EXPECT_EQ(copy.Parent(), &holder);
    EXPECT_EQ(holder.GetTransform().ChildCount(), 2u);
    auto* ec = copy.GetComponent<Everything>();
    EXPECT_EQ(ec->target.Get(), copy.FindChild("Tip"));
    EXPECT_EQ(ec->anchor.Get(), &holder.GetTransform());
}

TEST_F(Instantiation, ReferenceToADestroyedObjectIsCopiedAsNone) {
    db::GameObject& holder = scene.CreateObject("Holder");
    db::GameObject& gone = scene.CreateObject("Gone");
    holder.AddComponent<Everything>().target = &gone;
    scene.Destroy(gone);
    // The frame lets the destruction finish before the copy is made.
    scene.Frame(0.02f);
    db::GameObject& copy = db::Instantiate(holder);
    // A dead reference copies as an empty one. This differs from a path in a data file that leads
    // nowhere, which is an error.
    EXPECT_FALSE(copy.GetComponent<Everything>()->target);
}

TEST_F(Instantiation, NonFiniteFloatsAreCopied) {
    db::GameObject& holder = scene.CreateObject("Holder");
    auto& e = holder.AddComponent<Everything>();
    // JSON numbers cannot express NaN or infinity, so copying by way of plain JSON text would lose
    // them. NaN is unequal even to itself, hence the isnan check.
    e.speed = NAN;
    db::GameObject& copy = db::Instantiate(holder);
    EXPECT_TRUE(std::isnan(copy.GetComponent<Everything>()->speed));
    e.speed = -INFINITY;
    db::GameObject& again = db::Instantiate(holder);
    EXPECT_EQ(again.GetComponent<Everything>()->speed, -INFINITY);
}

TEST_F(Instantiation, SerializedObjectLoadsBackIntoAnEqualTree) {
    db::GameObject& j = db::Instantiate(scene, *jelly);
    db::Json once = db::SerializeObject(j);
    db::GameObject& again = db::Instantiate(j);
    // The second text comes from a copy of the first object, so comparing the two checks fields,
    // children and references together, as far as serialising writes them.
    db::Json twice = db::SerializeObject(again);
    EXPECT_EQ(once, twice);
}

} // namespace
