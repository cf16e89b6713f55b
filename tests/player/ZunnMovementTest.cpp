// Swimming: impulses and their decay, facing, strokes, pushes, the late clamp, the dead rise.
#include <gtest/gtest.h>

#include "platform/physics/Rigidbody2D.h"
#include "player/SwimmerWorld.h"

namespace deepbreath {
namespace {

using testing::SwimmerWorld;

TEST(ZunnMovement, SmallImpulseVanishesOnScreenButDecaysOffScreen) {
    struct Case {
        glm::vec2 place;
        bool kept;
    };
    // The view is centred on (0, -10), 5 high each way; off screen means more than 1 beyond.
    for (Case c : {Case{{0.0f, -10.0f}, false}, Case{{0.0f, -16.5f}, true}}) {
        SwimmerWorld w;
        w.zunn->keyboardControl = true; // no edge push
        w.PlaceZunn(c.place);
        w.zunn->involuntarySpeed = {0.0f, 0.5f}; // exactly minSpeed
        w.Step();
        if (c.kept)
            EXPECT_NEAR(w.zunn->involuntarySpeed.y, 0.5f - SwimmerWorld::kFrame, 1e-5f);
        else
            EXPECT_EQ(w.zunn->involuntarySpeed, glm::vec2(0.0f));
    }
}

TEST(ZunnMovement, ImpulsesDecayLinearlyAndAreNeverReversed) {
    SwimmerWorld w;
    w.zunn->deceleration = 1.0f;
    w.zunn->involuntarySpeed = {3.0f, 0.0f};
    w.Step(60);
    EXPECT_NEAR(w.zunn->involuntarySpeed.x, 2.0f, 1e-3f);
    w.zunn->minSpeed = 0.0f;
    w.zunn->involuntarySpeed = {0.01f, 0.0f}; // smaller than one frame's decay
    w.Step();
    EXPECT_EQ(w.zunn->involuntarySpeed, glm::vec2(0.0f));
}

TEST(ZunnMovement, InTheAirTheImpulseDoesNotDecayOnlyGravityActs) {
    SwimmerWorld w;
    w.Step(); // a frame time for the direct calls below
    w.zunn->inAir = true;
    w.zunn->involuntarySpeed = {2.0f, 1.0f};
    w.zunn->DoFixedUpdate();
    EXPECT_EQ(w.zunn->involuntarySpeed, glm::vec2(2.0f, 1.0f));
}

TEST(ZunnMovement, AReversalSnapsTheFacingSmallerTurnsBlend) {
    struct Case {
        glm::vec2 velocity;
        float oxygen;
        glm::vec2 expected;
    };
    float f = SwimmerWorld::kFrame;
    const Case cases[] = {
        {{-3.0f, 0.0f}, 100.0f, {-1.0f, 0.0f}},                 // reversal: snaps
        {{0.0f, 3.0f}, 100.0f, {1.0f - 20 * f, 20 * f}},       // a quarter turn blends at 20/s
        {{0.0f, 3.0f}, 0.0f, {1.0f - 3 * f, 3 * f}},           // out of oxygen at 3/s
    };
    for (const Case& c : cases) {
        SwimmerWorld w;
        w.zunn->oxygenLoss = 0.0f;
        w.zunn->oxygen = c.oxygen;
        w.zunn->direction = {1.0f, 0.0f};
        w.zunn->involuntarySpeed = c.velocity;
        w.zunn->rb->SetVelocity(c.velocity);
        w.Step();
        EXPECT_NEAR(w.zunn->direction.x, c.expected.x, 1e-3f) << c.oxygen;
        EXPECT_NEAR(w.zunn->direction.y, c.expected.y, 1e-3f) << c.oxygen;
    }
}

TEST(ZunnMovement, KeyboardStrokeAddsAnImpulseAlongTheFacingButDoesNotChain) {
    SwimmerWorld w;
    w.zunn->direction = {0.0f, -1.0f};
    w.PressStroke();
    w.Step();
    EXPECT_EQ(w.manager->swimStrokes, 1);
    EXPECT_NEAR(w.zunn->involuntarySpeed.y, -6.0f + SwimmerWorld::kFrame, 1e-4f);
    w.PressStroke(); // the impulse is still above minBoostSpeed
    w.Step();
    EXPECT_EQ(w.manager->swimStrokes, 1);
}

TEST(ZunnMovement, NoKeyboardStrokeWhileStunnedOrRightAfterThePauseMenu) {
    for (int blocker = 0; blocker < 2; ++blocker) {
        SwimmerWorld w;
        w.zunn->direction = {0.0f, -1.0f};
        if (blocker == 0) w.zunn->stunTimer = 1.0f;
        if (blocker == 1) w.manager->wasPaused = true;
        w.PressStroke();
        w.Step();
        EXPECT_EQ(w.manager->swimStrokes, 0) << blocker;
    }
}

TEST(ZunnMovement, SteeredSpeedIsAFifthWhenOutOfOxygen) {
    SwimmerWorld w;
    w.zunn->oxygenLoss = 0.0f;
    w.zunn->oxygen = 0.0f;
    w.SetAxes(1.0f, 0.0f);
    w.Step();
    EXPECT_NEAR(w.zunn->voluntarySpeed.x, 3.0f * 0.2f, 1e-5f);
}

TEST(ZunnMovement, TouchSteeredSwimmerWithoutTargetIsPushedBackIntoView) {
    SwimmerWorld w;
    w.zunn->keyboardControl = false;
    w.PlaceZunn({0.0f, -16.5f}); // more than a unit below the bottom edge at -15
    w.Step();
    EXPECT_GT(w.zunn->involuntarySpeed.y, 0.0f);
    SwimmerWorld k;
    k.zunn->keyboardControl = true;
    k.PlaceZunn({0.0f, -16.5f});
    k.Step();
    EXPECT_EQ(k.zunn->involuntarySpeed, glm::vec2(0.0f));
}

TEST(ZunnMovement, WhileWavesAreSkippedTheSwimmerIsPushedDownIntoTheDescendingView) {
    SwimmerWorld w;
    ProgressionHandler progression;
    ProgressionHandler::instance = &progression;
    progression.wavesLeftToSkip = 1;
    w.zunn->keyboardControl = true;
    // Left behind above the racing view (more than a unit off screen, where small impulses
    // are kept): the push builds up, less one frame's decay.
    w.PlaceZunn({0.0f, -3.5f});
    w.Step();
    EXPECT_NEAR(w.zunn->involuntarySpeed.y, -11.0f * SwimmerWorld::kFrame, 1e-4f);
    progression.wavesLeftToSkip = 0;
    w.zunn->involuntarySpeed = glm::vec2(0.0f);
    w.Step();
    EXPECT_EQ(w.zunn->involuntarySpeed, glm::vec2(0.0f));
    ProgressionHandler::instance = nullptr;
}

TEST(ZunnMovement, TheLateClampBoundsTheSwimmerAroundTheView) {
    // Half width 5 * 0.5625 = 2.8125; x is bounded around world x = 0 even with the camera
    // off centre.
    struct Case {
        glm::vec2 place;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {{0.0f, 10.0f}, {0.0f, -1.0f}},    // 4 above the top edge at -5
        {{0.0f, -40.0f}, {0.0f, -19.0f}},  // 4 below the bottom edge at -15
        {{30.0f, -10.0f}, {4.8125f, -10.0f}},
        {{-30.0f, -10.0f}, {-4.8125f, -10.0f}},
    };
    for (const Case& c : cases) {
        SwimmerWorld w;
        w.camera->GetTransform().SetPosition({3.0f, -10.0f, 0.0f});
        w.zunn->playable = false; // nothing moves it but the clamp
        w.PlaceZunn(c.place);
        w.Step();
        EXPECT_NEAR(w.ZunnPos().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(w.ZunnPos().y, c.expected.y, 1e-4f);
    }
}

TEST(ZunnMovement, AtTheEndingTheSteeredSpeedIsHalved) {
    SwimmerWorld w;
    ProgressionHandler progression;
    ProgressionHandler::instance = &progression;
    progression.SetGameCompleted(true);
    w.Step();
    w.zunn->voluntarySpeed = {2.0f, 0.0f};
    w.zunn->involuntarySpeed = {0.0f, 0.0f};
    w.zunn->DoFixedUpdate();
    EXPECT_NEAR(w.zunn->rb->Velocity().x, 1.0f, 1e-5f);
    ProgressionHandler::instance = nullptr;
}

TEST(ZunnMovement, ADeadSwimmerRisesAndStopsSixUnitsAboveTheView) {
    SwimmerWorld w;
    w.Step(); // a frame time for the direct calls below
    w.zunn->isDead = true;
    w.PlaceZunn({0.0f, -10.0f});
    w.zunn->DoFixedUpdate();
    EXPECT_NEAR(w.ZunnPos().y, -10.0f + 5.0f * SwimmerWorld::kFrame, 1e-4f);
    w.PlaceZunn({0.0f, 0.9f}); // top edge -5, + 6 = 1
    for (int i = 0; i < 120; ++i) w.zunn->DoFixedUpdate();
    EXPECT_GE(w.ZunnPos().y, 1.0f);
    EXPECT_LT(w.ZunnPos().y, 1.0f + 5.0f * SwimmerWorld::kFrame + 1e-4f);
}

TEST(ZunnMovement, StopAndKnockClearTheTarget) {
    SwimmerWorld w;
    w.zunn->targeting = true;
    w.zunn->Knock({4.0f, 1.0f});
    EXPECT_EQ(w.zunn->involuntarySpeed, glm::vec2(4.0f, 1.0f));
    EXPECT_FALSE(w.zunn->targeting);
    w.zunn->targeting = true;
    w.zunn->voluntarySpeed = {1.0f, 1.0f};
    w.zunn->Stop();
    EXPECT_EQ(w.zunn->Velocity(), glm::vec2(0.0f));
    EXPECT_FALSE(w.zunn->targeting);
}

} // namespace
} // namespace deepbreath
