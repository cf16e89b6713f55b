// Heads: warning levels, drain, drowning on screen only, body switches and boss breathing.
#include <set>

#include <gtest/gtest.h>

#include "creatures/CreatureWorld.h"

namespace deepbreath::testing {
namespace {

// Each test makes a jelly with a head through Moose, or a bare head on a socket, sets its oxygen
// or the state of its body, steps the world and reads both sides. Head and body act on each other:
// the body's speed flags set the drain, an empty head can kill the body, and a head that changes
// bodies takes the fast state along. The tables pair each combination of flags with the expected
// result.
Jelly& Moose(CreatureWorld& w, bool poison, const glm::vec3& at) {
    Jelly* j = w.progression->CreateJelly(true, poison, nullptr);
    j->GetTransform().SetPosition(at);
    return *j;
}

// One row: the kind of moose, its oxygen, and whether that counts as drowning.
struct WarningCase {
    bool poison;
    float oxygen;
    bool drowning;
};

class HeadWarning : public ::testing::TestWithParam<WarningCase> {};

TEST_P(HeadWarning, DrowningBelowTheWarningLevelOfItsKind) {
    CreatureWorld w;
    Head* head = Moose(w, GetParam().poison, {0.0f, 0.0f, 0.0f}).GetHead();
    head->SetOxygen(GetParam().oxygen);
    EXPECT_EQ(head->Drowning(), GetParam().drowning);
}

TEST(Head, TheAnimatorDrownsAndRecoversWithTheHead) {
    CreatureWorld w;
    Head* head = Moose(w, false, {0.0f, 0.0f, 0.0f}).GetHead();
    // Going back to 80 at the end covers the recovery, which a single drop would leave untested.
    for (float air : {80.0f, 20.0f, 80.0f}) {
        head->SetOxygen(air);
        // The animator gets its flag during a frame, so a step is needed after each change of
        // oxygen.
        w.Step();
        EXPECT_EQ(head->Anim()->GetBool("Drowning"), head->Drowning()) << air;
    }
}

// Both limits are strict. A plain head drowns below 40, so 40 is still fine and 39.9 is not, and a
// poison head drowns below 60.
INSTANTIATE_TEST_SUITE_P(Table, HeadWarning,
                         ::testing::Values(WarningCase{false, 40.0f, false}, WarningCase{false, 39.9f, true},
                                           WarningCase{true, 59.9f, true}, WarningCase{true, 60.0f, false}));

// One row: the two body flags and the oxygen lost per second.
struct DrainCase {
    bool fast, low;
    float perSecond;
};

class HeadDrain : public ::testing::TestWithParam<DrainCase> {};

TEST_P(HeadDrain, FastBodiesDrainFasterAndLowOnesTwice) {
    CreatureWorld w;
    Jelly& m = Moose(w, false, {0.0f, 0.0f, 0.0f});
    m.SetFast(GetParam().fast);
    m.SetLow(GetParam().low);
    w.Seconds(1.0f);
    EXPECT_NEAR(m.GetHead()->Oxygen(), 100.0f - GetParam().perSecond, 0.05f);
}

// The flags combine: a fast body raises the drain from 2 to 5, and a low one doubles either rate,
// to 4 and 10.
INSTANTIATE_TEST_SUITE_P(Table, HeadDrain,
                         ::testing::Values(DrainCase{false, false, 2.0f}, DrainCase{true, false, 5.0f},
                                           DrainCase{false, true, 4.0f}, DrainCase{true, true, 10.0f}));

struct OffscreenDeathCase {
    bool poison, low, onScreen, dies;
};

class HeadOffscreenDeath : public ::testing::TestWithParam<OffscreenDeathCase> {};

TEST_P(HeadOffscreenDeath, APlainMooseDrownsOnlyWhereItCanBeSeen) {
    const OffscreenDeathCase c = GetParam();
    CreatureWorld w;
    // At y = -6 the moose is outside the view, and at 0 it is inside.
    Jelly& m = Moose(w, c.poison, {0.0f, c.onScreen ? 0.0f : -6.0f, 0.0f});
    m.SetLow(c.low);
    m.GetHead()->SetOxygen(0.0f);
    w.Step();
    EXPECT_EQ(m.IsDead(), c.dies);
    if (!c.dies) { EXPECT_LT(m.GetHead()->Oxygen(), 0.0f) << "the drain goes on below zero"; }
    if (c.dies) { EXPECT_EQ(m.GetHead()->Oxygen(), 0.0f) << "the body's death empties the head"; }
}

// Only the plain moose that is neither low nor on screen survives at zero oxygen. Being seen,
// being poison or being low is each enough to let it drown.
INSTANTIATE_TEST_SUITE_P(Table, HeadOffscreenDeath,
                         ::testing::Values(OffscreenDeathCase{false, false, true, true},
                                           OffscreenDeathCase{false, false, false, false},
                                           OffscreenDeathCase{true, false, false, true},
                                           OffscreenDeathCase{false, true, false, true}));

TEST(Head, AStunnedMooseDoesNotDrownUntilTheStunEnds) {
    CreatureWorld w;
    Jelly& m = Moose(w, false, {0.0f, 0.0f, 0.0f});
    m.ConvertStun(0.5f, false);
    m.GetHead()->SetOxygen(0.0f);
    // 0.3 seconds lie within the stun of 0.5, and the next wait brings the total to 0.7, past its
    // end.
    w.Seconds(0.3f);
    EXPECT_FALSE(m.IsDead());
    w.Seconds(0.4f);
    EXPECT_TRUE(m.IsDead());
    EXPECT_FALSE(m.GetHead()->AirBubbleEmission());
    EXPECT_FALSE(m.Hitter()->Enabled());
}

TEST(Head, AHeadLeavingAFastBodyMakesTheNewBodyFast) {
    CreatureWorld w;
    Jelly& old = Moose(w, false, {0.0f, 0.0f, 0.0f});
    old.SetFast(true);
    Head* head = old.GetHead();
    Jelly* taker = w.progression->CreateJelly(false, false, nullptr);
    taker->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    // One call moves the head: the old body loses both head and speed, and the new one gains them
    // before any frame has run.
    taker->HandleOverlap(CreatureWorld::Area(*head));
    EXPECT_TRUE(taker->Fast());
    EXPECT_FALSE(old.Fast());
    EXPECT_FALSE(old.HasHead());
    EXPECT_TRUE(taker->Stunned()) << "a short stun while the head moves over";
    EXPECT_FALSE(head->IsSettled());
    w.Seconds(1.1f);
    EXPECT_TRUE(head->IsSettled());
    // The head travels over about a second and must come to rest at the new body's own offset,
    // compared in the plane only.
    EXPECT_NEAR(glm::distance(glm::vec2(head->GetTransform().LocalPosition()), taker->HeadOffset()), 0.0f, 1e-3f);
}

TEST(Head, ABossHeadBreathesAndLetsItsBubbleGoAMomentLater) {
    CreatureWorld w;
    db::GameObject& socket = w.scene.CreateObject("Socket");
    Head* head = w.progression->CreateHead(socket.GetTransform());
    // A boss head has no body, hence the null. It gets full oxygen and the boss flag.
    head->Init(nullptr, 100.0f, true);
    head->SetNextBubbleTime(1.0f);
    const size_t before = w.generator->activeBubbles.size();
    // Just past the bubble time of 1.0: the breath has begun, but the bubble is not out yet.
    w.Seconds(1.05f);
    EXPECT_TRUE(head->ChannelingAir());
    EXPECT_TRUE(head->Anim()->GetBool("Breathe"));
    EXPECT_EQ(w.generator->activeBubbles.size(), before);
    w.Seconds(0.25f);
    EXPECT_FALSE(head->ChannelingAir());
    EXPECT_EQ(w.generator->activeBubbles.size(), before + 1);
    // The next bubble time is counted on from the release, not from the start of the breath at
    // 1.0.
    EXPECT_GE(head->NextBubbleTime(), 1.2f + w.boss->minBubbleFreq);
    EXPECT_EQ(head->Oxygen(), 100.0f) << "boss heads do not drain";
}

TEST(Head, BubbleTimesOnTheBossAreWholeSecondsUpToFour) {
    CreatureWorld w;
    db::GameObject& socket = w.scene.CreateObject("Socket");
    Head* head = w.progression->CreateHead(socket.GetTransform());
    std::set<int> delays;
    for (int i = 0; i < 200; ++i) {
        head->RandomizeBubbleTime();
        // The world is not stepped, so the clock stands still and the absolute time can be read as
        // the delay. The cast would hide a fraction, which is why the next check looks for whole
        // numbers.
        delays.insert(static_cast<int>(head->NextBubbleTime()));
        EXPECT_EQ(head->NextBubbleTime(), std::floor(head->NextBubbleTime()));
    }
    EXPECT_EQ(delays, (std::set<int>{0, 1, 2, 3, 4}));
}

} // namespace
} // namespace deepbreath::testing
