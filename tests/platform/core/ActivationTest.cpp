// Active self versus active in the hierarchy, the enable/disable callbacks that follow it,
// and which objects the finds see.
#include <gtest/gtest.h>

#include "platform/core/Recorder.h"
#include "platform/core/Scene.h"

using dbtest::EventLog;
using dbtest::Recorder;

namespace {

// Each test gets a new fixture and so an empty scene, but the event log is shared between tests
// and has to be emptied in SetUp. Recorders log lines of the form label:Callback, which the tests
// count or compare in order. Adding a Recorder to an active object already logs an OnEnable, so
// those counts start at one.
class Activation : public ::testing::Test {
protected:
    void SetUp() override { EventLog::Shared().Clear(); }
    int Count(const std::string& line) const { return EventLog::Shared().Count(line); }
    // OnEnable and OnDisable of one component alternate, starting with OnEnable.
    void ExpectPaired(const std::string& label) const {
        // Depth is 1 while the component is enabled and 0 otherwise. A leading OnDisable would
        // take it to -1 and two OnEnables in a row to 2, and both fail. Ending at 1 is fine: the
        // component is then still enabled.
        int depth = 0;
        for (const std::string& l : EventLog::Shared().Lines()) {
            if (l == label + ":OnEnable") ++depth;
            if (l == label + ":OnDisable") --depth;
            ASSERT_TRUE(depth == 0 || depth == 1) << label << " got unpaired enable/disable";
        }
    }
    db::Scene scene;
};

// The first OnEnable comes from AddComponent, the second from the parent's return. Awake stays at
// one because coming back to life does not repeat it.
TEST_F(Activation, ParentDeactivationReachesChildrenButNotTheirActiveSelf) {
    db::GameObject& parent = scene.CreateObject("Parent");
    db::GameObject& child = scene.CreateObject("Child", &parent);
    child.AddComponent<Recorder>("child");
    parent.SetActive(false);
    EXPECT_FALSE(parent.ActiveSelf());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(Count("child:OnDisable"), 1);
    parent.SetActive(true);
    EXPECT_TRUE(child.ActiveInHierarchy());
    EXPECT_EQ(Count("child:OnEnable"), 2);
    EXPECT_EQ(Count("child:Awake"), 1);
    ExpectPaired("child");
}

// The child goes off once, through its own SetActive. The parent's switching changes nothing for
// it, so both counts stay at 1 until the child is switched on itself.
TEST_F(Activation, ChildInactiveItselfStaysOffWhenTheParentComesBack) {
    db::GameObject& parent = scene.CreateObject("Parent");
    db::GameObject& child = scene.CreateObject("Child", &parent);
    child.AddComponent<Recorder>("child");
    child.SetActive(false);
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(Count("child:OnEnable"), 1);
    EXPECT_EQ(Count("child:OnDisable"), 1);
    child.SetActive(true);
    EXPECT_EQ(Count("child:OnEnable"), 2);
    ExpectPaired("child");
}

// Just two of the five calls change the state: the first false and the true that follows. With the
// OnEnable from AddComponent that makes two enables against one disable.
TEST_F(Activation, RepeatedSetActiveDeliversNothingNew) {
    db::GameObject& o = scene.CreateObject("O");
    o.AddComponent<Recorder>("o");
    o.SetActive(true);
    o.SetActive(false);
    o.SetActive(false);
    o.SetActive(true);
    o.SetActive(true);
    EXPECT_EQ(Count("o:OnEnable"), 2);
    EXPECT_EQ(Count("o:OnDisable"), 1);
    ExpectPaired("o");
}

TEST_F(Activation, ComponentOfAnInactiveObjectSleepsUntilTheObjectWakes) {
    db::GameObject& o = scene.CreateObject("O");
    o.SetActive(false);
    o.AddComponent<Recorder>("o");
    scene.Frame(0.02f);
    EXPECT_TRUE(EventLog::Shared().Lines().empty());
    o.SetActive(true);
    // Awake and OnEnable arrive inside SetActive, before any frame runs; Start waits for the next
    // frame and comes along with the first Update.
    EXPECT_EQ(EventLog::Shared().Lines(), (std::vector<std::string>{"o:Awake", "o:OnEnable"}));
    scene.Frame(0.02f);
    EXPECT_EQ(Count("o:Start"), 1);
    EXPECT_EQ(Count("o:Update"), 1);
}

// Awake depends on the object alone, while OnEnable also needs the component enabled. Having had
// no OnEnable, the component gets no OnDisable either when the object goes off again.
TEST_F(Activation, DisabledComponentGetsAwakeButNoEnableWhenItsObjectWakes) {
    db::GameObject& o = scene.CreateObject("O");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>("o");
    r.SetEnabled(false);
    o.SetActive(true);
    EXPECT_EQ(Count("o:Awake"), 1);
    EXPECT_EQ(Count("o:OnEnable"), 0);
    o.SetActive(false);
    EXPECT_EQ(Count("o:OnDisable"), 0);
}

TEST_F(Activation, EnablingAComponentOnAnInactiveObjectWaitsForTheObject) {
    db::GameObject& o = scene.CreateObject("O");
    auto& r = o.AddComponent<Recorder>("o");
    r.SetEnabled(false);
    o.SetActive(false);
    // The flag is remembered but delivers nothing while the object is off; OnEnable needs both
    // switches on, so it comes with the SetActive below.
    r.SetEnabled(true);
    EXPECT_EQ(Count("o:OnEnable"), 1) << "only the first, from AddComponent";
    o.SetActive(true);
    EXPECT_EQ(Count("o:OnEnable"), 2);
    ExpectPaired("o");
}

TEST_F(Activation, InactiveObjectsGetNoFrameCallbacks) {
    db::GameObject& parent = scene.CreateObject("Parent");
    scene.CreateObject("Child", &parent).AddComponent<Recorder>("child");
    scene.Frame(0.02f);
    parent.SetActive(false);
    // Drops the OnDisable that the deactivation logged, so the empty log speaks for the coming
    // frame alone.
    EventLog::Shared().Clear();
    scene.Frame(0.02f);
    EXPECT_TRUE(EventLog::Shared().Lines().empty());
}

// First updates before Second and switches it off in mid-frame. The scene therefore has to look at
// the active state right before each Update, not once at the start of the frame. OnDisable still
// arrives at once.
TEST_F(Activation, ObjectDeactivatedByAnEarlierUpdateMissesItsOwnUpdate) {
    auto& first = scene.CreateObject("First").AddComponent<Recorder>("first");
    db::GameObject& second = scene.CreateObject("Second");
    second.AddComponent<Recorder>("second");
    scene.Frame(0.02f);
    first.onUpdate = [&](Recorder&) { second.SetActive(false); };
    EventLog::Shared().Clear();
    scene.Frame(0.02f);
    EXPECT_EQ(Count("second:Update"), 0);
    EXPECT_EQ(Count("second:OnDisable"), 1);
}

TEST_F(Activation, FindWithTagSeesOnlyActiveLiveObjects) {
    db::GameObject& parent = scene.CreateObject("Parent");
    db::GameObject& boss = scene.CreateObject("Boss", &parent);
    boss.SetTag("Boss");
    EXPECT_EQ(scene.FindWithTag("Boss"), &boss);
    boss.SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Boss"), nullptr);
    boss.SetActive(true);
    parent.SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Boss"), nullptr) << "inactive in the hierarchy";
    parent.SetActive(true);
    EXPECT_EQ(scene.FindWithTag("Boss"), &boss);
    // Destroying hides the object from the finds immediately, with no frame in between.
    scene.Destroy(boss);
    EXPECT_EQ(scene.FindWithTag("Boss"), nullptr);
}

TEST_F(Activation, FindAllWithTagListsActiveObjectsInCreationOrder) {
    db::GameObject& a = scene.CreateObject("A");
    db::GameObject& b = scene.CreateObject("B");
    db::GameObject& c = scene.CreateObject("C");
    for (db::GameObject* o : {&a, &b, &c}) o->SetTag("Frog");
    b.SetActive(false);
    std::vector<db::GameObject*> found;
    scene.FindAllWithTag("Frog", found);
    EXPECT_EQ(found, (std::vector<db::GameObject*>{&a, &c}));
}

// A leading slash is optional, and an inactive object along the way does not block the path.
TEST_F(Activation, FindByPathSeesInactiveObjects) {
    db::GameObject& ui = scene.CreateObject("UI");
    db::GameObject& pause = scene.CreateObject("Pause", &ui);
    db::GameObject& button = scene.CreateObject("Button", &pause);
    pause.SetActive(false);
    EXPECT_EQ(scene.Find("UI/Pause/Button"), &button);
    EXPECT_EQ(scene.Find("/UI/Pause"), &pause);
    EXPECT_EQ(scene.Find("UI/Missing"), nullptr);
    EXPECT_EQ(scene.Find("Pause"), nullptr) << "paths start at a root";
}

TEST_F(Activation, ComponentsInChildrenSkipInactiveUnlessAsked) {
    db::GameObject& root = scene.CreateObject("Root");
    db::GameObject& off = scene.CreateObject("Off", &root);
    auto& hidden = off.AddComponent<Recorder>("hidden");
    off.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &hidden);
    // Added after the hidden one yet listed before it: the order follows the hierarchy, not the
    // time of adding.
    auto& own = root.AddComponent<Recorder>("own");
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &own) << "the object itself comes first";
    std::vector<Recorder*> all;
    root.GetComponentsInChildren<Recorder>(all, true);
    EXPECT_EQ(all, (std::vector<Recorder*>{&own, &hidden}));
    // The upward search starts at the object itself, here even an inactive one. Deeper has no
    // Recorder, so its search goes on to Root.
    EXPECT_EQ(off.GetComponentInParent<Recorder>(), &hidden);
    db::GameObject& deeper = scene.CreateObject("Deeper", &root);
    EXPECT_EQ(deeper.GetComponentInParent<Recorder>(), &own);
}

// Delivery runs from the sender up to the root. Sibling shares a parent with Leaf but is no
// ancestor of it, and a message sent from Mid does not travel down to Leaf.
TEST_F(Activation, MessageGoesToTheObjectAndItsAncestorsOnly) {
    db::GameObject& root = scene.CreateObject("Root");
    root.AddComponent<Recorder>("root");
    db::GameObject& mid = scene.CreateObject("Mid", &root);
    mid.AddComponent<Recorder>("mid");
    db::GameObject& leaf = scene.CreateObject("Leaf", &mid);
    leaf.AddComponent<Recorder>("leaf");
    scene.CreateObject("Sibling", &mid).AddComponent<Recorder>("sibling");
    EventLog::Shared().Clear();
    leaf.SendMessageUpwards("Hit");
    EXPECT_EQ(EventLog::Shared().Lines(), (std::vector<std::string>{"leaf:Hit", "mid:Hit", "root:Hit"}));
    EventLog::Shared().Clear();
    mid.SendMessageUpwards("Hit");
    EXPECT_EQ(EventLog::Shared().Lines(), (std::vector<std::string>{"mid:Hit", "root:Hit"}));
}

} // namespace
