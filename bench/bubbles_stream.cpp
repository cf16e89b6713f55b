// The bubble stream in steady play: a release every 0.1 s, each bubble rising to the water
// line and bursting there (rings, burst effect, back to its pool), and the swimmer catching
// the ones that pass it. Prints the cost per frame, the pool sizes and the heap allocations
// per frame once the pools are warm (target: 0). Allocations are counted by replacing the
// global operator new in this program only.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "support/CountingAllocator.h"
#include "bubbles/Bubble.h"
#include "bubbles/BubbleGenerator.h"
#include "bubbles/RegisterBubbles.h"
#include "platform/core/Scene.h"
#include "platform/data/JsonFile.h"
#include "platform/data/Template.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/GfxModule.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Surface.h"
#include "player/Zunn.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Twenty simulated seconds at 60 frames per second, about 200 releases at one per 0.1 s, so the
// pools can fill before anything is counted.
constexpr int kWarmFrames = 1200;
// One simulated minute; the per-frame figures are divided by this count.
constexpr int kMeasuredFrames = 3600;

// Makes an object holding a particle system with emission switched off, so it gives off nothing by
// itself and its particles must be asked for by other code. The caller gets a reference to the
// component on the scene's object.
db::ParticleSystem& Effect(db::Scene& scene, const char* name) {
    db::GameObject& o = scene.CreateObject(name);
    auto& p = o.AddComponent<db::ParticleSystem>();
    p.emission.enabled = false;
    p.maxParticles = 64;
    return p;
}

} // namespace

int main() {
    // The templates below name their component types by string, so the types are registered before
    // anything is built from them.
    db::Templates::RegisterAssetKind();
    db::RegisterPhysicsTypes();
    db::RegisterGfxTypes();
    deepbreath::RegisterBubblesComponents();
    // With a gravityScale of 0, gravity does not act on the bubble; its motion is left to the
    // Bubble component, which starts it at speed 3.
    db::Templates::Add("bench/bubble", db::ParseJson(R"({"name": "Bubble", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0},
        {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.2},
        {"type": "Bubble", "airValue": 5, "spread": [0.3, 0.2], "startSpeed": 3}]})",
                                                     "bench/bubble"));
    // A one-shot effect: no continuous rate, just 8 particles at time 0, within the cap of 16. It
    // neither loops nor starts on awake, so it has to be played explicitly.
    db::Templates::Add("bench/burst", db::ParseJson(R"({"name": "Burst", "components": [
        {"type": "ParticleSystem", "looping": false, "playOnAwake": false, "maxParticles": 16,
         "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 8}]}}]})",
                                                    "bench/burst"));

    db::Scene scene;
    db::PhysicsWorld physics;
    scene.AddSystem(physics);
    db::Camera::SetRenderSize({720, 1280});
    db::GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<db::Camera>().orthographicSize = 6.0f;
    cam.GetTransform().SetPosition({0.0f, -5.0f, 0.0f});

    auto& surface = scene.CreateObject("Surface").AddComponent<deepbreath::Surface>();
    // Surface keeps plain pointers to these two systems, so their objects must stay in the scene
    // as long as it uses them.
    surface.rings = &Effect(scene, "Rings");
    surface.splash = &Effect(scene, "Splash");

    scene.BeginBuild();
    db::GameObject& z = scene.CreateObject("Zunn");
    z.GetTransform().SetPosition({0.0f, -6.0f, 0.0f});
    z.AddComponent<db::Rigidbody2D>().gravityScale = 0.0f;
    auto& area = z.AddComponent<db::CircleCollider2D>();
    area.isTrigger = true;
    // With the bubble's radius of 0.2, the two triggers overlap once their centres are closer than
    // 0.8 units, at unit scale.
    area.radius = 0.6f;
    auto& zunn = z.AddComponent<deepbreath::Zunn>();
    // A limit this large is meant to keep oxygen from mattering during the 80 simulated seconds of
    // the run.
    zunn.maxOxygen = 1e9f;
    scene.EndBuild(z);
    zunn.playable = false; // it floats in place and catches what passes

    scene.BeginBuild();
    db::GameObject& g = scene.CreateObject("Bubbles");
    auto& generator = g.AddComponent<deepbreath::BubbleGenerator>();
    // These names must match the keys given to Templates::Add above. Small and big bubbles share
    // one burst template here.
    generator.bubbleTemplate.Bind("bench/bubble");
    generator.bubbleParticleTemplate.Bind("bench/burst");
    generator.bigBubbleParticleTemplate.Bind("bench/burst");
    generator.bubbleParticleDuration = 0.6f;
    generator.bigBubbleParticleDuration = 0.6f;
    scene.EndBuild(g);
    generator.UpdateFrequency(deepbreath::BubbleGenerator::FrequencySetting(2.0f, 0.1f, 0.05f));

    for (int i = 0; i < kWarmFrames; ++i) scene.Frame(kFrame);
    // A bubble is either idle or active, so the sum is unchanged when one moves between the lists.
    size_t pooled = generator.nonActiveBubbles.size() + generator.activeBubbles.size();
    // The counter is cumulative, so a cost is found as the difference of two readings.
    long before = bench::AllocationCount();
    auto t0 = std::chrono::steady_clock::now();
    long growthAllocations = 0; // in frames where a pool had to make a new object
    for (int i = 0; i < kMeasuredFrames; ++i) {
        size_t made = generator.nonActiveBubbles.size() + generator.activeBubbles.size() +
                      generator.nonActiveSmallParticles.size();
        long a = bench::AllocationCount();
        scene.Frame(kFrame);
        size_t after = generator.nonActiveBubbles.size() + generator.activeBubbles.size() +
                       generator.nonActiveSmallParticles.size();
        // Adds the whole frame's allocations, which frameAllocations also includes; this figure is
        // a part of that total, not an addition to it.
        if (after > made) growthAllocations += bench::AllocationCount() - a;
    }
    // Time and allocations are both read before the first printf, so the report itself is not
    // measured.
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    long frameAllocations = bench::AllocationCount() - before;

    std::printf("bubble stream: a release every ~0.1 s, bursting at the water line or on the swimmer\n");
    std::printf("  %d frames of %.4f s after %d warm-up frames\n", kMeasuredFrames, kFrame, kWarmFrames);
    // Seconds to microseconds per frame: 0.36 s of wall time over 3600 frames prints as 100.0.
    std::printf("  %.1f us per frame\n", wall / kMeasuredFrames * 1e6);
    std::printf("  bubbles made: %zu after warm-up, %zu at the end; in the water now: %zu\n", pooled,
                generator.nonActiveBubbles.size() + generator.activeBubbles.size(), generator.activeBubbles.size());
    // For example, 36 allocations over the 3600 frames print as 0.010 per frame.
    std::printf("  %.3f heap allocations per frame (%ld in all, %ld of them in frames where a pool grew)\n",
                static_cast<double>(frameAllocations) / kMeasuredFrames, frameAllocations, growthAllocations);
    return 0;
}
