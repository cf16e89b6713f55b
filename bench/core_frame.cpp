// The engine core's frame under load: 5,000 objects with fixed-step, frame and after-frame
// callbacks, and 1,000 routines waiting in every way a routine can wait. Prints the cost
// per object per frame and the heap allocations per frame once play is steady (target: 0).
// Allocations are counted by replacing the global operator new in this program only.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "support/CountingAllocator.h"
#include "platform/core/Scene.h"

namespace {

constexpr int kObjects = 5000;
constexpr int kRoutines = 1000;
constexpr int kWarmFrames = 240;
constexpr int kMeasuredFrames = 600;

// A little work in each callback, as a creature's steering would do.
class Mover : public db::Component {
public:
    float phase = 0.0f;
    bool pulse = false;
    int fixedSteps = 0;

    void FixedUpdate() override {
        ++fixedSteps;
        phase += GetScene().GetTime().DeltaTime();
    }
    void Update() override {
        glm::vec3 p = GetTransform().LocalPosition();
        p.x += 0.001f * (phase > 1.0f ? -1.0f : 1.0f);
        GetTransform().SetLocalPosition(p);
        pulse = (fixedSteps & 7) == 0;
    }
    void LateUpdate() override {
        if (phase > 2.0f) phase -= 2.0f;
    }

    // Each routine waits in one of the ways game code does, for ever.
    db::Routine Frames() {
        for (;;) co_await db::NextFrame();
    }
    db::Routine Seconds(float s) {
        for (;;) co_await db::WaitSeconds(s);
    }
    db::Routine RealSeconds(float s) {
        for (;;) co_await db::WaitRealSeconds(s);
    }
    db::Routine Until() {
        for (;;) co_await db::WaitUntil([this] { return pulse; });
    }
    db::Routine Child(float s) { co_await db::WaitSeconds(s); }
    // Starts a child routine every round: the frame pool must recycle their frames.
    db::Routine Parent(float s) {
        for (;;) co_await Child(s);
    }
    db::Routine Watcher(db::RoutineHandle target) {
        co_await db::WaitFor(target);
        for (;;) co_await db::NextFrame();
    }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

int main() {
    db::Scene scene;
    std::vector<Mover*> movers;
    movers.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        db::GameObject& o = scene.CreateObject("Mover");
        o.GetTransform().SetLocalPosition(glm::vec3(static_cast<float>(i % 100), static_cast<float>(i / 100), 0));
        Mover& m = o.AddComponent<Mover>();
        m.phase = static_cast<float>(i % 17) * 0.1f;
        movers.push_back(&m);
    }
    for (int i = 0; i < kRoutines; ++i) {
        Mover& m = *movers[static_cast<size_t>(i) * kObjects / kRoutines];
        float s = 0.05f + 0.01f * static_cast<float>(i % 50);
        switch (i % 6) {
        case 0: m.StartRoutine(m.Frames()); break;
        case 1: m.StartRoutine(m.Seconds(s)); break;
        case 2: m.StartRoutine(m.RealSeconds(s)); break;
        case 3: m.StartRoutine(m.Until()); break;
        case 4: m.StartRoutine(m.Parent(s)); break;
        case 5: {
            // Waits on a routine that ends after a while, then goes on a frame at a time.
            db::RoutineHandle target = m.StartRoutine(m.Child(s * 4));
            m.StartRoutine(m.Watcher(target));
            break;
        }
        }
    }

    const float frameTime = 1.0f / 60.0f;
    for (int f = 0; f < kWarmFrames; ++f) scene.Frame(frameTime);

    long allocationsBefore = bench::AllocationCount();
    long bytesBefore = bench::AllocatedBytes();
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kMeasuredFrames; ++f) scene.Frame(frameTime);
    double wall = Seconds(std::chrono::steady_clock::now() - start);
    long frameAllocations = bench::AllocationCount() - allocationsBefore;
    long frameBytes = bench::AllocatedBytes() - bytesBefore;

    std::printf("core frame: %d objects (fixed step, frame and after-frame callbacks), %zu routines running\n",
                kObjects, scene.Routines().RunningCount());
    std::printf("  %d frames of %.4f s after %d warm-up frames\n", kMeasuredFrames, frameTime, kWarmFrames);
    std::printf("  %.1f us per frame\n", wall / kMeasuredFrames * 1e6);
    std::printf("  %.2f ns per object per frame\n", wall / kMeasuredFrames / kObjects * 1e9);
    std::printf("  %.3f heap allocations per frame (%ld in all, %ld bytes)\n",
                static_cast<double>(frameAllocations) / kMeasuredFrames, frameAllocations, frameBytes);
    return 0;
}
