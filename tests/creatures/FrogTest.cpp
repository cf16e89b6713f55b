// Frogs: the following chain, rescue at the surface, hits and instant drags, drowning on
// screen only, conversion by a poison jelly and becoming a moose head below the view.
#include <gtest/gtest.h>

#include "creatures/CreatureWorld.h"

namespace deepbreath::testing {
namespace {

// Goes through the progression so that the frog is in its lists like any other, and places it
// afterwards.
Frog& FrogAt(CreatureWorld& w, const glm::vec3& at) {
    Frog* f = w.progression->CreateFrog(false, nullptr);
    f->GetTransform().SetPosition(at);
    return *f;
}

// The head flag decides what is made: true gives a moose, false a headless jellyfish that can
// grab.
Jelly& JellyAt(CreatureWorld& w, bool head, bool poison, const glm::vec3& at) {
    Jelly* j = w.progression->CreateJelly(head, poison, nullptr);
    j->GetTransform().SetPosition(at);
    return *j;
}

TEST(Frog, TheNearestFrogFollowsTheSwimmerAndTheOthersFollowIt) {
    CreatureWorld w;
    const db::Transform* swimmer = &w.zunn->GetTransform();
    // Distances to the swimmer at (0, -3) are about 2.83 here, 1 for the next and 3.61 for the
    // last. The nearest is deliberately not created first, so creation order cannot pass for
    // nearness.
    Frog& far = FrogAt(w, {2.0f, -1.0f, 0.0f});
    Frog& near = FrogAt(w, {0.0f, -2.0f, 0.0f});
    Frog& last = FrogAt(w, {-2.0f, 0.0f, 0.0f});
    w.Step(2);
    EXPECT_EQ(w.zunn->follower, &near.GetTransform());
    EXPECT_EQ(near.Target(), swimmer);
    EXPECT_EQ(far.Target(), &near.GetTransform());
    EXPECT_EQ(last.Target(), &near.GetTransform());
}

TEST(Frog, ALeaderBackInThePoolLeadsNoOne) {
    CreatureWorld w;
    Frog& leader = FrogAt(w, {0.0f, -2.0f, 0.0f});
    Frog& other = FrogAt(w, {0.0f, 3.0f, 0.0f});
    w.Step();
    ASSERT_EQ(w.zunn->follower, &leader.GetTransform());
    // Only 0.1 from the swimmer, against 6 for the other frog. A choice made by distance alone
    // would still pick the pooled one.
    leader.GetTransform().SetPosition({0.0f, -3.1f, 0.0f}); // right by the swimmer, then gone
    w.progression->ReturnFrog(leader);
    w.Step();
    EXPECT_EQ(w.zunn->follower, &other.GetTransform());
    EXPECT_EQ(other.Target(), &w.zunn->GetTransform());
}

TEST(Frog, ASavedFrogSwimsUpAndIsRescuedOnceWhenFarOutOfView) {
    CreatureWorld w;
    Frog& f = FrogAt(w, {0.0f, -1.0f, 0.0f});
    // Above the template's ascendOxygen of 90, so the next frame starts the ascent.
    f.SetOxygen(95.0f);
    w.Step();
    EXPECT_TRUE(f.IsAscending());
    EXPECT_FALSE(f.Anim()->GetBool("OnSurface"));
    // Limited to 300 frames, or 5 s, so that a frog that fails to arrive ends the test instead of
    // hanging it.
    for (int i = 0; i < 300 && !f.OnSurface(); ++i) w.Step();
    ASSERT_TRUE(f.OnSurface());
    EXPECT_TRUE(f.Anim()->GetBool("OnSurface")) << "the animator floats it too";
    EXPECT_FLOAT_EQ(f.GetTransform().Position().y, 0.0f);
    EXPECT_EQ(w.manager->frogsSavedThisWave, 0);
    w.CameraAt(-12.0f); // top of the view at -7: the frog is 7 out, not yet 8
    w.Step(5);
    EXPECT_EQ(w.manager->frogsSavedThisWave, 0);
    // The top of the view is now at -15, which leaves the frog 15 out. Five frames follow, so a
    // rescue counted on each frame would show.
    w.CameraAt(-20.0f);
    w.Step(5);
    EXPECT_EQ(w.manager->frogsSavedThisWave, 1);
    EXPECT_FALSE(f.GetGameObject().ActiveSelf());
}

// A height for a frog without air, and whether it dies there after one frame.
struct EdgeCase {
    float y;
    bool dies;
};

class FrogDrowning : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(FrogDrowning, AFrogOutOfAirDiesOnlyAtLeastOneUnitInsideTheView) {
    CreatureWorld w;
    Frog& f = FrogAt(w, {0.0f, GetParam().y, 0.0f});
    f.SetOxygen(0.0f);
    w.Step();
    EXPECT_EQ(f.IsDead(), GetParam().dies);
}

// The view ends at -5, so the limit lies at -4: -5.5 is below the view, -4.5 is only half a unit
// inside, and -3.5 is 1.5 inside.
INSTANTIATE_TEST_SUITE_P(Table, FrogDrowning,
                         ::testing::Values(EdgeCase{-5.5f, false}, EdgeCase{-4.5f, false}, EdgeCase{-3.5f, true}));

TEST(Frog, AFrogLowOnAirDiesAtOnceOnAMooseButTakesAnOrdinaryHitFromALeg) {
    CreatureWorld w;
    Jelly& moose = JellyAt(w, true, false, {0.0f, 1.0f, 0.0f});
    Frog& f = FrogAt(w, {0.0f, 1.0f, 0.0f});
    f.SetOxygen(10.0f); // at most half the trigger's 30
    f.HandleOverlap(CreatureWorld::Area(moose));
    EXPECT_TRUE(f.IsDead());
    // The drag is recorded on both sides, the frog knowing its dragger and the moose its victim.
    EXPECT_EQ(f.Dragger(), &moose);
    EXPECT_EQ(moose.Dragging(), &f.GetTransform());

    JellyLeg* leg = w.progression->CreateLeg({2.0f, 1.0f, 0.0f}, 0.0f, false);
    Frog& g = FrogAt(w, {2.0f, 1.0f, 0.0f});
    g.SetOxygen(10.0f);
    g.HandleOverlap(CreatureWorld::Area(*leg));
    EXPECT_FALSE(g.IsDead());
    EXPECT_FALSE(g.IsDragged());
    EXPECT_TRUE(g.DamageRunning());
    // The leg takes 15, so 10 falls to -5. The hit itself does not kill, even below zero, and no
    // frame runs here in which the frog could drown.
    EXPECT_EQ(g.Oxygen(), -5.0f);
    EXPECT_EQ(leg->Trigger()->BusyStunning(), 1);
}

TEST(Frog, AHeldFrogIsOnlyKnockedByAMooseAndNotDraggedOffAsWell) {
    CreatureWorld w;
    Jelly& holder = JellyAt(w, false, false, {0.0f, 1.0f, 0.0f});
    Frog& f = FrogAt(w, {0.0f, 1.0f, 0.0f});
    // The headless jellyfish takes hold first, so the moose meets a frog that already has a
    // holder.
    holder.HandleOverlap(CreatureWorld::Area(f));
    ASSERT_EQ(f.Grabber(), &holder);
    f.SetOxygen(10.0f);
    Jelly& moose = JellyAt(w, true, false, {1.0f, 1.0f, 0.0f});
    f.HandleOverlap(CreatureWorld::Area(moose));
    EXPECT_FALSE(moose.IsDragging());
    EXPECT_EQ(f.Grabber(), &holder);
    EXPECT_EQ(f.Oxygen(), 10.0f) << "no damage while held";
    // The knock is the one part of the hit that still applies, at the full strength of the moose's
    // trigger.
    EXPECT_NEAR(glm::length(f.InvoluntarySpeed()), moose.Hitter()->knockback, 1e-4f);
}

TEST(Frog, AHitStunsTheFrogAndReleasesTheTriggerAfterwards) {
    CreatureWorld w;
    JellyLeg* leg = w.progression->CreateLeg({0.0f, 0.0f, 0.0f}, 0.0f, false);
    // Placed to the right of the leg, so a knock away from it must have a positive x.
    Frog& f = FrogAt(w, {0.5f, 0.0f, 0.0f});
    f.HandleOverlap(CreatureWorld::Area(*leg));
    EXPECT_EQ(leg->Trigger()->Flashing(), 1);
    // Long enough for the stun to end but shorter than the frog's invulnerable time of 1 s, which
    // is why it is still invulnerable below.
    w.Seconds(0.7f); // the leg's stun is 0.5 s
    EXPECT_FALSE(f.DamageRunning());
    EXPECT_EQ(leg->Trigger()->BusyStunning(), 0);
    EXPECT_EQ(leg->Trigger()->Flashing(), 0);
    EXPECT_TRUE(f.Invulnerable());
    EXPECT_GT(f.InvoluntarySpeed().x, 0.0f) << "knocked away from the leg";
}

TEST(Frog, DraggedBelowTheViewByAMooseItMakesASecondFastMoose) {
    CreatureWorld w;
    // The camera stays at 0 and the view ends at -5, so both are well below it.
    Jelly& moose = JellyAt(w, true, false, {0.0f, -10.0f, 0.0f});
    Frog& f = FrogAt(w, {0.0f, -10.5f, 0.0f});
    f.SetOxygen(0.0f);
    f.GetDragged(moose);
    // Dragging takes two calls, one for each side of the link; with only one, frog and moose would
    // disagree about the drag.
    moose.Drag(f.GetTransform());
    const size_t before = w.progression->activeJellies.size();
    w.Fixed();
    EXPECT_FALSE(f.GetGameObject().ActiveSelf());
    // This moose already has a head, so the frog needs a new body and the list grows by one. The
    // new one is read from the end of the list.
    ASSERT_EQ(w.progression->activeJellies.size(), before + 1);
    Jelly* made = w.progression->activeJellies.back();
    EXPECT_TRUE(made->Fast());
    EXPECT_TRUE(made->HasHead());
    EXPECT_FALSE(moose.IsDragging());
    EXPECT_GT(w.progression->flashTimer, 0.0f) << "the change comes with a flash";
}

TEST(Frog, DraggedBelowTheViewByAHeadlessJellyItTurnsThatJellyIntoAFastMoose) {
    CreatureWorld w;
    Jelly& jelly = JellyAt(w, false, false, {0.0f, -10.0f, 0.0f});
    Frog& f = FrogAt(w, {0.0f, -10.5f, 0.0f});
    f.GetDragged(jelly);
    jelly.Drag(f.GetTransform());
    w.Fixed();
    EXPECT_FALSE(f.GetGameObject().ActiveSelf());
    // The count stays at one because the dragging jellyfish has no head and takes the frog's place
    // as moose itself. Its damage trigger must come on with the head.
    EXPECT_EQ(w.progression->activeJellies.size(), 1u);
    EXPECT_TRUE(jelly.HasHead());
    EXPECT_TRUE(jelly.Fast());
    EXPECT_TRUE(jelly.Hitter()->Enabled());
    EXPECT_FALSE(jelly.IsDragging());
}

TEST(Frog, APoisonJellyConvertsAHeldFrogIntoItsHead) {
    CreatureWorld w;
    Jelly& poison = JellyAt(w, false, true, {0.0f, 1.0f, 0.0f});
    Frog& f = FrogAt(w, {0.0f, 1.0f, 0.0f});
    poison.HandleOverlap(CreatureWorld::Area(f));
    ASSERT_EQ(f.Grabber(), &poison);
    // Enough air to ascend if the frog were free, so only the poison holder can keep it from being
    // saved.
    f.SetOxygen(95.0f);
    w.Seconds(1.0f);
    EXPECT_FALSE(f.IsAscending()) << "a frog held by a poison jelly is never saved";
    // Brings the total to 2.2 s, past the convertTime of 2.
    w.Seconds(1.2f);
    EXPECT_FALSE(f.GetGameObject().ActiveSelf());
    EXPECT_TRUE(poison.HasHead());
    EXPECT_TRUE(poison.GetHead()->Poison());
    EXPECT_TRUE(poison.Fast());
}

TEST(Frog, FreedFromAPoisonJellyItKeepsLessAirThanItNeedsToAscend) {
    CreatureWorld w;
    Jelly& poison = JellyAt(w, false, true, {0.0f, 1.0f, 0.0f});
    Frog& f = FrogAt(w, {0.0f, 1.0f, 0.0f});
    poison.HandleOverlap(CreatureWorld::Area(f));
    f.SetOxygen(99.0f);
    f.GetAway();
    // With ascendOxygen at 90 the 99 is cut to 89, so a freed frog is not saved on the spot.
    EXPECT_EQ(f.Oxygen(), f.ascendOxygen - 1.0f);
}

TEST(Frog, FreeFrogsPushEachOtherApartButPassThroughCapturedOnes) {
    CreatureWorld w;
    Frog& a = FrogAt(w, {0.0f, 1.0f, 0.0f});
    Frog& b = FrogAt(w, {0.2f, 1.0f, 0.0f});
    // Clears any earlier push, so that the value read afterwards comes from this overlap alone.
    a.Knock({0.0f, 0.0f});
    a.HandleOverlap(CreatureWorld::Area(b));
    // The other frog is 0.2 to the right, so the push of 3 goes to the left.
    EXPECT_NEAR(a.InvoluntarySpeed().x, -3.0f, 1e-4f);
    Jelly& j = JellyAt(w, false, false, {0.2f, 1.0f, 0.0f});
    j.HandleOverlap(CreatureWorld::Area(b));
    ASSERT_TRUE(b.IsGrabbed());
    a.Knock({0.0f, 0.0f});
    a.HandleOverlap(CreatureWorld::Area(b));
    EXPECT_EQ(a.InvoluntarySpeed(), glm::vec2(0.0f));
}

TEST(Frog, TheSwimmerMovingAwayDoesNotPushAFrog) {
    CreatureWorld w;
    Frog& f = FrogAt(w, {0.0f, -2.5f, 0.0f}); // above the swimmer at -3
    f.Knock({0.0f, 0.0f});
    // Downwards is away from the frog above. The same overlap is repeated below with the speed
    // reversed, towards the frog, and then it does push.
    w.zunn->involuntarySpeed = {0.0f, -2.0f};
    f.HandleOverlap(CreatureWorld::Area(*w.zunn));
    EXPECT_EQ(f.InvoluntarySpeed(), glm::vec2(0.0f));
    w.zunn->involuntarySpeed = {0.0f, 2.0f};
    f.HandleOverlap(CreatureWorld::Area(*w.zunn));
    EXPECT_GT(f.InvoluntarySpeed().y, 0.0f);
}

TEST(Frog, AReusedFrogDoesNotLoosenAJellyThatHoldsSomethingElseNow) {
    CreatureWorld w;
    Jelly& j = JellyAt(w, false, false, {0.0f, 1.0f, 0.0f});
    Frog& f = FrogAt(w, {0.0f, 1.0f, 0.0f});
    j.HandleOverlap(CreatureWorld::Area(f));
    w.progression->ReturnFrog(f); // still listed as held by j
    // Frees the jellyfish for a new victim while the frog is in the pool, so that the two sides of
    // the old hold no longer match.
    j.LetGo();
    w.zunn->GetTransform().SetPosition({0.0f, 1.5f, 0.0f});
    j.HandleOverlap(CreatureWorld::Area(*w.zunn));
    ASSERT_EQ(j.Grabbing(), &w.zunn->GetTransform());
    Frog* again = w.progression->CreateFrog(false, nullptr);
    // The test means something only if the pool hands back the very same frog, so this is checked
    // before the rest.
    ASSERT_EQ(again, &f);
    EXPECT_FALSE(again->IsGrabbed());
    // Clearing the old hold on reuse must touch the frog alone, or the swimmer would be dropped
    // for no reason.
    EXPECT_EQ(j.Grabbing(), &w.zunn->GetTransform());
}

} // namespace
} // namespace deepbreath::testing
