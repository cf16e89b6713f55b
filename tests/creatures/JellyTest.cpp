// Jellyfish movement, targeting, contacts, holding and death, driven step by step.
#include <gtest/gtest.h>

#include "creatures/CreatureWorld.h"

namespace deepbreath::testing {
namespace {

// Behaviour is checked one decision at a time: Make and BubbleAt place creatures and bubbles at
// known points, HandleOverlap delivers a contact directly, and fixed steps or seconds let the
// consequences play out. Contacts change air, targets and grabs at once, while swelling, the
// hand-over of negative air and removal show up after time has run. In these tests a moose is a
// jelly created with a head. Results are read from the jelly itself, from its victims and from the
// lists and counters of progression and manager.
Jelly& Make(CreatureWorld& w, bool head, bool poison, const glm::vec3& at) {
    Jelly* j = w.progression->CreateJelly(head, poison, nullptr);
    j->GetTransform().SetPosition(at);
    return *j;
}

// Negative air also sets the matching flag at spawn. The air value is then written over, so a test
// knows the exact amount whatever the spawn chose.
Bubble& BubbleAt(CreatureWorld& w, const glm::vec3& at, float air, int combo = 0) {
    Bubble* b = w.SpawnBubble(at, false, air < 0.0f, combo);
    b->airValue = air;
    return *b;
}

TEST(Jelly, FarOffScreenItMovesOneUnitPerStepTowardsItsTarget) {
    CreatureWorld w;
    Jelly& j = Make(w, true, false, {1.0f, -12.0f, 0.0f}); // 7 below the view
    const glm::vec2 target = w.zunn->GetTransform().Position2D();
    // Two steps are compared, so the distance has to shrink by one unit per step and not just once
    // at the start.
    for (int i = 0; i < 2; ++i) {
        const float before = glm::distance(j.GetTransform().Position2D(), target);
        w.Fixed();
        EXPECT_NEAR(before - glm::distance(j.GetTransform().Position2D(), target), 1.0f, 1e-4f);
        // Both speeds stay zero because the far-off move is not carried by them; otherwise the
        // jelly would arrive on screen with leftover momentum.
        EXPECT_EQ(j.VoluntarySpeed(), glm::vec2(0.0f));
        EXPECT_EQ(j.InvoluntarySpeed(), glm::vec2(0.0f));
    }
}

// One row of the table: the bubble's air, the cap on the charge, and the factor expected on the
// boost speed.
struct AbsorbCase {
    float air, maxAbsorb, multiplier;
};

class JellyAbsorb : public ::testing::TestWithParam<AbsorbCase> {};

TEST_P(JellyAbsorb, TheBoostMultiplierIsRoundedHalfToEven) {
    const AbsorbCase c = GetParam();
    CreatureWorld w;
    Jelly& m = Make(w, true, false, {0.0f, 0.0f, 0.0f});
    m.maxAbsorb = c.maxAbsorb;
    // A high rate with no increase finishes the absorption in a few steps, and fixed deceleration
    // and boost values leave the table row as the one thing that changes the result.
    m.absorbRate = 100.0f;
    m.absorbRateIncrease = 0.0f;
    m.mDeceleration = 1.0f;
    m.mBoostSpeed = 3.0f;
    m.HandleOverlap(CreatureWorld::Area(BubbleAt(w, {0.0f, 0.0f, 0.0f}, c.air)));
    EXPECT_EQ(m.Absorbing(), c.air);
    EXPECT_EQ(m.Oxygen(), c.maxAbsorb) << "a moose holds the same charge after any gain";
    // The loop stops at the first step with nothing left to absorb, so the boost is read when it
    // has just been given. The limit of 50 steps turns a moose that never finishes into a failure
    // at the assertion below, not a hang.
    for (int i = 0; i < 50 && m.Absorbing() != 0.0f; ++i) w.Fixed();
    ASSERT_EQ(m.Absorbing(), 0.0f);
    // For 22.5 air the factor is 2, so the speed must be 3 * 2 = 6.
    EXPECT_NEAR(glm::length(m.InvoluntarySpeed()), 3.0f * c.multiplier, 1e-3f);
}

// The rows fit air / 15. The first two are ties, 1.5 and 2.5, and both go to the even 2, where
// rounding half up would give 3 for the second. 20 gives 1.33 and so 1; 90 gives 6, which is held
// to 3.
INSTANTIATE_TEST_SUITE_P(Table, JellyAbsorb,
                         ::testing::Values(AbsorbCase{22.5f, 5.0f, 2.0f}, AbsorbCase{37.5f, 5.0f, 2.0f},
                                           AbsorbCase{20.0f, 5.0f, 1.0f}, AbsorbCase{90.0f, 3.0f, 3.0f}));

TEST(Jelly, AMooseWaitsForItsHeadToSettleBeforeAbsorbing) {
    CreatureWorld w;
    Jelly& m = Make(w, true, false, {0.0f, 0.0f, 0.0f});
    // While the head is settling the charge must not move at all, so the ten steps below compare
    // for exact equality. After a further 1.2 seconds it must have begun to fall.
    m.GetHead()->ForceSettle();
    m.HandleOverlap(CreatureWorld::Area(BubbleAt(w, {0.0f, 0.0f, 0.0f}, 10.0f)));
    const float charge = m.Oxygen();
    w.Fixed(10);
    EXPECT_EQ(m.Oxygen(), charge);
    w.Seconds(1.2f);
    EXPECT_LT(m.Oxygen(), charge);
}

TEST(Jelly, ALowMooseIsInvisibleAndAimsBelowTheView) {
    CreatureWorld w;
    w.CameraAt(-20.0f);
    Jelly& m = Make(w, true, false, {0.0f, -22.0f, 0.0f});
    m.SetLow(true);
    EXPECT_FALSE(m.Sprite()->Enabled());
    EXPECT_FALSE(m.GetHead()->Sprite()->Enabled());
    // Camera height -20, minus half the view of 5, minus 4 more gives -29. The horizontal aim
    // still follows the swimmer.
    EXPECT_FLOAT_EQ(m.AimPoint().y, -20.0f - 5.0f - 4.0f);
    EXPECT_FLOAT_EQ(m.AimPoint().x, w.zunn->GetTransform().Position().x);
    m.SetLow(false);
    EXPECT_TRUE(m.Sprite()->Enabled());
}

// One combination of head and poison, with whether the bubble is used up.
struct PoisonBubbleCase {
    bool head, poison, consumed;
};

class JellyPoisonBubble : public ::testing::TestWithParam<PoisonBubbleCase> {};

TEST_P(JellyPoisonBubble, OnlyAPoisonMoosePassesThrough) {
    const PoisonBubbleCase c = GetParam();
    CreatureWorld w;
    Jelly& j = Make(w, c.head, c.poison, {0.0f, 0.0f, 0.0f});
    Bubble& b = BubbleAt(w, {0.0f, 0.0f, 0.0f}, -10.0f);
    j.HandleOverlap(CreatureWorld::Area(b));
    EXPECT_EQ(b.IsDying(), c.consumed);
    // A bubble of -10 leaves the jelly at -20 and stuns it for poisonStunTime. The poison moose
    // keeps 0 air and no stun, because for it the bubble is not consumed.
    EXPECT_EQ(j.Oxygen(), c.consumed ? -20.0f : 0.0f) << "twice the value is lost";
    EXPECT_EQ(j.StrokeTimer(), c.consumed ? j.poisonStunTime : 0.0f);
}

// All four combinations are listed, which shows that neither the head nor the poison alone lets a
// bubble through.
INSTANTIATE_TEST_SUITE_P(Table, JellyPoisonBubble,
                         ::testing::Values(PoisonBubbleCase{true, true, false}, PoisonBubbleCase{true, false, true},
                                           PoisonBubbleCase{false, true, true}, PoisonBubbleCase{false, false, true}));

TEST(Jelly, NegativeAirGoesToTheHeadAtTheNextStep) {
    CreatureWorld w;
    Jelly& m = Make(w, true, false, {0.0f, 0.0f, 0.0f});
    // A debt on the body is settled in the fixed step, not when it is set: the body returns to 0
    // and the head ends near 80, the 20 taken from a full 100.
    m.SetOxygen(-20.0f);
    w.Fixed();
    EXPECT_EQ(m.Oxygen(), 0.0f);
    EXPECT_NEAR(m.GetHead()->Oxygen(), 80.0f, 0.1f);
}

TEST(Jelly, AnOffScreenJellyConsumesBubblesWithoutEffect) {
    CreatureWorld w;
    // The view ends at -5, so half a unit lower is already outside. The bubble still dies, but the
    // doubled gain that a visible jelly would get is withheld.
    Jelly& j = Make(w, false, false, {0.0f, -5.5f, 0.0f}); // just below the view
    Bubble& b = BubbleAt(w, {0.0f, -5.5f, 0.0f}, 10.0f);
    j.HandleOverlap(CreatureWorld::Area(b));
    EXPECT_TRUE(b.IsDying());
    EXPECT_EQ(j.Oxygen(), 0.0f);
}

TEST(Jelly, AJellyThatSwallowsAirSwellsAndExplodesIntoFourLegs) {
    CreatureWorld w;
    Jelly& j = Make(w, false, false, {0.0f, 1.0f, 0.0f});
    j.HandleOverlap(CreatureWorld::Area(BubbleAt(w, {0.0f, 1.0f, 0.0f}, 30.0f)));
    // Swallowed air counts double: 30 becomes 60, which swells the jelly in the next step without
    // killing it. A second bubble of 30 pushes it over the limit.
    EXPECT_EQ(j.Oxygen(), 60.0f);
    EXPECT_FALSE(j.Breathless());
    w.Fixed();
    EXPECT_GT(j.Scale(), 1.0f);
    EXPECT_FALSE(j.IsDead());
    j.HandleOverlap(CreatureWorld::Area(BubbleAt(w, {0.0f, 1.0f, 0.0f}, 30.0f)));
    w.Fixed();
    EXPECT_TRUE(j.IsDead());
    // The legs must exist as soon as the jelly is dead, before the body itself is taken away.
    ASSERT_EQ(w.progression->activeLegs.size(), 4u);
    // Slightly more than the one-second delay, so the return to the pool is surely over.
    w.Seconds(1.1f);
    EXPECT_FALSE(j.GetGameObject().ActiveSelf()) << "back in the pool a second after the explosion";
    EXPECT_TRUE(w.progression->activeJellies.empty());
}

TEST(Jelly, AnExplosionMakesFourLegsWithTheirSpreads) {
    CreatureWorld w;
    Jelly& j = Make(w, false, false, {0.0f, 1.0f, 0.0f});
    j.Explode();
    ASSERT_EQ(w.progression->activeLegs.size(), 4u);
    std::vector<float> xs;
    for (JellyLeg* leg : w.progression->activeLegs) {
        EXPECT_FLOAT_EQ(leg->Body()->Velocity().y, leg->Speed().y);
        // Dividing by the leg's own base speed leaves the pure spread factor, so the check holds
        // whatever base speed a leg was given.
        xs.push_back(leg->Body()->Velocity().x / leg->Speed().x);
    }
    // The factors are one apart and symmetric around zero, so the legs fan out evenly to both
    // sides. The comparison also fixes their order in activeLegs.
    EXPECT_EQ(xs, (std::vector<float>{-1.5f, -0.5f, 0.5f, 1.5f}));
}

TEST(Jelly, AThirdJellyInAComboChainSetsTripleJelly) {
    CreatureWorld w;
    Jelly& j = Make(w, false, false, {0.0f, 1.0f, 0.0f});
    // The bubble carries combo 2 and the jelly takes that value over. Exploding adds one, so 2 + 1
    // = 3 reaches the triple.
    j.HandleOverlap(CreatureWorld::Area(BubbleAt(w, {0.0f, 1.0f, 0.0f}, 5.0f, 2)));
    EXPECT_EQ(j.Combo(), 2);
    j.Explode();
    EXPECT_TRUE(w.manager->tripleJelly);
    EXPECT_FALSE(w.manager->killedGreenJelly);
    bool released = false;
    // Any big bubble may be the released one, so the list is searched for the combo and no
    // position in it is assumed.
    for (Bubble* b : w.generator->activeBigBubbles) released = released || b->ComboValue() == 3;
    EXPECT_TRUE(released) << "the released big bubble carries combo 3";
}

TEST(Jelly, ExplodingAPoisonJellyCountsAndAShortChainDoesNot) {
    CreatureWorld w;
    Jelly& j = Make(w, false, true, {0.0f, 1.0f, 0.0f});
    // Combo 1 becomes 2 at the explosion, one short of the triple.
    j.HandleOverlap(CreatureWorld::Area(BubbleAt(w, {0.0f, 1.0f, 0.0f}, 5.0f, 1)));
    j.Explode();
    EXPECT_TRUE(w.manager->killedGreenJelly);
    EXPECT_FALSE(w.manager->tripleJelly);
}

// Three moose die the same way and a single one counts: the second is poisonous, and the third
// took in a bubble first.
TEST(Jelly, BreathlessMooseKillsCountOnlyPlainMooseThatNeverBreathed) {
    CreatureWorld w;
    Make(w, true, false, {0.0f, 0.0f, 0.0f}).Die(false);
    Make(w, true, true, {1.0f, 0.0f, 0.0f}).Die(false);
    Jelly& fed = Make(w, true, false, {-1.0f, 0.0f, 0.0f});
    fed.HandleOverlap(CreatureWorld::Area(BubbleAt(w, {-1.0f, 0.0f, 0.0f}, 5.0f)));
    fed.Die(false);
    EXPECT_EQ(w.manager->mooseBreathless, 1);
}

TEST(Jelly, AJellyHoldingAFrogThatTouchesTheFreeSwimmerThrowsTheFrog) {
    CreatureWorld w;
    Jelly& j = Make(w, false, false, {0.0f, 1.0f, 0.0f});
    Frog* frog = w.progression->CreateFrog(false, nullptr);
    frog->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    j.HandleOverlap(CreatureWorld::Area(*frog));
    ASSERT_EQ(frog->Grabber(), &j);
    // The swimmer at y 2, the jelly at 1 and the frog at 0 form a vertical line, so the throw away
    // from the newcomer must point straight down.
    w.zunn->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    j.HandleOverlap(CreatureWorld::Area(*w.zunn));
    EXPECT_EQ(j.Grabbing(), &w.zunn->GetTransform());
    EXPECT_TRUE(w.zunn->Grabbed());
    EXPECT_FALSE(frog->IsGrabbed());
    // The thrown frog is invulnerable, so the jelly it has just left cannot simply take it back.
    EXPECT_TRUE(frog->Invulnerable());
    EXPECT_NEAR(glm::length(frog->InvoluntarySpeed()), 10.0f, 1e-4f);
    EXPECT_LT(frog->InvoluntarySpeed().y, 0.0f) << "thrown along the line from the newcomer through the jelly";
}

TEST(Jelly, AJellyHoldingTheSwimmerThatTouchesAFreeFrogThrowsTheSwimmer) {
    CreatureWorld w;
    Jelly& j = Make(w, false, false, {0.0f, 1.0f, 0.0f});
    w.zunn->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    // Same line as in the test before with the roles exchanged: the swimmer is held first, and the
    // frog's arrival frees it. The swimmer is thrown at 7, the frog at 10.
    j.HandleOverlap(CreatureWorld::Area(*w.zunn));
    Frog* frog = w.progression->CreateFrog(false, nullptr);
    frog->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    j.HandleOverlap(CreatureWorld::Area(*frog));
    EXPECT_EQ(frog->Grabber(), &j);
    EXPECT_FALSE(w.zunn->Grabbed());
    EXPECT_TRUE(w.zunn->Invulnerable());
    EXPECT_NEAR(glm::length(w.zunn->involuntarySpeed), 7.0f, 1e-4f);
}

TEST(Jelly, AMooseNeverGrabsButDragsADeadFrog) {
    CreatureWorld w;
    Jelly& m = Make(w, true, false, {0.0f, 1.0f, 0.0f});
    Frog* frog = w.progression->CreateFrog(false, nullptr);
    frog->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    m.HandleOverlap(CreatureWorld::Area(*frog));
    EXPECT_FALSE(m.IsGrabbing());
    EXPECT_FALSE(frog->IsGrabbed());
    // Setting the air to zero does not kill by itself; the frog dies in the step that follows, and
    // from then on the same contact leads to dragging.
    frog->SetOxygen(0.0f);
    w.Step(); // drowns on screen
    ASSERT_TRUE(frog->IsDead());
    m.HandleOverlap(CreatureWorld::Area(*frog));
    EXPECT_EQ(m.Dragging(), &frog->GetTransform());
    // Both sides of the link are checked, since jelly and frog each keep a reference to the other.
    EXPECT_EQ(frog->Dragger(), &m);
    EXPECT_FALSE(frog->Sprite()->Enabled()) << "a moose drags a frog out of sight";
}

TEST(Jelly, ABubbleTouchingAJellyThatHoldsAFrogGoesToTheFrog) {
    CreatureWorld w;
    Jelly& j = Make(w, false, false, {0.0f, 1.0f, 0.0f});
    Frog* frog = w.progression->CreateFrog(false, nullptr);
    frog->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    j.HandleOverlap(CreatureWorld::Area(*frog));
    const float frogAir = frog->Oxygen();
    Bubble& b = BubbleAt(w, {0.0f, 1.0f, 0.0f}, 10.0f);
    j.HandleOverlap(CreatureWorld::Area(b));
    EXPECT_TRUE(b.IsDying());
    // The frog gets the plain 10 while the jelly gets 20, the usual doubling, so one bubble feeds
    // both.
    EXPECT_EQ(frog->Oxygen(), frogAir + 10.0f);
    EXPECT_FALSE(frog->IsGrabbed()) << "the frog escapes with the bubble";
    EXPECT_EQ(j.Oxygen(), 20.0f) << "and the jelly swallows the same air";
}

// Whether the moose is fast, and the speed the push should leave it with.
struct BounceCase {
    bool fast;
    float speed;
};

class JellyBounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(JellyBounce, AFastMooseIsNotMoved) {
    CreatureWorld w;
    Jelly& m = Make(w, true, false, {0.0f, 0.0f, 0.0f});
    m.SetFast(GetParam().fast);
    // Clearing the speed first means that the value read afterwards comes from the bounce alone.
    m.SetInvoluntarySpeed({0.0f, 0.0f});
    m.Bounce({1.0f, 0.0f}, 2.0f);
    EXPECT_FALSE(m.LookAtTarget());
    // The contact lies to the right, so the push goes left. A fast moose keeps zero speed, though
    // the bounce still stops it from looking at its target.
    EXPECT_EQ(m.InvoluntarySpeed(), glm::vec2(-GetParam().speed, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(Table, JellyBounce, ::testing::Values(BounceCase{false, 8.0f}, BounceCase{true, 0.0f}));

TEST(Jelly, OverlappingJelliesPushEachOtherAShortMomentLater) {
    CreatureWorld w;
    Jelly& a = Make(w, false, false, {0.0f, 0.0f, 0.0f});
    Jelly& b = Make(w, false, false, {0.5f, 0.0f, 0.0f});
    a.SetInvoluntarySpeed({0.0f, 0.0f});
    a.HandleOverlap(CreatureWorld::Area(b));
    // The contact itself must leave the speed untouched; the push comes later.
    EXPECT_EQ(a.InvoluntarySpeed(), glm::vec2(0.0f));
    // The other jelly is at x 0.5, to the right, so after the wait this one must be moving left.
    a.SoftBounce(b.GetTransform().Position2D(), 0.02f, 1.0f);
    w.Seconds(0.1f);
    EXPECT_LT(a.InvoluntarySpeed().x, 0.0f);
}

TEST(Jelly, AMooseTargetsTheSwimmerWhenTheSwimmerIsOutOfAir) {
    CreatureWorld w;
    Jelly& m = Make(w, true, false, {0.0f, 0.0f, 0.0f});
    m.targetBubbles = true;
    w.zunn->GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    // The bubble is 1 unit away and the swimmer 3, so distance favours the bubble. With the
    // swimmer's air at zero the moose switches although nothing has moved.
    Bubble& b = BubbleAt(w, {0.0f, -1.0f, 0.0f}, 10.0f);
    m.UpdateTarget();
    EXPECT_EQ(m.Target(), &b.GetTransform());
    w.zunn->oxygen = 0.0f;
    m.UpdateTarget();
    EXPECT_EQ(m.Target(), &w.zunn->GetTransform());
}

TEST(Jelly, ABubbleAtExactlyTheSwimmersDistanceIsNotChosen) {
    CreatureWorld w;
    Jelly& m = Make(w, true, false, {0.0f, 0.0f, 0.0f});
    m.targetBubbles = true;
    w.zunn->GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    // Swimmer and bubble are both exactly 2 units away. A bubble has to be strictly nearer to win,
    // so the tie goes to the swimmer.
    BubbleAt(w, {0.0f, -2.0f, 0.0f}, 10.0f);
    m.UpdateTarget();
    EXPECT_EQ(m.Target(), &w.zunn->GetTransform());
}

TEST(Jelly, ADeadMooseSinksAndIsRemovedUnlessTheBossKeepsIt) {
    CreatureWorld w;
    Jelly& kept = Make(w, true, false, {-1.0f, -10.5f, 0.0f});
    Jelly& lost = Make(w, true, false, {1.0f, -10.5f, 0.0f});
    // Both moose start at the same depth and die the same way, so this call is the one difference
    // between them.
    kept.DontRemove();
    kept.Die(false);
    lost.Die(false);
    w.Seconds(6.0f);
    EXPECT_TRUE(kept.GetGameObject().ActiveSelf());
    EXPECT_FALSE(lost.GetGameObject().ActiveSelf());
    // The remaining head belongs to the kept moose; the other head left the list together with its
    // body.
    EXPECT_EQ(w.progression->activeHeads.size(), 1u);
}

TEST(Jelly, AHeadIsTakenOnlyFromTheSameKindAndNotFromTheBossOutsideItsWave) {
    CreatureWorld w;
    Jelly& moose = Make(w, true, false, {0.0f, 0.0f, 0.0f});
    Head* head = moose.GetHead();
    Jelly& poisonJelly = Make(w, false, true, {0.0f, 0.5f, 0.0f});
    // The head belongs to a plain moose, so a poison jelly must not get it although it touches it.
    poisonJelly.HandleOverlap(CreatureWorld::Area(*head));
    EXPECT_FALSE(poisonJelly.HasHead());
    Jelly& plain = Make(w, false, false, {0.0f, 0.5f, 0.0f});
    plain.HandleOverlap(CreatureWorld::Area(*head));
    EXPECT_EQ(plain.GetHead(), head);
    EXPECT_FALSE(moose.HasHead());
    // A transfer changes three things together: the new owner, the old owner and the head's own
    // link to its body. The hitter goes along, enabled on the taker and disabled on the loser.
    EXPECT_EQ(head->Body(), &plain);
    EXPECT_TRUE(plain.Hitter()->Enabled());
    EXPECT_FALSE(moose.Hitter()->Enabled());

    db::GameObject& socket = w.scene.CreateObject("Socket");
    Head* bossHead = w.progression->CreateHead(socket.GetTransform());
    // This head hangs on a bare socket and has no jelly as its body. The taker is of the plain
    // kind that could take a head above, so the refusal comes from the boss rule.
    bossHead->Init(nullptr, 100.0f, true);
    Jelly& taker = Make(w, false, false, {0.0f, 0.5f, 0.0f});
    taker.HandleOverlap(CreatureWorld::Area(*bossHead));
    EXPECT_FALSE(taker.HasHead()) << "the boss's heads are safe outside its fight";
}

} // namespace
} // namespace deepbreath::testing
