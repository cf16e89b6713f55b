// The creature pools: draw-order numbering, spawn placement, reuse, returns and the queries
// that waves, jellyfish, bubbles and the boss ask about the creatures in play.
#include <set>

#include <gtest/gtest.h>

#include "creatures/CreatureWorld.h"
#include "platform/gfx/SpriteRenderer.h"

namespace deepbreath::testing {
namespace {

// Reads the sprite renderer on the creature's own object without a null check, so the creature
// passed in must carry one there.
int Order(const db::Component& c) { return c.GetGameObject().GetComponent<db::SpriteRenderer>()->sortingOrder; }
// The whirl is a separate child sprite found by its name "Whirl"; renaming that child makes this
// helper dereference null.
int WhirlOrder(const Jelly& j) {
    return j.GetGameObject().FindChild("Whirl")->GetComponent<db::SpriteRenderer>()->sortingOrder;
}

// A new jellyfish takes the counter's value for its body and one less for its whirl, then the
// counter moves on by three. The first gets 0 and -1, the second 3 and 2, so a whirl stays behind
// its own body and in front of the jellyfish made before.
TEST(CreaturePools, JellyfishAreNumberedWhenMadeAndKeepTheirNumbersWhenReused) {
    CreatureWorld w;
    Jelly* first = w.progression->CreateJelly(false, false, nullptr);
    Jelly* second = w.progression->CreateJelly(false, true, nullptr); // both kinds share the counter
    EXPECT_EQ(Order(*first), 0);
    EXPECT_EQ(WhirlOrder(*first), -1);
    EXPECT_EQ(Order(*second), 3);
    EXPECT_EQ(WhirlOrder(*second), 2);
    w.progression->ReturnJelly(*first);
    Jelly* reused = w.progression->CreateJelly(true, false, nullptr);
    EXPECT_EQ(reused, first);
    EXPECT_EQ(Order(*reused), 0);
    // Two new jellyfish at three apiece make 6. The reused one took no number; had it been
    // numbered again, this would read 9.
    EXPECT_EQ(w.progression->lastJellyDepth, 6);
}

// New frogs start at -20 and go up by one, so frog index 20 lands on -20 + 20 = 0, the body order
// of the first jellyfish. Frogs are not returned in the loop, since a returned one could be handed
// out again with its old number.
TEST(CreaturePools, TheTwentyFirstNewFrogDrawsLikeTheFirstJellyfish) {
    CreatureWorld w;
    std::vector<Frog*> frogs;
    for (int i = 0; i < 21; ++i) frogs.push_back(w.progression->CreateFrog(false, nullptr));
    EXPECT_EQ(Order(*frogs[0]), -20);
    EXPECT_EQ(Order(*frogs[20]), 0);
}

TEST(CreaturePools, SideFrogsAlternateStartingOnTheLeftTwoUnitsLower) {
    CreatureWorld w;
    w.CameraAt(-10.0f);
    // Here h is half the view's height, so the view spans y -15 to -5 with the camera at -10. Half
    // of h below the centre gives y0 = -12.5; the left frog then starts at -14.5, and the third
    // frog is back on the left.
    const float h = 5.0f, width = 5.0f * w.camera->Aspect();
    const glm::vec3 a = w.progression->CreateFrog(false, nullptr)->GetTransform().Position();
    const glm::vec3 b = w.progression->CreateFrog(false, nullptr)->GetTransform().Position();
    const glm::vec3 c = w.progression->CreateFrog(false, nullptr)->GetTransform().Position();
    const float y0 = -10.0f - 0.5f * h;
    EXPECT_FLOAT_EQ(a.x, -(width + 2.0f));
    EXPECT_FLOAT_EQ(a.y, y0 - 2.0f);
    EXPECT_FLOAT_EQ(b.x, width + 1.0f);
    EXPECT_FLOAT_EQ(b.y, y0);
    EXPECT_FLOAT_EQ(c.x, a.x);
}

TEST(CreaturePools, FrogsFromBelowComeFiveOrSixUnitsBelowTheViewNeverSeven) {
    CreatureWorld w;
    std::set<int> depths;
    for (int i = 0; i < 60; ++i) {
        Frog* f = w.progression->CreateFrog(true, nullptr);
        // The camera stays at y 0, so the view's bottom edge is -5 and this is the distance below
        // it: a frog at y -11 gives -5 + 11 = 6. Rounding absorbs float error before the value
        // goes into the set.
        depths.insert(static_cast<int>(std::lround(-5.0f - f->GetTransform().Position().y)));
        EXPECT_LE(std::abs(f->GetTransform().Position().x), 5.0f * w.camera->Aspect());
        w.progression->ReturnFrog(*f);
    }
    // The set must match exactly, so the test fails on a 7 and also when sixty draws never produce
    // one of the two allowed depths.
    EXPECT_EQ(depths, (std::set<int>{5, 6}));
}

// With the camera at -20 the bottom edge is at -25, and an offset of (1.5, 2) lands at (1.5, -23).
// The same rule puts a frog there even when it is asked to come from below. Without a rule the
// jellyfish starts 7 units under the edge, at -32.
TEST(CreaturePools, SpawnRulesAreOffsetsFromTheBottomCentreOfTheView) {
    CreatureWorld w;
    w.CameraAt(-20.0f);
    Wave::SpecificSpawnRule rule;
    rule.pos = {1.5f, 2.0f, 0.0f};
    EXPECT_EQ(w.progression->CreateJelly(false, false, &rule)->GetTransform().Position(), glm::vec3(1.5f, -23.0f, 0.0f));
    EXPECT_EQ(w.progression->CreateFrog(true, &rule)->GetTransform().Position(), glm::vec3(1.5f, -23.0f, 0.0f));
    const glm::vec3 plain = w.progression->CreateJelly(false, false, nullptr)->GetTransform().Position();
    EXPECT_FLOAT_EQ(plain.y, -20.0f - 5.0f - 7.0f);
}

TEST(CreaturePools, ReturningAJellyfishTwiceQueuesItOnce) {
    CreatureWorld w;
    Jelly* j = w.progression->CreateJelly(true, false, nullptr);
    // Fetched while the jellyfish is still in play, so the last check does not depend on a
    // returned body keeping its link to the head.
    Head* head = j->GetHead();
    w.progression->ReturnJelly(*j);
    w.progression->ReturnJelly(*j);
    EXPECT_EQ(w.progression->nonActiveJellies.size(), 1u);
    // Returning the body sends its head to the head pool as well, and the second return must not
    // queue that head again either.
    EXPECT_EQ(w.progression->nonActiveHeads.size(), 1u);
    EXPECT_TRUE(w.progression->activeEnemies.empty());
    EXPECT_FALSE(j->GetGameObject().ActiveSelf());
    EXPECT_FALSE(head->GetGameObject().ActiveSelf());
}

// The lines before the return change speed, oxygen, the dead flag and the removal flag, and the
// jellyfish also has a head. CreateJelly must hand the same object back with none of that left
// over.
TEST(CreaturePools, AReusedJellyfishComesBackAsNew) {
    CreatureWorld w;
    Jelly* j = w.progression->CreateJelly(true, false, nullptr);
    j->SetFast(true);
    j->SetOxygen(55.0f);
    j->Die(false);
    j->DontRemove();
    w.progression->ReturnJelly(*j);
    Jelly* again = w.progression->CreateJelly(false, false, nullptr);
    // An ASSERT, because a newly made jellyfish would pass the checks below without showing that
    // reuse resets anything.
    ASSERT_EQ(again, j);
    EXPECT_FALSE(again->IsDead());
    EXPECT_FALSE(again->Fast());
    EXPECT_FALSE(again->HasHead());
    EXPECT_FALSE(again->DontRemoveSet());
    EXPECT_EQ(again->Oxygen(), 0.0f);
    EXPECT_EQ(again->Target(), &w.zunn->GetTransform());
    EXPECT_TRUE(again->GetGameObject().ActiveSelf());
    EXPECT_FALSE(again->Hitter()->Enabled()); // a headless jelly does not sting
}

TEST(CreaturePools, AReusedHeadHasNoBodyAndIsSettled) {
    CreatureWorld w;
    Jelly* j = w.progression->CreateJelly(true, false, nullptr);
    Jelly* other = w.progression->CreateJelly(false, false, nullptr);
    Head* head = j->GetHead();
    head->SetMirrored(true);
    // The head is returned through its body, then asked for directly with another parent. It must
    // follow the new transform at local position zero and lose the mirroring set above.
    w.progression->ReturnJelly(*j);
    Head* again = w.progression->CreateHead(other->GetTransform());
    ASSERT_EQ(again, head);
    EXPECT_EQ(again->GetTransform().Parent(), &other->GetTransform());
    EXPECT_TRUE(again->IsSettled());
    EXPECT_FALSE(again->Mirrored());
    EXPECT_TRUE(again->AirBubbleEmission());
    EXPECT_EQ(again->GetTransform().LocalPosition(), glm::vec3(0.0f));
}

TEST(CreaturePools, QueriesOnTheCreaturesInPlay) {
    CreatureWorld w;
    ProgressionHandler& p = *w.progression;
    EXPECT_TRUE(p.AllEnemiesDead()) << "an empty list";
    // An empty list counts as all dead but not as only frogs: the second query needs at least one
    // frog in play, which is also why it turns false again once the frog is returned.
    EXPECT_FALSE(p.OnlyFrogsLeft());
    Frog* frog = p.CreateFrog(false, nullptr);
    EXPECT_FALSE(p.AllEnemiesDead());
    EXPECT_TRUE(p.OnlyFrogsLeft());
    Jelly* jelly = p.CreateJelly(false, false, nullptr);
    EXPECT_FALSE(p.OnlyFrogsLeft());
    jelly->Die(false);
    EXPECT_TRUE(p.OnlyFrogsLeft()) << "dead jellyfish do not count against frogs";
    EXPECT_FALSE(p.AllEnemiesDead());
    p.ReturnFrog(*frog);
    EXPECT_TRUE(p.AllEnemiesDead());
    EXPECT_FALSE(p.OnlyFrogsLeft());
}

TEST(CreaturePools, AnyEnemiesLeftHoldsDeadOnesOnlyWithFinishDelay) {
    CreatureWorld w;
    ProgressionHandler& p = *w.progression;
    Wave& wave = w.scene.CreateObject("Wave").AddComponent<Wave>();
    // AnyEnemiesLeft takes finishDelay from the current wave, so the wave has to be set before the
    // flag below can change the answer.
    p.SetCurrentWave(&wave);
    Jelly* jelly = p.CreateJelly(false, false, nullptr);
    EXPECT_TRUE(p.AnyEnemiesLeft());
    jelly->Die(false);
    EXPECT_FALSE(p.AnyEnemiesLeft());
    wave.finishDelay = true;
    EXPECT_TRUE(p.AnyEnemiesLeft());
    // The dead jellyfish has to leave the list first. With finishDelay on it would keep the answer
    // true and hide the effect of the frog reaching the surface.
    p.ReturnJelly(*jelly);
    Frog* frog = p.CreateFrog(false, nullptr);
    EXPECT_TRUE(p.AnyEnemiesLeft());
    frog->SetOnSurface(true);
    EXPECT_FALSE(p.AnyEnemiesLeft()) << "a frog resting on the surface is rescued already";
}

// The swimmer is 3 units below the point and the first frog 3 units to its right, so a frog must
// be strictly closer to win. The second frog, at distance 1, does win until it is grabbed; then
// the tie is all that remains.
TEST(CreaturePools, ClosestFrogTiesGoToTheSwimmer) {
    CreatureWorld w;
    ProgressionHandler& p = *w.progression;
    const glm::vec3 from(0.0f, 0.0f, 0.0f);
    w.zunn->GetTransform().SetPosition({0.0f, -3.0f, 0.0f});
    EXPECT_EQ(p.GetClosestFrog(from), &w.zunn->GetTransform()) << "no frogs";
    Frog* tie = p.CreateFrog(false, nullptr);
    tie->GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    EXPECT_EQ(p.GetClosestFrog(from), &w.zunn->GetTransform()) << "equal distance";
    Frog* near = p.CreateFrog(false, nullptr);
    near->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(p.GetClosestFrog(from), &near->GetTransform());
    Jelly* holder = p.CreateJelly(false, false, nullptr);
    near->GetGrabbed(*holder);
    EXPECT_EQ(p.GetClosestFrog(from), &w.zunn->GetTransform()) << "a held frog is not free";
}

TEST(CreaturePools, DistanceToDraggersIgnoresPoisonJellyfish) {
    CreatureWorld w;
    ProgressionHandler& p = *w.progression;
    Frog* frog = p.CreateFrog(false, nullptr);
    Jelly* poison = p.CreateJelly(false, true, nullptr);
    poison->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    poison->Drag(frog->GetTransform());
    // The largest float stands for "nobody is dragging", so callers can compare the result with a
    // limit without a separate check.
    EXPECT_EQ(p.DistToClosestJellyDragger(0.0f), std::numeric_limits<float>::max());
    Jelly* plain = p.CreateJelly(false, false, nullptr);
    plain->GetTransform().SetPosition({-2.5f, 0.0f, 0.0f});
    plain->Drag(frog->GetTransform());
    // The argument is an x position and the distance is horizontal: from 0.5 to -2.5 is 3. The
    // poison jellyfish at x 1 is still dragging and would have given 0.5 if it counted.
    EXPECT_FLOAT_EQ(p.DistToClosestJellyDragger(0.5f), 3.0f);
}

TEST(CreaturePools, KillAllEnemiesReturnsEverythingButTheBossHeads) {
    CreatureWorld w;
    ProgressionHandler& p = *w.progression;
    p.CreateJelly(true, false, nullptr);
    p.CreateJelly(true, true, nullptr);
    p.CreateFrog(false, nullptr);
    p.CreateLeg({0.0f, 0.0f, 0.0f}, 0.5f, false);
    db::GameObject& socket = w.scene.CreateObject("Socket");
    // Created straight on a socket and not through a jellyfish, this head counts as the boss's.
    // KillAllEnemies must leave it active, while the two heads that came with jellyfish go to the
    // pool.
    Head* bossHead = p.CreateHead(socket.GetTransform());
    p.KillAllEnemies();
    EXPECT_TRUE(p.activeEnemies.empty());
    EXPECT_TRUE(p.activeJellies.empty());
    EXPECT_TRUE(p.activePoisonJellies.empty());
    EXPECT_TRUE(p.activeFrogs.empty());
    EXPECT_TRUE(p.activeLegs.empty());
    EXPECT_EQ(p.activeHeads, std::vector<Head*>{bossHead});
    EXPECT_TRUE(bossHead->IsBossFrog());
    EXPECT_EQ(p.nonActiveHeads.size(), 2u);
}

} // namespace
} // namespace deepbreath::testing
