// Timed routines: every kind of wait, when they resume within the frame, and what stopping
// (by handle, all of a component, by deactivation or destruction) does to them and to
// whoever waits on them.
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Recorder.h"
#include "platform/core/Scene.h"

using dbtest::EventLog;
using dbtest::Recorder;

namespace {

// Runs coroutines on a component inside a real scene and checks when they resume by reading the
// shared event log. Test bodies start routines through the host, step the scene with fixed frame
// times, and look at which lines were written and in what order; the host's own callbacks land in
// the same log, which is how routine steps are placed between Update and LateUpdate. Counters
// passed by pointer show when a routine's locals are destroyed. The log is shared by the whole
// process, so the fixture empties it before each test.
void Note(const std::string& line) { EventLog::Shared().Add(line); }

// The strings and the wait are taken by value because a coroutine copies or moves its parameters
// into its frame. References to the caller's temporaries would dangle once the first wait hands
// control back.
db::Routine Say(std::string before, db::Wait wait, std::string after) {
    Note(before);
    co_await std::move(wait);
    Note(after);
}

db::Routine EveryFrame(std::string line, int times) {
    for (int i = 0; i < times; ++i) {
        co_await db::NextFrame();
        Note(line);
    }
}

// Counts destructions through a pointer, so a test can tell that a routine's frame was really torn
// down and not merely left unresumed.
struct DestroyCounter {
    int* count;
    ~DestroyCounter() { ++*count; }
};

// Never ends on its own, so the destroyed count can rise only when the routine is stopped from
// outside. The counters belong to the test body and the fixture's scene outlives them: stop such a
// routine before the test returns, or its guard would write to a dead variable during teardown.
db::Routine Guarded(int* destroyed, int* resumes) {
    DestroyCounter guard{destroyed};
    for (;;) {
        co_await db::NextFrame();
        ++*resumes;
    }
}

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        EventLog::Shared().Clear();
        host = &scene.CreateObject("Host").AddComponent<Recorder>("host");
        // Drops whatever the host logged while it was being created, so tests start from an empty
        // log.
        EventLog::Shared().Clear();
    }
    int Count(const std::string& line) const { return EventLog::Shared().Count(line); }
    int IndexOf(const std::string& line) const { return EventLog::Shared().IndexOf(line); }
    // Runs frames until the line shows up; returns the frame count in which it did, or -1.
    int64_t FrameOf(const std::string& line, int maxFrames, float dt = 0.1f) {
        // The log is checked only after a frame has run, so the line must not be there already, or
        // the first frame would count as a hit. Frames are numbered from 0: a line that appears in
        // the third frame of a new scene gives 2. Later calls carry on from the current frame.
        for (int i = 0; i < maxFrames; ++i) {
            scene.Frame(dt);
            if (Count(line) > 0) return scene.GetTime().FrameCount();
        }
        return -1;
    }
    db::Scene scene;
    // Owned by the scene; it must not be used after the object is destroyed and a frame has run.
    Recorder* host = nullptr;
};

TEST_F(Routines, StartRunsAtOnceUpToTheFirstWait) {
    db::RoutineHandle h = host->StartRoutine(Say("before", db::NextFrame(), "after"));
    EXPECT_EQ(Count("before"), 1);
    EXPECT_EQ(Count("after"), 0);
    EXPECT_TRUE(host->IsRunning(h));
    scene.Frame(0.02f);
    EXPECT_EQ(Count("after"), 1);
    EXPECT_FALSE(host->IsRunning(h));
}

TEST_F(Routines, RoutineWithoutAWaitEndsInsideStart) {
    auto once = []() -> db::Routine {
        Note("ran");
        co_return;
    };
    db::RoutineHandle h = host->StartRoutine(once());
    EXPECT_EQ(Count("ran"), 1);
    EXPECT_FALSE(host->IsRunning(h));
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(Routines, NextFrameResumesOncePerFrameAfterUpdateAndBeforeLateUpdate) {
    // One frame runs first so that the host's Start is over and does not show up in the exact list
    // of lines compared below.
    scene.Frame(0.02f);
    host->StartRoutine(EveryFrame("tick", 3));
    for (int f = 0; f < 3; ++f) {
        EventLog::Shared().Clear();
        scene.Frame(0.02f);
        EXPECT_EQ(EventLog::Shared().Lines(),
                  (std::vector<std::string>{"host:FixedUpdate", "host:Update", "tick", "host:LateUpdate"}))
            << "frame " << f;
    }
    EventLog::Shared().Clear();
    scene.Frame(0.02f);
    EXPECT_EQ(Count("tick"), 0);
}

// Update comes before the point where routines resume, so a routine started there could be resumed
// in the very same frame. It must be held back until the next one.
TEST_F(Routines, RoutineStartedInUpdateWaitsForTheNextFrame) {
    bool started = false;
    host->onUpdate = [&](Recorder& r) {
        if (started) return;
        started = true;
        r.StartRoutine(Say("begun", db::NextFrame(), "resumed"));
    };
    scene.Frame(0.02f);
    EXPECT_EQ(Count("begun"), 1);
    EXPECT_EQ(Count("resumed"), 0) << "one frame means the next frame";
    scene.Frame(0.02f);
    EXPECT_EQ(Count("resumed"), 1);
}

// Zero seconds have already passed when the wait begins, yet it must not resume in the frame that
// started it, even though it was started before that frame's resume step.
TEST_F(Routines, ZeroSecondWaitStillWaitsAFrame) {
    host->onUpdate = [](Recorder& r) {
        r.StartRoutine(Say("begun", db::WaitSeconds(0.0f), "resumed"));
        r.onUpdate = nullptr;
    };
    scene.Frame(0.02f);
    EXPECT_EQ(Count("resumed"), 0);
    scene.Frame(0.02f);
    EXPECT_EQ(Count("resumed"), 1);
}

// The child is started while routines are being resumed. It runs to its first wait at once, but
// the pass under way must not pick it up again, hence no child line in the first frame.
TEST_F(Routines, RoutineStartedByARoutineRunsAtOnceAndResumesFromTheNextFrame) {
    auto parent = [](Recorder* owner) -> db::Routine {
        co_await db::NextFrame();
        owner->StartRoutine(EveryFrame("child", 2));
        Note("parent done");
    };
    host->StartRoutine(parent(host));
    scene.Frame(0.02f);
    EXPECT_EQ(Count("parent done"), 1);
    EXPECT_EQ(Count("child"), 0);
    scene.Frame(0.02f);
    EXPECT_EQ(Count("child"), 1);
    scene.Frame(0.02f);
    EXPECT_EQ(Count("child"), 2);
}

TEST_F(Routines, WaitSecondsCountsGameTime) {
    // Frames of 0.1 s; started at game time 0, a 0.25 s wait ends in the frame that reaches 0.3.
    host->StartRoutine(Say("", db::WaitSeconds(0.25f), "done"));
    EXPECT_EQ(FrameOf("done", 10), 2);
}

TEST_F(Routines, WaitSecondsIsFrozenByTimeScaleZero) {
    host->StartRoutine(Say("", db::WaitSeconds(0.15f), "done"));
    scene.GetTime().SetTimeScale(0.0f);
    EXPECT_EQ(FrameOf("done", 20), -1);
    scene.GetTime().SetTimeScale(1.0f);
    // Frames 0 to 19 passed with the clock frozen. Game time then reaches 0.1 in frame 20 and 0.2
    // in frame 21, the first to pass 0.15.
    EXPECT_EQ(FrameOf("done", 5), 21);
}

TEST_F(Routines, WaitRealSecondsIgnoresTimeScale) {
    scene.GetTime().SetTimeScale(0.0f);
    host->StartRoutine(Say("", db::WaitRealSeconds(0.25f), "done"));
    EXPECT_EQ(FrameOf("done", 10), 2);
    EXPECT_EQ(scene.GetTime().GameTime(), 0.0);
}

TEST_F(Routines, WaitUntilResumesInTheFrameTheConditionHolds) {
    bool ready = false;
    int checks = 0;
    host->StartRoutine(Say("", db::WaitUntil([&] {
                                   ++checks;
                                   return ready;
                               }),
                           "done"));
    host->onUpdate = [&](Recorder& r) {
        if (r.GetScene().GetTime().FrameCount() == 3) ready = true;
    };
    EXPECT_EQ(FrameOf("done", 10), 3);
    // Frames 0, 1, 2 and 3 make four checks, so starting the wait does not check the condition
    // itself. The flag is set in Update of frame 3 and seen in that same frame because the check
    // comes later.
    EXPECT_EQ(checks, 4) << "checked once per frame, after Update";
    scene.Frame(0.1f);
    EXPECT_EQ(checks, 4);
}

TEST_F(Routines, WaitForResumesTheWaiterWhenTheTargetEnds) {
    db::RoutineHandle target = host->StartRoutine(Say("", db::WaitSeconds(0.25f), "target done"));
    host->StartRoutine(Say("", db::WaitFor(target), "waiter done"));
    EXPECT_EQ(FrameOf("waiter done", 10), 2);
    EXPECT_LT(IndexOf("target done"), IndexOf("waiter done"));
}

// With frames of 0.1 s, the 0.15 s target ends in frame 1 and the 0.35 s one in frame 3. The waits
// are begun interleaved, so releasing every waiter at once, or in the wrong order, would be
// noticed.
TEST_F(Routines, WaitersResumeWithTheirOwnTargetInTheOrderTheyBeganWaiting) {
    db::RoutineHandle slow = host->StartRoutine(Say("", db::WaitSeconds(0.35f), "slow done"));
    db::RoutineHandle quick = host->StartRoutine(Say("", db::WaitSeconds(0.15f), "quick done"));
    host->StartRoutine(Say("", db::WaitFor(slow), "slow waiter 1"));
    host->StartRoutine(Say("", db::WaitFor(quick), "quick waiter 1"));
    host->StartRoutine(Say("", db::WaitFor(slow), "slow waiter 2"));
    host->StartRoutine(Say("", db::WaitFor(quick), "quick waiter 2"));
    EXPECT_EQ(FrameOf("quick waiter 2", 10), 1);
    EXPECT_LT(IndexOf("quick waiter 1"), IndexOf("quick waiter 2"));
    EXPECT_EQ(Count("slow waiter 1"), 0) << "a waiter of the other routine stays put";
    EXPECT_EQ(FrameOf("slow waiter 2", 10), 3);
    EXPECT_LT(IndexOf("slow done"), IndexOf("slow waiter 1"));
    EXPECT_LT(IndexOf("slow waiter 1"), IndexOf("slow waiter 2"));
}

TEST_F(Routines, WaitForAnEndedRoutineDoesNotWait) {
    db::RoutineHandle ended = host->StartRoutine(Say("", db::NextFrame(), ""));
    scene.Frame(0.02f);
    ASSERT_FALSE(host->IsRunning(ended));
    host->StartRoutine(Say("", db::WaitFor(ended), "went on"));
    EXPECT_EQ(Count("went on"), 1);
}

TEST_F(Routines, AwaitingARoutineStartsItAndWaitsForItsEnd) {
    auto child = []() -> db::Routine {
        Note("child begins");
        co_await db::WaitSeconds(0.25f);
        Note("child ends");
    };
    // The capture lives in the lambda object, not in the coroutine's frame. Keeping the lambda in
    // a local variable that outlasts the routine is what makes the captured child usable after a
    // suspension.
    auto parent = [child]() -> db::Routine {
        Note("parent begins");
        co_await child();
        Note("parent goes on");
    };
    host->StartRoutine(parent());
    EXPECT_EQ(EventLog::Shared().Lines(),
              (std::vector<std::string>{"parent begins", "child begins"}));
    EXPECT_EQ(FrameOf("parent goes on", 10), 2);
    EXPECT_LT(IndexOf("child ends"), IndexOf("parent goes on"));
}

// The child is finished by the time the parent would wait for it, so the parent carries on inside
// StartRoutine, without a single frame being run.
TEST_F(Routines, AwaitingARoutineThatEndsAtOnceDoesNotPause) {
    auto child = []() -> db::Routine {
        Note("child");
        co_return;
    };
    auto parent = [child]() -> db::Routine {
        co_await child();
        Note("parent goes on");
    };
    host->StartRoutine(parent());
    EXPECT_EQ(Count("parent goes on"), 1);
}

TEST_F(Routines, StopByHandleDestroysTheRoutineWhereItWaits) {
    int destroyed = 0, resumes = 0;
    db::RoutineHandle h = host->StartRoutine(Guarded(&destroyed, &resumes));
    scene.Frame(0.02f);
    EXPECT_EQ(resumes, 1);
    host->StopRoutine(h);
    EXPECT_FALSE(host->IsRunning(h));
    EXPECT_EQ(destroyed, 1) << "its locals are destroyed at the stop";
    for (int i = 0; i < 3; ++i) scene.Frame(0.02f);
    EXPECT_EQ(resumes, 1);
    host->StopRoutine(h); // a stale handle is harmless
    EXPECT_EQ(destroyed, 1);
}

// The first routine has ended, so its storage is free for the next one. The old handle must not
// match the newcomer, otherwise stopping through it would kill an unrelated routine.
TEST_F(Routines, StaleHandleDoesNotStopTheRoutineThatReusedItsSlot) {
    db::RoutineHandle old = host->StartRoutine(Say("", db::NextFrame(), ""));
    scene.Frame(0.02f);
    ASSERT_FALSE(host->IsRunning(old));
    int destroyed = 0, resumes = 0;
    db::RoutineHandle fresh = host->StartRoutine(Guarded(&destroyed, &resumes));
    host->StopRoutine(old);
    EXPECT_TRUE(host->IsRunning(fresh));
    EXPECT_FALSE(host->IsRunning(old));
    EXPECT_EQ(destroyed, 0);
    host->StopRoutine(fresh);
    EXPECT_EQ(destroyed, 1);
}

// Being stopped is not the same as ending: waiters are released only by a target that runs to its
// end. The target would have finished in the first 0.1 s frame, so ten frames are ample to show
// that the waiter is not woken.
TEST_F(Routines, WaiterOnAStoppedRoutineStaysSuspended) {
    db::RoutineHandle target = host->StartRoutine(Say("", db::WaitSeconds(0.05f), "target done"));
    db::RoutineHandle waiter = host->StartRoutine(Say("", db::WaitFor(target), "waiter done"));
    host->StopRoutine(target);
    for (int i = 0; i < 10; ++i) scene.Frame(0.1f);
    EXPECT_EQ(Count("target done"), 0);
    EXPECT_EQ(Count("waiter done"), 0);
    EXPECT_TRUE(host->IsRunning(waiter)) << "it waits for good; only a stop ends it";
    host->StopRoutine(waiter);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(Routines, StopAllStopsOnlyThatComponentsRoutines) {
    auto& other = scene.CreateObject("Other").AddComponent<Recorder>("other");
    host->StartRoutine(EveryFrame("host tick", 100));
    host->StartRoutine(EveryFrame("host tock", 100));
    other.StartRoutine(EveryFrame("other tick", 100));
    host->StopAllRoutines();
    scene.Frame(0.02f);
    EXPECT_EQ(Count("host tick"), 0);
    EXPECT_EQ(Count("host tock"), 0);
    EXPECT_EQ(Count("other tick"), 1);
}

TEST_F(Routines, RoutineThatStopsItselfEndsAtItsNextWait) {
    auto self = [](Recorder* owner, db::RoutineHandle* mine) -> db::Routine {
        co_await db::NextFrame();
        // The handle is read only after the first wait. By then StartRoutine has returned and the
        // test has stored the result in h; reading it earlier would give an empty handle. The
        // frame cannot be destroyed while its own code is running, so the stop takes hold at the
        // next wait.
        owner->StopRoutine(*mine);
        Note("runs on to the wait");
        co_await db::NextFrame();
        Note("never");
    };
    db::RoutineHandle h;
    h = host->StartRoutine(self(host, &h));
    scene.Frame(0.02f);
    EXPECT_EQ(Count("runs on to the wait"), 1);
    EXPECT_FALSE(host->IsRunning(h));
    scene.Frame(0.02f);
    EXPECT_EQ(Count("never"), 0);
}

TEST_F(Routines, DeactivatingTheObjectStopsItsRoutinesForGood) {
    int destroyed = 0, resumes = 0;
    db::RoutineHandle h = host->StartRoutine(Guarded(&destroyed, &resumes));
    scene.Frame(0.02f);
    host->GetGameObject().SetActive(false);
    EXPECT_FALSE(host->IsRunning(h));
    EXPECT_EQ(destroyed, 1);
    // Reactivating does not bring the routine back; resumes stays at the 1 reached before the
    // object was hidden.
    host->GetGameObject().SetActive(true);
    for (int i = 0; i < 3; ++i) scene.Frame(0.02f);
    EXPECT_EQ(resumes, 1);
}

// Unlike deactivating the object, disabling only the component leaves its routines resuming each
// frame.
TEST_F(Routines, DisablingTheComponentDoesNotStopItsRoutines) {
    db::RoutineHandle h = host->StartRoutine(EveryFrame("tick", 100));
    host->SetEnabled(false);
    scene.Frame(0.02f);
    EXPECT_TRUE(host->IsRunning(h));
    EXPECT_EQ(Count("tick"), 1);
    host->StopRoutine(h);
}

TEST_F(Routines, DeactivatingAParentStopsTheChildrensRoutines) {
    db::GameObject& child = scene.CreateObject("Child", &host->GetGameObject());
    auto& c = child.AddComponent<Recorder>("child");
    db::RoutineHandle h = c.StartRoutine(EveryFrame("child tick", 100));
    host->GetGameObject().SetActive(false);
    EXPECT_FALSE(c.IsRunning(h));
}

TEST_F(Routines, DeactivatingFromInsideTheRoutineEndsItAtItsNextWait) {
    auto hide = [](Recorder* owner) -> db::Routine {
        co_await db::NextFrame();
        // This stops the routine that is making the call, so it has the same delayed effect as a
        // routine stopping itself: the next line still runs, and the wait after it is final.
        owner->GetGameObject().SetActive(false);
        Note("after hiding");
        co_await db::NextFrame();
        Note("never");
    };
    db::RoutineHandle h = host->StartRoutine(hide(host));
    scene.Frame(0.02f);
    EXPECT_EQ(Count("after hiding"), 1);
    EXPECT_FALSE(host->IsRunning(h));
    host->GetGameObject().SetActive(true);
    scene.Frame(0.02f);
    EXPECT_EQ(Count("never"), 0);
}

TEST_F(Routines, DestroyingTheObjectStopsItsRoutines) {
    int destroyed = 0, resumes = 0;
    db::RoutineHandle h = host->StartRoutine(Guarded(&destroyed, &resumes));
    scene.Destroy(host->GetGameObject());
    scene.Frame(0.02f);
    EXPECT_EQ(destroyed, 1);
    // Asked of the scene instead of the host, because the host is gone once the frame has carried
    // out the destruction.
    EXPECT_FALSE(scene.Routines().IsRunning(h));
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

// The condition runs while the scene is working through its routines and destroys one of them. The
// pass must survive that and still resume the routine whose condition returned true.
TEST_F(Routines, ConditionMayStopTheRoutinesOfAnotherComponent) {
    auto& other = scene.CreateObject("Other").AddComponent<Recorder>("other");
    db::RoutineHandle victim = other.StartRoutine(EveryFrame("victim", 100));
    host->StartRoutine(Say("", db::WaitUntil([&] {
                                   other.StopAllRoutines();
                                   return true;
                               }),
                           "stopper done"));
    scene.Frame(0.02f);
    EXPECT_FALSE(other.IsRunning(victim));
    EXPECT_EQ(Count("stopper done"), 1);
}

TEST_F(Routines, SceneTeardownDestroysWaitingRoutines) {
    // Declared outside the inner scope so that the counters are still alive when the local scene
    // is torn down and the guard writes to them.
    int destroyed = 0, resumes = 0;
    {
        db::Scene local;
        auto& r = local.CreateObject("R").AddComponent<Recorder>("r");
        r.StartRoutine(Guarded(&destroyed, &resumes));
        local.Frame(0.02f);
    }
    EXPECT_EQ(destroyed, 1);
}

db::Routine Counting(int own, std::vector<int>* seen, int times) {
    int mine = own; // lives in the frame: frames sharing memory would mix these up
    for (int i = 0; i < times; ++i) {
        co_await db::NextFrame();
        (*seen)[static_cast<size_t>(own)] += mine;
    }
}

TEST_F(Routines, ReservedRoutinesAreMadeButNeverRun) {
    int destroyed = 0, resumes = 0;
    int made = 0;
    db::Routine::Reserve(30, [&] {
        ++made;
        return Guarded(&destroyed, &resumes);
    });
    EXPECT_EQ(made, 30);
    scene.Frame(0.1f);
    EXPECT_EQ(resumes, 0);
    // The guard is constructed only when the body starts running, and these bodies are never
    // started, so destroying them leaves the count at 0.
    EXPECT_EQ(destroyed, 0) << "a body that never began has nothing of its own to destroy";
    // The frames went back to the pool: a crowd started now runs as any other.
    for (int i = 0; i < 30; ++i) host->StartRoutine(Guarded(&destroyed, &resumes));
    scene.Frame(0.1f);
    EXPECT_EQ(resumes, 30);
    host->StopAllRoutines();
    EXPECT_EQ(destroyed, 30);
}

// Frames are recycled and made several at a time when the pool runs dry: crowds larger
// than any before, again and again, must each keep their own state.
TEST_F(Routines, CrowdsOfRoutinesKeepTheirOwnFrames) {
    for (int crowd : {3, 20, 45}) {
        std::vector<int> seen(static_cast<size_t>(crowd), 0);
        for (int r = 0; r < crowd; ++r) host->StartRoutine(Counting(r, &seen, 4));
        // Four waits are over within six frames, so each crowd has finished and given back its
        // frames before the next, larger one starts.
        for (int f = 0; f < 6; ++f) scene.Frame(0.1f);
        // Routine r adds its own number once per resume, so routine 44 must end at 4 * 44 = 176.
        // If two frames shared memory, one routine would add another's number and the sum would be
        // off.
        for (int r = 0; r < crowd; ++r) EXPECT_EQ(seen[static_cast<size_t>(r)], 4 * r) << "routine " << r << " of " << crowd;
    }
}

} // namespace
