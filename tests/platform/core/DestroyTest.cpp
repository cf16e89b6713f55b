// Destruction is deferred to the end of the frame, children go first, and references tell a
// destroyed object from a live one even after its slot has been reused.
#include <gtest/gtest.h>

#include "platform/core/Recorder.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

using dbtest::EventLog;
using dbtest::Recorder;

namespace {

class Destruction : public ::testing::Test {
protected:
    void SetUp() override { EventLog::Shared().Clear(); }
    int Count(const std::string& line) const { return EventLog::Shared().Count(line); }
    db::Scene scene;
};

TEST_F(Destruction, IsDeferredToTheEndOfTheFrame) {
    auto& killer = scene.CreateObject("Killer").AddComponent<Recorder>("killer");
    db::GameObject& victim = scene.CreateObject("Victim");
    victim.AddComponent<Recorder>("victim");
    scene.Frame(0.02f);
    killer.onUpdate = [&](Recorder&) { scene.Destroy(victim); };
    killer.onLateUpdate = [&](Recorder&) {
        // Still a valid object until the frame ends.
        EXPECT_EQ(victim.Name(), "Victim");
        EXPECT_TRUE(victim.IsDestroyed());
    };
    EventLog::Shared().Clear();
    size_t before = scene.ObjectCount();
    scene.Frame(0.02f);
    std::vector<std::string> tail(EventLog::Shared().Lines().end() - 2, EventLog::Shared().Lines().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"victim:OnDisable", "victim:OnDestroy"}));
    EXPECT_EQ(scene.ObjectCount(), before - 1);
    EXPECT_EQ(scene.Find("Victim"), nullptr);
    killer.onUpdate = nullptr;
    killer.onLateUpdate = nullptr;
    EventLog::Shared().Clear();
    scene.Frame(0.02f);
    EXPECT_EQ(Count("victim:Update"), 0);
}

TEST_F(Destruction, ChildrenGoFirstAndWithTheirParent) {
    db::GameObject& parent = scene.CreateObject("Parent");
    parent.AddComponent<Recorder>("parent");
    db::GameObject& child = scene.CreateObject("Child", &parent);
    child.AddComponent<Recorder>("child");
    scene.CreateObject("Grandchild", &child).AddComponent<Recorder>("grandchild");
    scene.Destroy(parent);
    EXPECT_TRUE(child.IsDestroyed());
    scene.Frame(0.02f);
    auto destroyed = EventLog::Shared().WithSuffix(":OnDestroy");
    EXPECT_EQ(destroyed, (std::vector<std::string>{"grandchild:OnDestroy", "child:OnDestroy",
                                                   "parent:OnDestroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(Destruction, DestroyingAChildLeavesTheParentsOtherChildren) {
    db::GameObject& parent = scene.CreateObject("Parent");
    db::GameObject& a = scene.CreateObject("A", &parent);
    db::GameObject& b = scene.CreateObject("B", &parent);
    scene.Destroy(a);
    scene.Frame(0.02f);
    ASSERT_EQ(parent.GetTransform().ChildCount(), 1u);
    EXPECT_EQ(&parent.GetTransform().Child(0)->Owner(), &b);
}

TEST_F(Destruction, ChildDestroyedBeforeItsParentInTheSameFrameGoesOnce) {
    db::GameObject& parent = scene.CreateObject("Parent");
    parent.AddComponent<Recorder>("parent");
    db::GameObject& child = scene.CreateObject("Child", &parent);
    child.AddComponent<Recorder>("child");
    scene.CreateObject("Other").AddComponent<Recorder>("other");
    scene.Destroy(child);
    scene.Destroy(parent);
    scene.Frame(0.02f);
    EXPECT_EQ(Count("child:OnDestroy"), 1);
    EXPECT_EQ(Count("parent:OnDestroy"), 1);
    EXPECT_EQ(Count("other:OnDestroy"), 0);
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST_F(Destruction, DestroyingTwiceIsHarmless) {
    db::GameObject& o = scene.CreateObject("O");
    o.AddComponent<Recorder>("o");
    scene.Destroy(o);
    scene.Destroy(o);
    scene.Frame(0.02f);
    EXPECT_EQ(Count("o:OnDestroy"), 1);
}

TEST_F(Destruction, NeverAwokenObjectGetsNoCallbacks) {
    db::GameObject& o = scene.CreateObject("O");
    o.SetActive(false);
    o.AddComponent<Recorder>("o");
    scene.Destroy(o);
    scene.Frame(0.02f);
    EXPECT_TRUE(EventLog::Shared().Lines().empty());
}

TEST_F(Destruction, DestroyedDuringBuildTheTreeGetsNoCallbacks) {
    scene.BeginBuild();
    db::GameObject& root = scene.CreateObject("Root");
    root.AddComponent<Recorder>("root");
    scene.CancelBuild(&root);
    scene.Frame(0.02f);
    EXPECT_TRUE(EventLog::Shared().Lines().empty());
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_FALSE(scene.Building());
}

TEST_F(Destruction, ReferencesTellDestroyedFromLive) {
    db::GameObject& o = scene.CreateObject("O");
    auto& r = o.AddComponent<Recorder>("o");
    db::Ref<db::GameObject> objectRef = &o;
    db::Ref<db::Transform> transformRef = &o.GetTransform();
    db::Ref<Recorder> componentRef = &r;
    EXPECT_EQ(objectRef.Get(), &o);
    EXPECT_EQ(transformRef.Get(), &o.GetTransform());
    EXPECT_EQ(componentRef.Get(), &r);
    EXPECT_TRUE(componentRef);
    EXPECT_EQ(componentRef.Object(), &o);

    scene.Destroy(o);
    EXPECT_FALSE(objectRef) << "destroyed as soon as it is marked";
    EXPECT_FALSE(transformRef);
    EXPECT_FALSE(componentRef);
    scene.Frame(0.02f);
    EXPECT_EQ(objectRef.Get(), nullptr);

    // The freed slot is reused; old references stay dead.
    scene.CreateObject("Next");
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(componentRef.Get(), nullptr);
    EXPECT_EQ(objectRef.Object(), nullptr);
}

TEST_F(Destruction, ReusedSlotHasANewGeneration) {
    db::GameObject& first = scene.CreateObject("First");
    db::ObjectId firstId = first.Id();
    scene.Destroy(first);
    scene.Frame(0.02f);
    db::GameObject& second = scene.CreateObject("Second");
    EXPECT_EQ(second.Id().index, firstId.index);
    EXPECT_NE(second.Id().generation, firstId.generation);
    EXPECT_EQ(scene.Resolve(firstId), nullptr);
    EXPECT_EQ(scene.Resolve(second.Id()), &second);
}

TEST_F(Destruction, EmptyAndNullReferencesAreFalse) {
    db::Ref<db::GameObject> none;
    EXPECT_FALSE(none);
    db::Ref<Recorder> alsoNone = nullptr;
    EXPECT_EQ(alsoNone.Get(), nullptr);
    EXPECT_TRUE(none == db::Ref<db::GameObject>());
}

TEST_F(Destruction, BindFindsTheComponentOnAnObject) {
    db::GameObject& o = scene.CreateObject("O");
    db::Ref<Recorder> ref;
    EXPECT_FALSE(ref.Bind(&o)) << "no such component yet";
    auto& r = o.AddComponent<Recorder>("o");
    EXPECT_TRUE(ref.Bind(&o));
    EXPECT_EQ(ref.Get(), &r);
    EXPECT_TRUE(ref.Bind(nullptr));
    EXPECT_FALSE(ref);
}

TEST_F(Destruction, ObjectDestroyingItselfInUpdateIsGoneAfterThatFrame) {
    db::GameObject& a = scene.CreateObject("A");
    auto& ra = a.AddComponent<Recorder>("a");
    db::GameObject& b = scene.CreateObject("B");
    b.AddComponent<Recorder>("b");
    ra.onUpdate = [&](Recorder&) { scene.Destroy(a); };
    scene.Frame(0.02f);
    EXPECT_EQ(Count("a:OnDestroy"), 1);
    EXPECT_EQ(Count("b:OnDestroy"), 0);
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

} // namespace
