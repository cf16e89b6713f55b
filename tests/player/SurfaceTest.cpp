// The water line: floating and breathing, jumping, falling back in, splashes and rings.
#include <gtest/gtest.h>

#include "platform/gfx/ParticleSystem.h"
#include "player/SwimmerWorld.h"

namespace deepbreath {
namespace {

using testing::SwimmerWorld;

// The view sits just below the surface, the dive started long ago.
struct AtTheSurface : SwimmerWorld {
    db::ParticleSystem* splash = nullptr;
    db::ParticleSystem* rings = nullptr;

    AtTheSurface() : SwimmerWorld(-4.0f) {
        splash = &Effect("Splash");
        rings = &Effect("Rings");
        surface->splash = splash;
        surface->rings = rings;
        Step(120);
        manager->startGameTime = 0.5f;
        zunn->oxygenLoss = 0.0f;
        zunn->oxygen = 10.0f;
    }
    // An effect that only shows what is emitted on purpose, and keeps it for a while.
    db::ParticleSystem& Effect(const char* name) {
        scene.BeginBuild();
        db::GameObject& o = scene.CreateObject(name);
        auto& p = o.AddComponent<db::ParticleSystem>();
        p.emission.enabled = false;
        p.startLifetime = {10.0f, 10.0f};
        scene.EndBuild(o);
        return p;
    }
};

TEST(ZunnSurface, ArrivingSlowlyFloatsOnTheLineAndBreathes) {
    AtTheSurface w;
    w.PlaceZunn({0.5f, 0.1f});
    w.Step();
    EXPECT_TRUE(w.zunn->onSurface);
    EXPECT_FALSE(w.zunn->inAir);
    EXPECT_EQ(w.ZunnPos().y, 0.0f);
    EXPECT_FLOAT_EQ(w.zunn->oxygen, 100.0f);
}

TEST(ZunnSurface, ArrivingAfterAStrokeJumps) {
    AtTheSurface w;
    w.PlaceZunn({0.5f, 0.1f});
    w.zunn->involuntarySpeed = {0.0f, 5.0f}; // above 3: boosting
    w.Step();
    EXPECT_TRUE(w.zunn->inAir);
    EXPECT_FALSE(w.zunn->onSurface);
    EXPECT_TRUE(w.manager->eccoJumped);
    EXPECT_EQ(w.zunn->voluntarySpeed, glm::vec2(0.0f));
    // Both gravities act in the air: 12 units per second per second.
    float vy = w.zunn->involuntarySpeed.y;
    w.Step();
    EXPECT_NEAR(w.zunn->involuntarySpeed.y, vy - 12.0f * SwimmerWorld::kFrame, 1e-4f);
}

TEST(ZunnSurface, FallingBackInSplashesAndEndsTheJump) {
    AtTheSurface w;
    w.zunn->inAir = true;
    w.PlaceZunn({0.5f, -0.5f});
    w.Step();
    EXPECT_FALSE(w.zunn->inAir);
    EXPECT_FALSE(w.zunn->onSurface);
    EXPECT_FLOAT_EQ(w.surface->lastSplash, w.Now());
}

TEST(ZunnSurface, TheFirstSecondAfterTheDiveDoesNotCount) {
    AtTheSurface w;
    w.manager->startGameTime = w.Now() - 0.5f;
    w.PlaceZunn({0.5f, 0.5f});
    w.Step();
    EXPECT_FALSE(w.zunn->onSurface);
    EXPECT_FLOAT_EQ(w.zunn->oxygen, 10.0f);
}

TEST(ZunnSurface, JustBelowTheLineNothingChanges) {
    AtTheSurface w;
    w.zunn->onSurface = true;
    w.PlaceZunn({0.5f, -0.005f});
    w.zunn->involuntarySpeed = {0.0f, 0.0f};
    w.Step();
    EXPECT_TRUE(w.zunn->onSurface);
}

TEST(Surface, ASplashWithinTheCooldownShowsNoParticleButItsRingsStillCome) {
    AtTheSurface w;
    w.PlaceZunn({0.5f, -3.0f}); // well under water: no rings of its own
    w.surface->Splash(1.0f, true);
    EXPECT_EQ(w.splash->ParticleCount(), 1);
    EXPECT_NEAR(w.splash->GetTransform().Position().y, 1.0f, 1e-5f);
    w.Step(6); // 0.1 s
    w.surface->Splash(2.0f, true);
    EXPECT_EQ(w.splash->ParticleCount(), 1);
    w.Step(70);
    EXPECT_EQ(w.rings->ParticleCount(), 6); // three rings for each splash
    EXPECT_NEAR(w.rings->GetTransform().Position().y, 0.25f, 1e-5f);
    w.surface->Splash(2.0f, true); // past the cooldown
    EXPECT_EQ(w.splash->ParticleCount(), 2);
}

TEST(ZunnSurface, FloatingLeavesARingEveryHalfSecond) {
    AtTheSurface w;
    w.PlaceZunn({0.5f, 0.1f});
    w.Step(61); // about one second of floating
    EXPECT_TRUE(w.zunn->onSurface);
    EXPECT_EQ(w.rings->ParticleCount(), 2);
    EXPECT_NEAR(w.rings->GetTransform().Position().x, 0.5f, 1e-4f);
}

TEST(Surface, ReportsEachSideOnce) {
    AtTheSurface w;
    w.PlaceZunn({0.5f, -1.0f});
    w.Step();
    EXPECT_TRUE(w.surface->isUnderwater);
    w.PlaceZunn({0.5f, 0.2f});
    w.Step();
    EXPECT_FALSE(w.surface->isUnderwater);
}

TEST(Surface, WaterLevelIsTheHeightOfTheSurfaceObject) {
    SwimmerWorld w;
    EXPECT_EQ(Surface::WaterLevel(), 0.0f);
    w.surface->GetTransform().SetPosition({0.0f, 1.5f, 0.0f});
    EXPECT_EQ(Surface::WaterLevel(), 1.5f);
}

} // namespace
} // namespace deepbreath
