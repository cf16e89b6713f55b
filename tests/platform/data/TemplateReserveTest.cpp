// Reserved instances: made asleep (no callbacks), woken one at a time into an inactive
// object at the root, taken in the order they were made, and a fresh instance once the
// reserve is used up; a destroyed reserved instance is passed over.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/data/DataComponents.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateReserve.h"

using namespace dbtest;

namespace {

// A small template, a fish with a fin child, is put in reserve, and the tests follow its instances
// from Fill through WakeOne to Take. Both objects carry a Recorder, so the counts of logged
// callbacks tell whether an instance is asleep, woken or in play. The scene's object count tells
// whether Take used the reserve or made something new.
class Reserve : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDataTestComponents();
        db::Templates::Clear();
        EventLog::Shared().Clear();
        // Only the address is kept, so tmpl may be used until the templates are cleared in
        // TearDown and not after.
        tmpl = &db::Templates::Add("Fish", db::Json::parse(R"({
            "position": [1, 2, 0],
            "components": [{"type": "Recorder", "label": "fish"}],
            "children": [{"name": "Fin", "components": [{"type": "Recorder", "label": "fin"}]}]
        })"));
    }
    void TearDown() override { db::Templates::Clear(); }
    static int Count(const std::string& line) { return EventLog::Shared().Count(line); }

    db::Scene scene;
    const db::Template* tmpl = nullptr;
    // Declared after the scene, so it is destroyed first, while the scene still exists.
    db::TemplateReserve reserve;
};

TEST_F(Reserve, SleepsUntilWokenThenWaitsInactiveAtTheRoot) {
    reserve.Fill(scene, *tmpl, 2);
    EXPECT_EQ(reserve.Size(), 2u);
    EXPECT_TRUE(EventLog::Shared().Lines().empty()) << "no callback while asleep";
    ASSERT_TRUE(reserve.WakeOne(scene));
    EXPECT_EQ(Count("fish:Awake"), 1);
    EXPECT_EQ(Count("fin:Awake"), 1);
    EXPECT_EQ(Count("fish:OnEnable"), 1);
    // Waking runs Awake and OnEnable, then switches the instance off again. Taking it therefore
    // brings OnEnable to 2 while Awake stays at 1.
    EXPECT_EQ(Count("fish:OnDisable"), 1);
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(Count("fish:Start"), 0) << "an inactive instance does not start";
    EXPECT_EQ(reserve.Size(), 2u) << "woken ones still wait";

    db::GameObject& first = reserve.Take(scene, *tmpl);
    EXPECT_EQ(first.Parent(), nullptr);
    EXPECT_TRUE(first.ActiveInHierarchy());
    // The template's own position holds in world space, so leaving the reserve must not shift the
    // instance.
    EXPECT_EQ(first.GetTransform().Position(), glm::vec3(1, 2, 0));
    EXPECT_EQ(Count("fish:Awake"), 1) << "woken once only";
    EXPECT_EQ(Count("fish:OnEnable"), 2);
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(Count("fish:Start"), 1);

    db::GameObject& second = reserve.Take(scene, *tmpl); // still asleep: wakes now
    EXPECT_NE(&second, &first);
    EXPECT_TRUE(second.ActiveInHierarchy());
    EXPECT_EQ(second.Parent(), nullptr);
    EXPECT_EQ(Count("fish:Awake"), 2);
    EXPECT_EQ(reserve.Size(), 0u);
    EXPECT_FALSE(reserve.WakeOne(scene));
}

TEST_F(Reserve, AnEmptyReserveMakesFreshInstancesAndSkipsDestroyedOnes) {
    reserve.Fill(scene, *tmpl, 2);
    // Whatever holds the reserve may go with the scene's objects; a lost one is passed over.
    db::GameObject* firstReserved = nullptr;
    // The fixture's scene starts empty, so a root with children here can only come from the
    // reserve, and its first child is a reserved instance.
    for (db::GameObject* root : scene.Roots())
        if (!root->GetTransform().Children().empty()) firstReserved = &root->GetTransform().Children()[0]->Owner();
    ASSERT_NE(firstReserved, nullptr);
    scene.Destroy(*firstReserved);
    // The frame lets the destruction take effect before the objects are counted.
    scene.Frame(1.0f / 60.0f);
    const size_t objects = scene.ObjectCount();
    db::GameObject& a = reserve.Take(scene, *tmpl);
    EXPECT_TRUE(a.ActiveInHierarchy());
    EXPECT_EQ(scene.ObjectCount(), objects) << "the one left in reserve, not a new one";
    db::GameObject& b = reserve.Take(scene, *tmpl);
    EXPECT_NE(&a, &b);
    // Two more objects: the fish and its fin.
    EXPECT_EQ(scene.ObjectCount(), objects + 2) << "a fresh instance with its child";
    EXPECT_TRUE(b.ActiveInHierarchy());
}

TEST_F(Reserve, NothingAskedForMakesNothing) {
    const size_t objects = scene.ObjectCount();
    reserve.Fill(scene, *tmpl, 0);
    // An unset reference makes nothing even with a count of 3, so callers need not check the field
    // first.
    reserve.Fill(scene, db::AssetRef<db::Template>(), 3); // a template field left unset
    EXPECT_EQ(scene.ObjectCount(), objects);
    EXPECT_EQ(reserve.Size(), 0u);
    EXPECT_FALSE(reserve.WakeOne(scene));
}

TEST_F(Reserve, FillsFromATemplateField) {
    // The reference takes a pointer to a non-const template, while the fixture holds a const one.
    reserve.Fill(scene, db::AssetRef<db::Template>(const_cast<db::Template*>(tmpl)), 2);
    EXPECT_EQ(reserve.Size(), 2u);
    EXPECT_EQ(reserve.Take(scene, *tmpl).GetTransform().Position(), glm::vec3(1, 2, 0));
}

} // namespace
