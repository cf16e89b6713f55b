// The arrow that marks an off-screen swimmer.
#include <gtest/gtest.h>

#include "platform/gfx/ParticleSystem.h"
#include "player/OffscreenArrow.h"
#include "player/SwimmerWorld.h"

namespace deepbreath {
namespace {

using testing::SwimmerWorld;

// Adds an arrow under the swimmer and a particle trail under the arrow, then runs one frame, so
// each test starts with an arrow that has already updated once.
struct WithArrow : SwimmerWorld {
    OffscreenArrow* arrow = nullptr;
    db::SpriteRenderer* arrowSprite = nullptr;
    db::ParticleSystem* trail = nullptr;

    WithArrow() {
        scene.BeginBuild();
        db::GameObject& a = scene.CreateObject("Arrow", &zunn->GetGameObject());
        arrowSprite = &a.AddComponent<db::SpriteRenderer>();
        arrow = &a.AddComponent<OffscreenArrow>();
        db::GameObject& p = scene.CreateObject("Trail", &a);
        trail = &p.AddComponent<db::ParticleSystem>();
        scene.EndBuild(a);
        zunn->playable = false; // the swimmer stays where it is put
        Step();
    }
};

// The fixture never assigns target or particles: the arrow takes them from its parent and its
// child, and keeps the target after leaving the parent.
TEST(OffscreenArrow, DetachesAndTracksItsParent) {
    WithArrow w;
    EXPECT_EQ(w.arrow->target, &w.zunn->GetTransform());
    EXPECT_EQ(w.arrow->GetTransform().Parent(), nullptr);
    EXPECT_EQ(w.arrow->particles, w.trail);
}

TEST(OffscreenArrow, ShowsOnlyWhileTheTargetIsOffScreen) {
    struct Case {
        glm::vec2 place;
        bool shown;
    };
    // View: x within ±2.8125, y within -15..-5.
    const Case cases[] = {
        {{0.0f, -10.0f}, false},
        {{0.0f, -15.0f}, false}, // exactly on the bottom edge counts as on screen
        {{0.0f, -17.0f}, true},
        {{-2.9f, -10.0f}, true},
    };
    // A new world for each case, so no arrow state carries over from the one before.
    for (const Case& c : cases) {
        WithArrow w;
        w.PlaceZunn(c.place);
        w.Step();
        EXPECT_EQ(w.trail->emission.enabled, c.shown) << c.place.x << "," << c.place.y;
        EXPECT_EQ(w.arrowSprite->Enabled(), c.shown) << c.place.x << "," << c.place.y;
    }
}

TEST(OffscreenArrow, SitsHalfAUnitInsideTheEdgeAndPointsAtTheTarget) {
    WithArrow w;
    w.PlaceZunn({0.0f, -20.0f});
    w.Step();
    w.Step(); // the pointing uses the arrow's place before its move
    glm::vec3 p = w.arrow->GetTransform().Position();
    // The bottom edge is at -10 - 5 = -15, and half a unit inside it is -14.5.
    EXPECT_NEAR(p.y, -14.5f, 1e-4f);
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    // The arrow points along its local right axis, here straight down.
    EXPECT_NEAR(w.arrow->GetTransform().Right().y, -1.0f, 1e-4f);
}

TEST(OffscreenArrow, TouchControlShowsOnlyTheParticlesAndTheEndingNothing) {
    WithArrow w;
    w.zunn->keyboardControl = false;
    w.PlaceZunn({0.0f, -20.0f});
    w.Step();
    EXPECT_TRUE(w.trail->emission.enabled);
    EXPECT_FALSE(w.arrowSprite->Enabled());

    ProgressionHandler progression;
    ProgressionHandler::instance = &progression;
    progression.SetGameCompleted(true);
    // The swimmer is still off screen at -20, so only the completed game can switch the trail off.
    w.Step();
    EXPECT_FALSE(w.trail->emission.enabled);
    // The handler is a local of this test, so the static pointer must be cleared before it goes
    // out of scope or later tests would read a dead object.
    ProgressionHandler::instance = nullptr;
}

} // namespace
} // namespace deepbreath
