#include "platform/core/Routine.h"

#include <cstdlib>
#include <new>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace db {

namespace {
// Size-class free lists for coroutine frames. Frames are only made and freed on the main
// thread, and the same routines are started again and again, so recycling removes the
// allocator from steady play.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 128; // frames up to 8 KiB are pooled

struct FreeFrame {
    FreeFrame* next;
};
FreeFrame* freeLists[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes; }
} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (!freeLists[c]) {
        // A new peak of routines of this size: make a few frames at once, so that the
        // next crowds larger still come from the pool.
        constexpr std::size_t kBatch = 8;
        auto* block = static_cast<unsigned char*>(::operator new(kBatch * c * kClassBytes));
        for (std::size_t i = kBatch; i-- > 0;) {
            auto* f = reinterpret_cast<FreeFrame*>(block + i * c * kClassBytes);
            f->next = freeLists[c];
            freeLists[c] = f;
        }
    }
    FreeFrame* f = freeLists[c];
    freeLists[c] = f->next;
    return f;
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c < kClasses) {
        auto* f = static_cast<FreeFrame*>(p);
        f->next = freeLists[c];
        freeLists[c] = f;
        return;
    }
    ::operator delete(p);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle waiter) {
    RoutineScheduler& s = *waiter.promise().scheduler;
    Component* owner = s.slots[waiter.promise().slot].owner;
    RoutineHandle started = s.Start(Routine(child), owner);
    if (!s.IsRunning(started)) return false; // it ended at once: carry on without a pause
    s.SetWait(waiter.promise().slot, WaitFor(started));
    return true;
}

bool Wait::await_suspend(Routine::Handle waiter) {
    RoutineScheduler& s = *waiter.promise().scheduler;
    if (kind == WaitKind::Routine && !s.IsRunning(target)) return false;
    s.SetWait(waiter.promise().slot, std::move(*this));
    return true;
}

RoutineScheduler::RoutineScheduler(const Time& t) : time(t) {
    // Room for a crowd of routines larger than a level runs at once, so that a new peak in
    // play does not grow the tables.
    constexpr std::size_t kRoutines = 256;
    slots.reserve(kRoutines);
    freeSlots.reserve(kRoutines);
    order.reserve(kRoutines);
    waiting.reserve(kRoutines / 4);
    wakeStack.reserve(kRoutines / 4);
}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& s : slots)
        if (s.inUse && s.handle) s.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& s = slots[index];
    s.handle = h;
    s.owner = owner;
    s.inUse = true;
    s.stopRequested = false;
    s.waitKind = WaitKind::None;
    s.orderIndex = static_cast<uint32_t>(order.size());
    order.push_back(index);
    h.promise().scheduler = this;
    h.promise().slot = index;
    ++running;
    if (owner) ++owner->runningRoutines;
    RoutineHandle handle = HandleOf(index);
    Resume(index);
    return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return !h.IsNone() && h.index < slots.size() && slots[h.index].inUse &&
           slots[h.index].generation == h.generation;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!IsRunning(h)) return;
    Slot& s = slots[h.index];
    if (s.executing) {
        s.stopRequested = true; // it is on the stack; destroy it when it next suspends
        return;
    }
    Release(h.index, false);
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (!owner || owner->runningRoutines == 0) return;
    for (uint32_t i = 0; i < slots.size(); ++i)
        if (slots[i].inUse && slots[i].owner == owner) Stop(HandleOf(i));
}

void RoutineScheduler::SetWait(uint32_t slot, Wait&& wait) {
    Slot& s = slots[slot];
    s.waitKind = wait.kind;
    s.waitFrame = time.FrameCount();
    s.condition = std::move(wait.condition);
    s.target = wait.target;
    switch (wait.kind) {
    case WaitKind::GameSeconds:
        s.until = time.GameTime() + wait.seconds;
        break;
    case WaitKind::RealSeconds:
        s.until = time.RealTime() + wait.seconds;
        break;
    case WaitKind::Routine:
        waiting.push_back({wait.target.index, HandleOf(slot)});
        break;
    default:
        break;
    }
}

bool RoutineScheduler::Ready(const Slot& s) const {
    switch (s.waitKind) {
    case WaitKind::None:
    case WaitKind::Frame:
        return true;
    case WaitKind::GameSeconds:
        return time.GameTime() >= s.until;
    case WaitKind::RealSeconds:
        return time.RealTime() >= s.until;
    case WaitKind::Condition:
        return s.condition && s.condition();
    case WaitKind::Routine:
    case WaitKind::Forever:
        return false; // woken by the routine it waits on, or never
    }
    return false;
}

void RoutineScheduler::Resume(uint32_t index) {
    Slot* s = &slots[index];
    s->waitKind = WaitKind::None;
    s->condition = nullptr;
    s->executing = true;
    Routine::Handle h = s->handle;
    h.resume();
    s = &slots[index]; // the body may have started routines and grown the table
    s->executing = false;
    if (std::exception_ptr error = h.promise().error) {
        Release(index, false);
        std::rethrow_exception(error);
    }
    if (s->stopRequested) {
        Release(index, false);
    } else if (h.done()) {
        Release(index, true);
    }
}

void RoutineScheduler::Release(uint32_t index, bool completed) {
    Slot& s = slots[index];
    s.handle.destroy();
    s.handle = {};
    s.inUse = false;
    s.condition = nullptr;
    const uint32_t endedGeneration = s.generation++;
    order[s.orderIndex] = UINT32_MAX;
    freeSlots.push_back(index);
    --running;
    if (s.owner) --s.owner->runningRoutines;
    s.owner = nullptr;
    // A resumed waiter often starts a routine at once (the next child of a loop), which takes
    // this very slot. So the waiters move to a stack shared by nested releases first, in the
    // order they began to wait; the lists keep their capacity, and steady play does not allocate.
    size_t base = wakeStack.size();
    auto kept = waiting.begin();
    for (const Waiting& w : waiting)
        if (w.target == index)
            wakeStack.push_back(w.waiter);
        else
            *kept++ = w;
    waiting.erase(kept, waiting.end());
    size_t end = wakeStack.size();
    if (completed) {
        for (size_t i = base; i < end; ++i) {
            RoutineHandle w = wakeStack[i];
            if (IsRunning(w) && slots[w.index].waitKind == WaitKind::Routine &&
                slots[w.index].target.index == index && slots[w.index].target.generation == endedGeneration)
                Resume(w.index);
        }
    }
    wakeStack.resize(base);
}

void RoutineScheduler::ResumeAll() {
    size_t count = order.size();
    for (size_t i = 0; i < count; ++i) {
        uint32_t index = order[i];
        if (index == UINT32_MAX) continue;
        Slot& s = slots[index];
        if (!s.executing && s.waitFrame < time.FrameCount() && Ready(s)) Resume(index);
    }
    CompactOrder();
}

void RoutineScheduler::CompactOrder() {
    // Every routine that has not ended keeps its place in the order: when they fill it,
    // none has ended since the last compaction and there is nothing to close up.
    if (order.size() == running) return;
    size_t out = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        uint32_t index = order[i];
        if (index == UINT32_MAX) continue;
        slots[index].orderIndex = static_cast<uint32_t>(out);
        order[out++] = index;
    }
    order.resize(out);
}

} // namespace db
