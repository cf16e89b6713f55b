// Control input: the axes, the touch target and touch strokes, and what must not steer.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/ui/EventSystem.h"
#include "player/SwimmerWorld.h"

namespace deepbreath {
namespace {

using testing::SwimmerWorld;

TEST(ZunnInput, AxesSteerAndSwitchToKeyboard) {
    SwimmerWorld w;
    // Starting in the touch scheme shows that the axes themselves make the switch. The input (0.5,
    // -1) is about 1.12 long, so normalising it would fail the exact comparison.
    w.zunn->keyboardControl = false;
    w.SetAxes(0.5f, -1.0f);
    w.Step();
    EXPECT_EQ(w.zunn->input, glm::vec2(0.5f, -1.0f)); // no dead zone, no normalisation
    EXPECT_TRUE(w.zunn->keyboardControl);
}

TEST(ZunnInput, PausedGameReadsNoAxes) {
    SwimmerWorld w;
    w.manager->paused = true;
    w.SetAxes(1.0f, 0.0f);
    w.Step();
    EXPECT_EQ(w.zunn->input, glm::vec2(0.0f));
}

TEST(ZunnInput, WithoutControlHeadsDownAndAwayFromTheCentreLine) {
    SwimmerWorld w;
    w.zunn->hasControl = false;
    // At x = 1 the swimmer is right of the centre line, so away from it means positive x. The axes
    // point up, against the expected downward heading, so obeying them would show.
    w.PlaceZunn({1.0f, -10.0f});
    w.SetAxes(0.0f, 1.0f); // ignored
    w.Step();
    EXPECT_LT(w.zunn->input.y, 0.0f);
    EXPECT_GT(w.zunn->input.x, 0.0f);
    EXPECT_NEAR(glm::length(w.zunn->input), 1.0f, 1e-5f);
    // Ignored axes must not change the control scheme either, unlike axes that really steer.
    EXPECT_FALSE(w.zunn->keyboardControl);
}

TEST(ZunnInput, FarTouchStrokesAndSteersTowardsTheTarget) {
    SwimmerWorld w;
    w.Step(30); // game time well past the cooldown
    // The heading is up and the press at y = -4 lies 6 above the swimmer at y = -10, so this is a
    // press in front, the kind that has to wait for the cooldown.
    w.zunn->direction = {0.0f, 1.0f};
    w.Pointer({0.0f, -4.0f}, true); // 6 below: farther than the threshold of 5
    w.Step();
    EXPECT_TRUE(w.zunn->targeting);
    EXPECT_FALSE(w.zunn->keyboardControl);
    EXPECT_EQ(w.manager->swimStrokes, 1);
    // Equal times tie the stroke to this very touch.
    EXPECT_FLOAT_EQ(w.zunn->timeOfLastTouch, w.zunn->timeOfLastBoost);
    EXPECT_TRUE(w.zunn->IsBoosting());
    EXPECT_NE(w.zunn->input, glm::vec2(0.0f));
}

TEST(ZunnInput, NearTouchMovesTheTargetButIsNoStrokeUnlessDrowning) {
    struct Case {
        float oxygen;
        int strokes;
    };
    // Both cases press at the same spot, 2 units away, and both must move the target. Only the
    // empty oxygen store turns the near press into a stroke.
    for (Case c : {Case{100.0f, 0}, Case{0.0f, 1}}) {
        SwimmerWorld w;
        // Without the drain the oxygen set below is still exact when the press is handled.
        w.zunn->oxygenLoss = 0.0f;
        w.Step(30);
        w.zunn->oxygen = c.oxygen;
        w.Pointer({2.0f, -10.0f}, true); // 2 away: inside the threshold
        w.Step();
        EXPECT_TRUE(w.zunn->targeting) << c.oxygen;
        EXPECT_NEAR(w.zunn->targetPosition.x, 2.0f, 0.02f);
        EXPECT_EQ(w.manager->swimStrokes, c.strokes) << c.oxygen;
    }
}

TEST(ZunnInput, TouchOnTheSwimmerItselfStopsSteeringAndTheAxesTakeOver) {
    SwimmerWorld w;
    w.Step(30);
    w.Pointer({3.0f, -10.0f}, true);
    w.Step();
    ASSERT_TRUE(w.zunn->targeting);
    // The place is taken from the swimmer's present position, since the frame before may have
    // moved it. A distance of 0.1 counts as touching the swimmer.
    w.Pointer(w.ZunnPos() + glm::vec2(0.1f, 0.0f), false);
    w.SetAxes(-1.0f, 0.0f);
    w.Step();
    EXPECT_FALSE(w.zunn->targeting);
    // The exact axis value shows that nothing of the old target at x = 3 is left in the input.
    EXPECT_EQ(w.zunn->input, glm::vec2(-1.0f, 0.0f));
}

TEST(ZunnInput, TwoPressesInFrontWithinTheCooldownGiveOneStrokeAPressBehindStrokesAtOnce) {
    SwimmerWorld w;
    w.Step(30);
    // Front and behind are judged against this heading. Steering turns it, so it is set again
    // before each press to keep the three cases clear.
    w.zunn->direction = {1.0f, 0.0f};
    w.Pointer({6.0f, -10.0f}, true); // in front
    w.Step();
    EXPECT_EQ(w.manager->swimStrokes, 1);
    w.zunn->direction = {1.0f, 0.0f};
    // About 6 units away, beyond the threshold of 5, so only the cooldown can hold this stroke
    // back.
    w.Pointer(w.ZunnPos() + glm::vec2(6.0f, 0.5f), true); // in front again, 0.03 s later
    w.Step();
    EXPECT_EQ(w.manager->swimStrokes, 1);
    w.zunn->direction = {1.0f, 0.0f};
    w.Pointer(w.ZunnPos() + glm::vec2(-6.0f, 0.0f), true); // behind: no cooldown
    w.Step();
    EXPECT_EQ(w.manager->swimStrokes, 2);
}

TEST(ZunnInput, ThePressThatClosedThePauseMenuIsNeitherStrokeNorTarget) {
    SwimmerWorld w;
    w.Step(30);
    w.manager->wasPaused = true;
    // The press is 7 units from the swimmer and would normally be a stroke, so only the flag for
    // the closed pause menu can stop it.
    w.Pointer({0.0f, -3.0f}, true);
    w.Step();
    EXPECT_FALSE(w.zunn->targeting);
    EXPECT_EQ(w.manager->swimStrokes, 0);
    EXPECT_FALSE(w.zunn->validTouch);
}

TEST(ZunnInput, InTheAirTheTargetStaysButAPressStillStrokes) {
    SwimmerWorld w;
    w.Step(30);
    w.zunn->inAir = true;
    glm::vec3 before = w.zunn->targetPosition;
    w.Pointer({0.0f, -3.0f}, true);
    w.Step();
    EXPECT_EQ(w.zunn->targetPosition, before);
    // The stroke is measured against the kept target: from y = -10 to the origin is 10 units,
    // above the threshold of 5.
    EXPECT_EQ(w.manager->swimStrokes, 1); // the old target (the origin) is far enough
}

TEST(ZunnInput, AStrokeWhoseBendTakesNoTimeSteersStraightAtTheTarget) {
    // curveTime = 1 - dotFactor + d + |v| = 0 with these weights: the plain blend would be
    // 0 / 0 in the stroke's own frame.
    SwimmerWorld w;
    w.Step(30);
    w.zunn->touchCurveStrength = 0.0f;
    w.zunn->touchTargetDistImportance = 0.0f;
    w.zunn->touchSpeedImportance = 0.0f;
    // With the distance and speed terms at zero, curveTime vanishes only if dotFactor is 1. This
    // weight brings that about although heading and target are at right angles, which gives 0.5 in
    // the next test.
    w.zunn->touchCurveDotImportance = 0.0f;
    w.zunn->direction = {1.0f, 0.0f};
    w.Pointer({0.0f, -16.0f}, true);
    w.Step();
    // This must stop the test if it fails: with any other curve time the checks below would pass
    // without ever reaching the zero division.
    ASSERT_EQ(w.zunn->curveTime, 0.0f);
    glm::vec2 in = w.zunn->input;
    EXPECT_FALSE(std::isnan(in.x) || std::isnan(in.y));
    EXPECT_NEAR(in.x, 0.0f, 1e-4f);
    // The target is straight below, so the direction is (0, -1). The stroke's input is 4 long, not
    // a unit vector.
    EXPECT_NEAR(in.y, -4.0f, 1e-4f);
}

TEST(ZunnInput, TheStrokeBendsFromTheOldHeadingToTheTarget) {
    SwimmerWorld w;
    w.Step(30);
    w.zunn->touchTargetDistImportance = 0.0f; // curveTime = 1 - dotFactor = 0.5 s here
    w.zunn->direction = {1.0f, 0.0f};
    w.Pointer({0.0f, -16.0f}, true); // straight down, the heading is right
    w.Step();
    EXPECT_FLOAT_EQ(w.zunn->curveTime, 0.5f);
    EXPECT_NEAR(w.zunn->input.x, 4.0f, 1e-4f); // starts out along the old heading
    EXPECT_NEAR(w.zunn->input.y, 0.0f, 1e-4f);
    // 15 frames are 0.25 s, half of the 0.5 s bend, so the input must still point partly right and
    // already partly down.
    w.Step(15);
    EXPECT_GT(w.zunn->input.x, 0.0f); // half way through the bend
    EXPECT_LT(w.zunn->input.y, 0.0f);
    // 35 frames in all are about 0.58 s, past the end of the bend.
    w.Step(20);
    // The swimmer has drifted to the right while bending, so the direction is worked out from
    // where it is now, not from the start.
    glm::vec2 toTarget = glm::normalize(glm::vec2(0.0f, -16.0f) - w.ZunnPos());
    glm::vec2 heading = glm::normalize(w.zunn->input);
    EXPECT_NEAR(heading.x, toTarget.x, 0.02f); // bent all the way
    EXPECT_NEAR(heading.y, toTarget.y, 0.02f);
}

TEST(ZunnInput, AtTheEndingTheTouchSchemeSteersToTheEndingTarget) {
    SwimmerWorld w;
    ProgressionHandler progression;
    // The swimmer finds the progression through this global pointer, so the local object has to be
    // hooked in by the test.
    ProgressionHandler::instance = &progression;
    progression.SetGameCompleted(true);
    w.PlaceZunn({1.0f, -12.0f});
    w.Step();
    glm::vec3 c = w.camera->GetTransform().Position();
    EXPECT_TRUE(w.zunn->targeting);
    // No touch or axis was given, so the target comes from the ending alone. Because y is
    // negative, the factor 1.02 puts it a little below the camera's centre: -10 gives -10.2.
    EXPECT_NEAR(w.zunn->targetPosition.y, c.y * 1.02f, 1e-4f);
    // The handler dies with this test, and a pointer left behind would dangle for the tests that
    // follow.
    ProgressionHandler::instance = nullptr;
}

TEST(ZunnInput, APressWhileAMenuElementHoldsTheSelectionIsNeitherStrokeNorTarget) {
    SwimmerWorld w;
    db::GameObject& ui = w.scene.CreateObject("EventSystem");
    auto& events = ui.AddComponent<db::EventSystem>();
    db::GameObject& button = w.scene.CreateObject("Button");
    w.Step(30);
    events.SetSelectedGameObject(&button);
    // Makes sure that this event system is the current one, otherwise its selection would have no
    // say in the result.
    ASSERT_EQ(db::EventSystem::Current(), &events);
    w.Pointer({0.0f, -3.0f}, true);
    w.Step();
    EXPECT_FALSE(w.zunn->targeting);
    EXPECT_EQ(w.manager->swimStrokes, 0);
    // The same press is repeated with the selection cleared. That it now strokes and sets the
    // target proves that the selection, and not the place or the timing, had blocked it.
    events.SetSelectedGameObject(nullptr);
    w.Pointer({0.0f, -3.0f}, true);
    w.Step();
    EXPECT_TRUE(w.zunn->targeting);
    EXPECT_EQ(w.manager->swimStrokes, 1);
}

} // namespace
} // namespace deepbreath
