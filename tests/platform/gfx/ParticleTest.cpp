/*
 * Steps particle systems and a trail through short fixed time steps and compares the number of
 * live particles or points with what rate, lifetime and duration predict. Most tests advance the
 * system directly with Simulate, while the scene test and the trail test go through whole scene
 * frames. Counts that depend on where a step falls are allowed to be off by one.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/gfx/TrailRenderer.h"

namespace db {
namespace {

struct Particles : ::testing::Test {
    Scene scene;
    ParticleSystem* ps = nullptr;
    void SetUp() override {
        Random::Shared().Seed(7);
        GameObject& o = scene.CreateObject("Effect");
        ps = &o.AddComponent<ParticleSystem>();
        // Equal ends fix every lifetime at one second, so at 10 particles a second the count
        // settles at 10.
        ps->startLifetime = {1.0f, 1.0f};
        ps->emission.rateOverTime = 10.0f;
    }
    void Run(float seconds, float step = 0.05f) {
        // The small margin absorbs rounding in the summed time: without it, half a second in steps
        // of 0.05 could take an eleventh step.
        for (float t = 0; t < seconds - 1e-4f; t += step) ps->Simulate(step);
    }
};

TEST_F(Particles, RateOverTimeFillsUpToRateTimesLifetime) {
    ASSERT_TRUE(ps->IsPlaying()); // play on awake
    Run(0.5f);
    EXPECT_NEAR(ps->ParticleCount(), 5, 1);
    Run(3.0f);
    EXPECT_NEAR(ps->ParticleCount(), 10, 1); // births and deaths balance
}

TEST_F(Particles, StopEndsEmissionAndLeavesParticlesToDie) {
    Run(2.0f);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    int alive = ps->ParticleCount();
    EXPECT_GT(alive, 0);
    Run(0.5f);
    EXPECT_LT(ps->ParticleCount(), alive);
    // Now 1.1 seconds have passed since Stop, longer than the one-second lifetime, so the last
    // particle must be gone.
    Run(0.6f);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Particles, EmissionSwitchEmitAndClear) {
    ps->emission.enabled = false;
    Run(1.0f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    // Emit works with the emission switch off; the switch holds back only what the system emits by
    // itself.
    ps->Emit(15);
    EXPECT_EQ(ps->ParticleCount(), 15);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Particles, MaxParticlesCapsTheCount) {
    ps->maxParticles = 20;
    ps->Emit(50);
    EXPECT_EQ(ps->ParticleCount(), 20);
}

TEST_F(Particles, BurstsFireOncePerCycleOfALoopingSystem) {
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.5f, 7}};
    ps->duration = 1.0f;
    ps->startLifetime = {0.2f, 0.2f};
    int seen = 0;
    int previous = 0;
    // Particles live 0.2 s and bursts come 1 s apart, so each burst starts from an empty system.
    // Adding up the rises in the count then gives the particles made: 3 * 7 = 21.
    for (int i = 0; i < 60; ++i) { // 3 seconds: three cycles
        ps->Simulate(0.05f);
        if (ps->ParticleCount() > previous) seen += ps->ParticleCount() - previous;
        previous = ps->ParticleCount();
    }
    EXPECT_EQ(seen, 21);
}

TEST_F(Particles, ANonLoopingSystemStopsAfterItsDurationAndItsParticles) {
    ps->looping = false;
    ps->duration = 0.5f;
    Run(0.6f);
    // Emission ended at 0.5 s after about 10 * 0.5 = 5 particles, and all of them are still alive,
    // as they last a second.
    int made = ps->ParticleCount();
    EXPECT_NEAR(made, 5, 1);
    EXPECT_FALSE(ps->IsEmitting());
    Run(1.0f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(Particles, PlayStopAndClearReachChildSystems) {
    GameObject& child = scene.CreateObject("Sparks", &ps->GetGameObject());
    auto& sparks = child.AddComponent<ParticleSystem>();
    sparks.playOnAwake = false;
    sparks.emission.rateOverTime = 20.0f;
    ps->Stop();
    EXPECT_FALSE(sparks.IsPlaying());
    ps->Play();
    EXPECT_TRUE(sparks.IsPlaying());
    // Only the child is stepped here, so its particles show that Play on the parent started it.
    sparks.Simulate(0.5f);
    EXPECT_GT(sparks.ParticleCount(), 0);
    ps->Clear();
    EXPECT_EQ(sparks.ParticleCount(), 0);
    ps->Stop(true, true);
    EXPECT_FALSE(sparks.IsPlaying());
}

TEST_F(Particles, SceneFramesDriveTheSimulationInGameTime) {
    for (int i = 0; i < 30; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_NEAR(ps->ParticleCount(), 5, 1);
    // At time scale 0 the frames go on but game time stands still, so particles are neither born
    // nor die.
    scene.GetTime().SetTimeScale(0.0f);
    int paused = ps->ParticleCount();
    for (int i = 0; i < 30; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(ps->ParticleCount(), paused);
}

TEST(Trail, PointsFadeAfterTheTrailsTimeAndClearForgetsThem) {
    Scene scene;
    GameObject& o = scene.CreateObject("Mover");
    auto& trail = o.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;
    // Each move of 0.2 is longer than the minimum distance of 0.1, so each frame adds a point.
    for (int i = 0; i < 20; ++i) {
        o.GetTransform().SetPosition({0.2f * float(i), 0.0f, 0.0f});
        scene.Frame(0.05f);
    }
    // Half a second of 0.05 s frames keeps about ten points.
    EXPECT_NEAR(trail.PointCount(), 10, 1);
    for (int i = 0; i < 5; ++i) scene.Frame(0.05f); // standing still adds nothing
    // Another 0.25 s drops the five or so oldest of the ten points.
    EXPECT_NEAR(trail.PointCount(), 5, 1);
    trail.Clear();
    EXPECT_EQ(trail.PointCount(), 0);
}

} // namespace
} // namespace db
