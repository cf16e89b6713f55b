#pragma once
// Timed routines: C++20 coroutines that a component starts and the scene resumes once per
// frame, after the frame callbacks. A routine runs at once up to its first wait, then waits
// seconds of game time, seconds of real time, one frame, a condition, or another routine.
// Stopping a routine destroys it where it waits; whoever waited on it stays suspended.
// Coroutine frames come from a recycling pool so that steady play does not allocate.
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "platform/core/Coroutine.h"

namespace db {

class Component;
class RoutineScheduler;
class Time;

struct RoutineHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool IsNone() const { return index == UINT32_MAX; }
};

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = UINT32_MAX;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // A routine that throws (bad data met mid-sequence) ends there; the scheduler passes
        // the exception on to whoever runs the frame, instead of terminating the program.
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

    // Fills the frame pool for `count` routines like those `make` returns running at once:
    // they are made and dropped unstarted (a body runs only once started), so their frames
    // wait in the pool. For routines that come in crowds, or only late in a game.
    template <class Make> static void Reserve(std::size_t count, Make&& make) {
        std::vector<Routine> made;
        made.reserve(count);
        for (std::size_t i = 0; i < count; ++i) made.push_back(make());
    }

    // `co_await SomeRoutine()` starts it for the same owner and waits until it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle waiter);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    Handle handle;
};

enum class WaitKind : uint8_t { None, Frame, GameSeconds, RealSeconds, Condition, Routine, Forever };

struct Wait {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    std::function<bool()> condition;
    RoutineHandle target;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle waiter);
    void await_resume() const noexcept {}
};

inline Wait NextFrame() { return {WaitKind::Frame}; }
inline Wait WaitSeconds(float s) { return {WaitKind::GameSeconds, s}; }
inline Wait WaitRealSeconds(float s) { return {WaitKind::RealSeconds, s}; }
inline Wait WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Condition, 0.0, std::move(condition)};
}
// Waits until the started routine ends; a routine that is no longer running does not wait.
inline Wait WaitFor(RoutineHandle target) { return {WaitKind::Routine, 0.0, {}, target}; }

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    // Resumes every routine whose wait is over. A wait begun in this frame (in Update, in
    // Start, by a routine resumed just now) is first checked in the next frame.
    void ResumeAll();
    size_t RunningCount() const { return running; }

private:
    friend struct Wait;
    friend struct Routine::ChildAwaiter;
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        uint32_t generation = 1;
        uint32_t orderIndex = 0;
        WaitKind waitKind = WaitKind::None;
        int64_t waitFrame = 0; // a wait begun in a frame is first checked in the next one
        double until = 0.0;
        std::function<bool()> condition;
        RoutineHandle target;
        bool inUse = false;
        bool executing = false;
        bool stopRequested = false;
    };

    RoutineHandle HandleOf(uint32_t slot) const { return {slot, slots[slot].generation}; }
    void SetWait(uint32_t slot, Wait&& wait);
    bool Ready(const Slot& s) const;
    void Resume(uint32_t slot);
    void Release(uint32_t slot, bool completed);
    void CompactOrder();

    // A routine waiting for another to end (the other's slot), in the order they began.
    struct Waiting {
        uint32_t target;
        RoutineHandle waiter;
    };

    const Time& time;
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> order; // slots in start order; UINT32_MAX marks a finished one
    std::vector<Waiting> waiting;
    std::vector<RoutineHandle> wakeStack; // waiters of the routines being released
    size_t running = 0;
};

} // namespace db
