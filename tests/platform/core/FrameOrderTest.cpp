// The order of one frame: starts, fixed steps from the accumulator, Update, routines,
// LateUpdate, the systems' end of frame; and when new and re-enabled components join in.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/Recorder.h"
#include "platform/core/Scene.h"

using dbtest::EventLog;
using dbtest::Recorder;

namespace {

class LoggingSystem : public db::SceneSystem {
public:
    void FixedStep(db::Scene&) override { EventLog::Shared().Add("system:FixedStep"); }
    void EndFrame(db::Scene&) override { EventLog::Shared().Add("system:EndFrame"); }
};

class FrameOrder : public ::testing::Test {
protected:
    void SetUp() override { EventLog::Shared().Clear(); }
    const std::vector<std::string>& Log() const { return EventLog::Shared().Lines(); }
    int Count(const std::string& line) const { return EventLog::Shared().Count(line); }
    int IndexOf(const std::string& line) const { return EventLog::Shared().IndexOf(line); }
    db::Scene scene;
};

db::Routine LogEachFrame(std::string line) {
    for (;;) {
        co_await db::NextFrame();
        EventLog::Shared().Add(line);
    }
}

TEST_F(FrameOrder, OneFrameRunsEveryStageInOrder) {
    LoggingSystem system;
    scene.AddSystem(system);
    auto& a = scene.CreateObject("A").AddComponent<Recorder>("a");
    scene.CreateObject("B").AddComponent<Recorder>("b");
    a.StartRoutine(LogEachFrame("a:routine"));
    scene.Frame(0.02f); // exactly one fixed step
    EventLog::Shared().Clear();
    scene.Frame(0.02f);
    std::vector<std::string> expected = {"a:FixedUpdate", "b:FixedUpdate", "system:FixedStep",
                                         "a:Update",      "b:Update",      "a:routine",
                                         "a:LateUpdate",  "b:LateUpdate",  "system:EndFrame"};
    EXPECT_EQ(Log(), expected);
}

TEST_F(FrameOrder, CreationCallbacksPrecedeStartWhichPrecedesTheFirstSteps) {
    scene.CreateObject("A").AddComponent<Recorder>("a");
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    scene.Frame(0.02f);
    ASSERT_GE(Log().size(), 5u);
    EXPECT_EQ(Log()[2], "a:Start");
    EXPECT_EQ(Log()[3], "a:FixedUpdate");
    EXPECT_EQ(Log()[4], "a:Update");
    EXPECT_EQ(Count("a:Start"), 1);
    scene.Frame(0.02f);
    EXPECT_EQ(Count("a:Start"), 1);
}

struct StepCase {
    float frameSeconds;
    int frames;
    std::vector<int> stepsPerFrame; // expected fixed steps in each frame
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, ComeFromTheAccumulatedGameTime) {
    const StepCase& c = GetParam();
    EventLog::Shared().Clear();
    db::Scene scene;
    scene.CreateObject("A").AddComponent<Recorder>("a");
    for (int f = 0; f < c.frames; ++f) {
        int before = EventLog::Shared().Count("a:FixedUpdate");
        scene.Frame(c.frameSeconds);
        EXPECT_EQ(EventLog::Shared().Count("a:FixedUpdate") - before, c.stepsPerFrame[f]) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FixedSteps,
    ::testing::Values(StepCase{0.02f, 5, {1, 1, 1, 1, 1}},
                      // 60 Hz frames: five steps every six frames
                      StepCase{1.0f / 60.0f, 6, {0, 1, 1, 1, 1, 1}},
                      StepCase{0.05f, 4, {2, 3, 2, 3}},
                      StepCase{0.01f, 4, {0, 1, 0, 1}},
                      // A long hitch is capped at a third of a second of game time.
                      StepCase{2.0f, 2, {16, 17}}));

TEST_F(FrameOrder, DeltaTimeIsTheFixedStepInsideFixedUpdate) {
    auto& a = scene.CreateObject("A").AddComponent<Recorder>("a");
    std::vector<float> fixedDeltas, frameDeltas;
    a.onFixedUpdate = [&](Recorder& r) { fixedDeltas.push_back(r.GetScene().GetTime().DeltaTime()); };
    a.onUpdate = [&](Recorder& r) { frameDeltas.push_back(r.GetScene().GetTime().DeltaTime()); };
    scene.Frame(0.05f);
    ASSERT_EQ(fixedDeltas.size(), 2u);
    for (float d : fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
    ASSERT_EQ(frameDeltas.size(), 1u);
    EXPECT_FLOAT_EQ(frameDeltas[0], 0.05f);
}

TEST_F(FrameOrder, GameTimeInsideAFixedStepIsThatStepsTime) {
    auto& a = scene.CreateObject("A").AddComponent<Recorder>("a");
    std::vector<double> stepTimes;
    a.onFixedUpdate = [&](Recorder& r) { stepTimes.push_back(r.GetScene().GetTime().GameTime()); };
    scene.Frame(0.05f);
    scene.Frame(0.05f);
    ASSERT_EQ(stepTimes.size(), 5u);
    for (size_t i = 0; i < stepTimes.size(); ++i) EXPECT_NEAR(stepTimes[i], 0.02 * (i + 1), 1e-6) << i;
    EXPECT_NEAR(scene.GetTime().GameTime(), 0.1, 1e-6);
}

TEST_F(FrameOrder, LongFrameIsCappedToAThirdOfASecondOfGameTime) {
    scene.Frame(5.0f);
    EXPECT_NEAR(scene.GetTime().GameTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(scene.GetTime().RealTime(), 5.0, 1e-6);
}

TEST_F(FrameOrder, TimeScaleZeroStopsGameTimeAndFixedStepsButNotRealTimeOrFrames) {
    scene.CreateObject("A").AddComponent<Recorder>("a");
    scene.Frame(0.02f);
    double gameBefore = scene.GetTime().GameTime();
    int fixedBefore = Count("a:FixedUpdate");
    int updatesBefore = Count("a:Update");
    scene.GetTime().SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) scene.Frame(0.05f);
    EXPECT_EQ(scene.GetTime().GameTime(), gameBefore);
    EXPECT_EQ(Count("a:FixedUpdate"), fixedBefore);
    EXPECT_EQ(Count("a:Update"), updatesBefore + 10);
    EXPECT_NEAR(scene.GetTime().RealTime(), 0.02 + 0.5, 1e-5);
    EXPECT_FLOAT_EQ(scene.GetTime().DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(scene.GetTime().UnscaledDeltaTime(), 0.05f);
    EXPECT_EQ(scene.GetTime().FrameCount(), 10);

    scene.GetTime().SetTimeScale(1.0f);
    scene.Frame(0.02f);
    EXPECT_EQ(Count("a:FixedUpdate"), fixedBefore + 1);
}

TEST_F(FrameOrder, HalfTimeScaleHalvesGameTimeAndFixedSteps) {
    scene.CreateObject("A").AddComponent<Recorder>("a");
    scene.GetTime().SetTimeScale(0.5f);
    for (int i = 0; i < 10; ++i) scene.Frame(0.04f);
    EXPECT_NEAR(scene.GetTime().GameTime(), 0.2, 1e-5);
    EXPECT_NEAR(scene.GetTime().RealTime(), 0.4, 1e-5);
    EXPECT_EQ(Count("a:FixedUpdate"), 10);
}

TEST_F(FrameOrder, NegativeTimeScaleIsTreatedAsZero) {
    scene.GetTime().SetTimeScale(-2.0f);
    scene.Frame(0.1f);
    EXPECT_EQ(scene.GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(scene.GetTime().GameTime(), 0.0);
}

TEST_F(FrameOrder, FrameCountStartsAtZero) {
    int64_t seen = -5;
    auto& a = scene.CreateObject("A").AddComponent<Recorder>("a");
    a.onUpdate = [&](Recorder& r) { seen = r.GetScene().GetTime().FrameCount(); };
    scene.Frame(0.02f);
    EXPECT_EQ(seen, 0);
    scene.Frame(0.02f);
    EXPECT_EQ(seen, 1);
}

TEST_F(FrameOrder, BuiltTreeGetsEveryCreationCallbackBeforeAnyStart) {
    scene.BeginBuild();
    db::GameObject& root = scene.CreateObject("Root");
    root.AddComponent<Recorder>("root");
    db::GameObject& child = scene.CreateObject("Child", &root);
    child.AddComponent<Recorder>("child");
    db::GameObject& grandchild = scene.CreateObject("Grandchild", &child);
    grandchild.AddComponent<Recorder>("grandchild");
    root.AddComponent<Recorder>("root2");
    EXPECT_TRUE(Log().empty()) << "no callback may run while the tree is being built";
    scene.EndBuild(root);

    for (const char* who : {"root", "root2", "child", "grandchild"}) {
        EXPECT_EQ(Count(std::string(who) + ":Awake"), 1) << who;
        EXPECT_EQ(Count(std::string(who) + ":OnEnable"), 1) << who;
    }
    EXPECT_EQ(IndexOf("root:Start"), -1);
    size_t creation = Log().size();
    scene.Frame(0.02f);
    EXPECT_EQ(EventLog::Shared().WithSuffix(":Start").size(), 4u);
    for (size_t i = 0; i < creation; ++i) EXPECT_EQ(Log()[i].find(":Start"), std::string::npos);
}

TEST_F(FrameOrder, BuiltTreeKeepsInactiveObjectsAsleep) {
    scene.BeginBuild();
    db::GameObject& root = scene.CreateObject("Root");
    db::GameObject& off = scene.CreateObject("Off", &root);
    off.SetActive(false);
    off.AddComponent<Recorder>("off");
    db::GameObject& under = scene.CreateObject("Under", &off);
    under.AddComponent<Recorder>("under");
    scene.EndBuild(root);
    scene.Frame(0.02f);
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(under.ActiveInHierarchy());
    off.SetActive(true);
    EXPECT_EQ(Count("off:Awake"), 1);
    EXPECT_EQ(Count("under:Awake"), 1);
}

// A recorder that also notes Prepare.
class Preparing : public Recorder {
public:
    using Recorder::Recorder;
    void Prepare() override { EventLog::Shared().Add(label + ":Prepare"); }
};

TEST_F(FrameOrder, EveryComponentIsPreparedOnceBeforeItsAwakeAsleepOrNot) {
    scene.BeginBuild();
    db::GameObject& root = scene.CreateObject("Root");
    root.AddComponent<Preparing>("root");
    db::GameObject& off = scene.CreateObject("Off", &root);
    off.SetActive(false);
    scene.CreateObject("Under", &off).AddComponent<Preparing>("under");
    EXPECT_TRUE(Log().empty()) << "nothing is prepared while the tree is being built";
    scene.EndBuild(root);
    EXPECT_EQ(Count("under:Prepare"), 1) << "asleep, yet prepared with its tree";
    EXPECT_EQ(Count("under:Awake"), 0);
    EXPECT_LT(IndexOf("under:Prepare"), IndexOf("root:Awake")) << "the whole tree before any Awake";
    EXPECT_LT(IndexOf("root:Prepare"), IndexOf("root:Awake"));

    off.SetActive(true);
    EXPECT_EQ(Count("under:Awake"), 1);
    EXPECT_EQ(Count("under:Prepare"), 1) << "once only";

    // Added to a live object: prepared just before its Awake.
    root.AddComponent<Preparing>("late");
    ASSERT_EQ(Count("late:Prepare"), 1);
    EXPECT_EQ(IndexOf("late:Prepare") + 1, IndexOf("late:Awake"));
}

TEST_F(FrameOrder, BuiltTreeIsFindableFromTheFirstAwake) {
    // The progression looks the boss up by tag in its Awake, before the boss's own Awake.
    scene.BeginBuild();
    db::GameObject& root = scene.CreateObject("Level");
    auto& finder = scene.CreateObject("Progression", &root).AddComponent<Recorder>("finder");
    db::GameObject& boss = scene.CreateObject("Boss", &root);
    boss.SetTag("Boss");
    boss.AddComponent<Recorder>("boss");
    db::GameObject* found = nullptr;
    finder.onAwake = [&](Recorder& r) { found = r.GetScene().FindWithTag("Boss"); };
    scene.EndBuild(root);
    EXPECT_EQ(found, &boss);
    EXPECT_LT(IndexOf("finder:Awake"), IndexOf("boss:Awake"));
}

TEST_F(FrameOrder, ObjectThatHidesItselfInAwakeKeepsTheRestOfItsTreeAsleep) {
    scene.BeginBuild();
    db::GameObject& root = scene.CreateObject("Level");
    db::GameObject& boss = scene.CreateObject("Boss", &root);
    auto& first = boss.AddComponent<Recorder>("boss");
    boss.AddComponent<Recorder>("second");
    scene.CreateObject("Head", &boss).AddComponent<Recorder>("head");
    scene.CreateObject("After", &root).AddComponent<Recorder>("after");
    first.onAwake = [](Recorder& r) { r.GetGameObject().SetActive(false); };
    scene.EndBuild(root);
    EXPECT_EQ(Count("boss:Awake"), 1);
    EXPECT_EQ(Count("boss:OnEnable"), 0);
    EXPECT_EQ(Count("second:Awake"), 0);
    EXPECT_EQ(Count("head:Awake"), 0);
    EXPECT_EQ(Count("after:Awake"), 1) << "the rest of the level goes on";
    scene.Frame(0.02f);
    EXPECT_EQ(Count("boss:Start"), 0);

    first.onAwake = nullptr;
    boss.SetActive(true);
    EXPECT_EQ(Count("boss:Awake"), 1);
    EXPECT_EQ(Count("boss:OnEnable"), 1);
    EXPECT_EQ(Count("second:Awake"), 1);
    EXPECT_EQ(Count("head:OnEnable"), 1);
    scene.Frame(0.02f);
    EXPECT_EQ(Count("boss:Start"), 1);
    EXPECT_EQ(Count("head:Start"), 1);
}

TEST_F(FrameOrder, ComponentEnabledLaterGetsStartBeforeItsFirstUpdate) {
    auto& a = scene.CreateObject("A").AddComponent<Recorder>("a");
    db::GameObject& b = scene.CreateObject("B");
    b.SetActive(false);
    auto& late = b.AddComponent<Recorder>("late");
    late.SetEnabled(false);
    b.SetActive(true);
    scene.Frame(0.02f);
    scene.Frame(0.02f);
    EXPECT_EQ(Count("late:Start"), 0);
    EXPECT_EQ(Count("late:Update"), 0);
    EXPECT_EQ(Count("late:Awake"), 1) << "Awake comes with the object's activation";

    // Enabled from inside another component's Update: it joins at the next frame.
    a.onUpdate = [&](Recorder&) { late.SetEnabled(true); };
    scene.Frame(0.02f);
    a.onUpdate = nullptr;
    EXPECT_EQ(Count("late:OnEnable"), 1);
    scene.Frame(0.02f);
    int start = IndexOf("late:Start");
    ASSERT_GE(start, 0);
    for (const char* step : {"late:FixedUpdate", "late:Update", "late:LateUpdate"}) {
        ASSERT_GE(IndexOf(step), 0) << step;
        EXPECT_LT(start, IndexOf(step)) << step;
    }

    // Disabling and enabling again does not repeat Start.
    late.SetEnabled(false);
    late.SetEnabled(true);
    scene.Frame(0.02f);
    EXPECT_EQ(Count("late:Start"), 1);
}

TEST_F(FrameOrder, ComponentEnabledDuringAFixedStepStartsBeforeThatFramesUpdate) {
    auto& a = scene.CreateObject("A").AddComponent<Recorder>("a");
    auto& b = scene.CreateObject("B").AddComponent<Recorder>("b");
    b.SetEnabled(false);
    scene.Frame(0.02f);
    a.onFixedUpdate = [&](Recorder&) { b.SetEnabled(true); };
    EventLog::Shared().Clear();
    scene.Frame(0.02f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:FixedUpdate", "b:OnEnable", "b:Start", "a:Update",
                                               "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(FrameOrder, ObjectsCreatedDuringUpdateWaitForTheNextFrame) {
    auto& spawner = scene.CreateObject("Spawner").AddComponent<Recorder>("spawner");
    spawner.onUpdate = [&](Recorder& r) {
        r.GetScene().CreateObject("Spawned").AddComponent<Recorder>("spawned");
        r.onUpdate = nullptr;
    };
    scene.Frame(0.02f);
    EXPECT_EQ(Count("spawned:Awake"), 1) << "creation callbacks run at once";
    EXPECT_EQ(Count("spawned:OnEnable"), 1);
    EXPECT_EQ(Count("spawned:Start"), 0);
    EXPECT_EQ(Count("spawned:Update"), 0);
    EXPECT_EQ(Count("spawned:LateUpdate"), 0);
    EventLog::Shared().Clear();
    scene.Frame(0.02f);
    EXPECT_EQ(IndexOf("spawned:Start"), 0);
    EXPECT_EQ(Count("spawned:FixedUpdate"), 1);
    EXPECT_EQ(Count("spawned:Update"), 1);
}

TEST_F(FrameOrder, ComponentAddedDuringUpdateWaitsForTheNextFrame) {
    auto& a = scene.CreateObject("A").AddComponent<Recorder>("a");
    a.onUpdate = [&](Recorder& r) {
        r.GetGameObject().AddComponent<Recorder>("added");
        r.onUpdate = nullptr;
    };
    scene.Frame(0.02f);
    EXPECT_EQ(Count("added:Update"), 0);
    EXPECT_EQ(Count("added:LateUpdate"), 0);
    scene.Frame(0.02f);
    EXPECT_EQ(Count("added:Start"), 1);
    EXPECT_EQ(Count("added:Update"), 1);
}

TEST_F(FrameOrder, DisabledComponentGetsNoStepsWhileItsNeighbourDoes) {
    db::GameObject& o = scene.CreateObject("O");
    auto& on = o.AddComponent<Recorder>("on");
    auto& off = o.AddComponent<Recorder>("off");
    off.SetEnabled(false);
    scene.Frame(0.02f);
    EXPECT_EQ(Count("on:Update"), 1);
    EXPECT_EQ(Count("off:Update"), 0);
    EXPECT_EQ(Count("off:FixedUpdate"), 0);
    EXPECT_EQ(Count("off:OnDisable"), 1);
    EXPECT_TRUE(on.IsActiveAndEnabled());
    EXPECT_FALSE(off.IsActiveAndEnabled());
}

// Switching others on and off from inside a pass: one later in the order that is switched
// off and on again is still called in that pass, one earlier that comes back waits for the
// next pass, and one switched off before its turn is passed over; the order stays the
// order the components were made in, also for one that was off for frames.
TEST_F(FrameOrder, ComponentsSwitchedDuringAPassKeepTheirTurnInCreationOrder) {
    db::GameObject& o = scene.CreateObject("O");
    auto& early = o.AddComponent<Recorder>("early");
    auto& actor = o.AddComponent<Recorder>("actor");
    auto& late = o.AddComponent<Recorder>("late");
    auto& gone = o.AddComponent<Recorder>("gone");
    scene.Frame(0.02f); // everything started
    early.SetEnabled(false);
    scene.Frame(0.02f);
    EventLog::Shared().Clear();
    actor.onUpdate = [&](Recorder&) {
        late.SetEnabled(false);
        late.SetEnabled(true);
        early.SetEnabled(true);
        gone.SetEnabled(false);
    };
    scene.Frame(0.02f);
    EXPECT_EQ(Count("early:Update"), 0) << "its turn had passed";
    EXPECT_EQ(Count("late:Update"), 1);
    EXPECT_EQ(Count("gone:Update"), 0);
    EXPECT_EQ(Count("early:LateUpdate"), 1) << "back for the next pass";
    EXPECT_LT(IndexOf("early:LateUpdate"), IndexOf("actor:LateUpdate"));
    EXPECT_LT(IndexOf("actor:LateUpdate"), IndexOf("late:LateUpdate"));
    actor.onUpdate = nullptr;
    gone.SetEnabled(true);
    EventLog::Shared().Clear();
    scene.Frame(0.02f);
    const std::vector<std::string> updates = EventLog::Shared().WithSuffix(":Update");
    EXPECT_EQ(updates, (std::vector<std::string>{"early:Update", "actor:Update", "late:Update", "gone:Update"}));
}

// A class that overrides only Update gets it every frame (its defaults are dropped after
// their first call), and a neighbour that overrides them all gets each of them.
class OnlyUpdates : public db::Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST_F(FrameOrder, OverriddenCallbacksRunBesideOnesThatKeepTheDefaults) {
    db::GameObject& o = scene.CreateObject("O");
    auto& plain = o.AddComponent<OnlyUpdates>();
    auto& recorder = o.AddComponent<Recorder>("r");
    for (int i = 0; i < 5; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(plain.updates, 5);
    EXPECT_EQ(Count("r:Update"), 5);
    EXPECT_EQ(Count("r:LateUpdate"), 5);
    EXPECT_GT(Count("r:FixedUpdate"), 0);
    EXPECT_TRUE(recorder.IsActiveAndEnabled());
}

} // namespace
