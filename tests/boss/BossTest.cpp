// The boss fight: laying out moose and heads, the revive wave cycle, losing heads one by
// one, death completing the game, and the two restarts.
#include <limits>

#include <gtest/gtest.h>

#include "creatures/CreatureWorld.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace deepbreath::testing {
namespace {

// The tests set up an armed boss in a CreatureWorld, change its wave tables or moose counts before
// Activate, then step frames and read the public state of the boss, its jellies and the
// progression handler. Wave builds the table entries, HeadOn finds the head on a socket, and
// NextWaveIndices turns the revive cycle into a list of indices that can be compared.
// Boss::instance and Boss::headsLostTotal are static, so tests that touch them restore the first
// and measure the second as a difference.
BossWave Wave(std::initializer_list<EnemyType> entries) { return BossWave{std::vector<EnemyType>(entries)}; }

// Goes through the object that owns the socket, and callers assert that the result is not null
// before they use it.
Head* HeadOn(const db::Ref<db::Transform>& socket) { return socket->Owner().GetComponentInChildren<Head>(true); }

// The index each new revive wave starts with, over `count` waves; the moose it brings
// back are killed again so that the next wave can come.
std::vector<int> NextWaveIndices(CreatureWorld& w, int count) {
    std::vector<int> seen;
    // Starts from the present state, so a revive that is already running is not counted as a new
    // wave.
    bool was = w.boss->Reviving();
    // The limit of 3600 frames is one minute of game time. If the waves stall, the list comes back
    // short and the comparison fails instead of the loop hanging.
    for (int frame = 0; frame < 60 * 60 && static_cast<int>(seen.size()) < count; ++frame) {
        w.Step();
        // Only the change from not reviving to reviving counts, which gives one entry per wave
        // however many frames the revive lasts.
        if (w.boss->Reviving() && !was) seen.push_back(w.boss->WaveIndex());
        was = w.boss->Reviving();
        // Moose are killed only between revives, so a wave still in progress is left to finish.
        if (!was)
            for (Jelly* j : w.boss->Jellies())
                if (!j->IsDead()) j->Die(true);
    }
    return seen;
}

TEST(Boss, MooseLieDeadOnTheFloorAtTheirPlaces) {
    CreatureWorld w;
    w.ArmBoss();
    w.Activate();
    const std::vector<Jelly*>& jellies = w.boss->Jellies();
    ASSERT_EQ(jellies.size(), 5u);
    const float xs[] = {-6.0f, -2.0f, 2.0f, -3.5f, 3.5f};
    for (size_t i = 0; i < jellies.size(); ++i) {
        EXPECT_FLOAT_EQ(jellies[i]->GetTransform().Position().x, xs[i]);
        // The floor level here is -500 and the bodies lie one unit above it.
        EXPECT_FLOAT_EQ(jellies[i]->GetTransform().Position().y, -500.0f + 1.0f);
        // The plain moose come first in the list, at indices 0 to 2, and the two poison ones
        // follow at 3 and 4.
        EXPECT_EQ(jellies[i]->poison, i >= 3);
        EXPECT_TRUE(jellies[i]->IsDead());
        EXPECT_TRUE(jellies[i]->DontRemoveSet());
    }
}

TEST(Boss, HeadsOnTheLeftAreMirroredAndTheOuterOnesSeenFromTheSide) {
    CreatureWorld w;
    w.ArmBoss();
    w.Activate();
    // Both tables go by socket index: 0 and 1 are the left pair, while 0 and 3 are the outer pair.
    const bool mirrored[] = {true, true, false, false};
    const bool side[] = {true, false, false, true};
    for (size_t i = 0; i < 4; ++i) {
        Head* head = HeadOn(w.boss->frogPositions[i]);
        ASSERT_NE(head, nullptr);
        EXPECT_TRUE(head->IsBossFrog());
        EXPECT_EQ(head->Mirrored(), mirrored[i]) << i;
        EXPECT_EQ(head->Anim()->GetBool("Side"), side[i]) << i;
        EXPECT_TRUE(head->Anim()->GetBool("Boss"));
        // One step above the boss's own order, so the heads are drawn in front of the body.
        EXPECT_EQ(head->Sprite()->sortingOrder, w.boss->SortingOrder() + 1);
    }
}

TEST(Boss, TheWaveCycleAfterARestartRunsTwoZeroOneTwo) {
    CreatureWorld w;
    w.ArmBoss();
    w.boss->waves1 = {Wave({EnemyType::Moose}), Wave({EnemyType::Moose}), Wave({EnemyType::Moose})};
    w.Activate();
    EXPECT_EQ(NextWaveIndices(w, 1), std::vector<int>{1}) << "the index moves on before it is used";
    w.progression->KillAllEnemies();
    // The restart does not rewind the index. It stood at 1, so the next wave is 2, and with three
    // waves the one after wraps round to 0.
    w.boss->Restart();
    EXPECT_EQ(NextWaveIndices(w, 4), (std::vector<int>{2, 0, 1, 2}));
}

TEST(Boss, AfterARevengeWaveTheNextCycleStartsAtOne) {
    CreatureWorld w;
    w.ArmBoss();
    const BossWave moose = Wave({EnemyType::Moose});
    // The tables differ in length on purpose: waves1 has no index 2, so the 2 expected at the end
    // cannot come from it.
    w.boss->waves1 = {moose, moose};
    w.boss->waves2 = {moose, moose, moose};
    w.boss->revengeWaves = {moose, moose, moose};
    w.Activate();
    w.boss->DebugLoseHead();
    // The loss is not counted at once, so the loop waits up to ten seconds for it.
    for (int i = 0; i < 600 && w.boss->HeadsLost() == 0; ++i) w.Step();
    ASSERT_EQ(w.boss->HeadsLost(), 1);
    // Let the pending waves, the arms' emergence and the revenge wave play out first.
    for (int i = 0; i < 600 && !(w.boss->Reviving() && w.boss->WaveIndex() == 0); ++i) w.Step();
    // The wait above ends while the revive with index 0 is still running. NextWaveIndices does not
    // count a running revive, so the first index it reports is the following 1.
    ASSERT_EQ(w.boss->WaveIndex(), 0);
    EXPECT_EQ(NextWaveIndices(w, 3), (std::vector<int>{1, 2, 0}));
}

// One row: how many plain moose the boss has, and how many should be alive after a wave with two
// moose entries.
struct ReviveCase {
    int plainMoose;
    int alive;
};

class BossRevive : public ::testing::TestWithParam<ReviveCase> {};

// With one moose for two entries, the same body is picked twice: one is alive at the end, yet two
// revivals took place. The count of living moose alone could not show the second, so the shakes
// are counted too.
TEST_P(BossRevive, TwoMooseEntriesReviveTwoOrTheSameOneTwice) {
    CreatureWorld w;
    w.ArmBoss();
    w.boss->numberOfMoose = GetParam().plainMoose;
    w.boss->numberOfPoisonMoose = 0;
    w.boss->waves1 = {Wave({EnemyType::Moose, EnemyType::Moose})};
    // Shakes of 100 seconds are still in the list when it is counted, so its size equals the
    // number of revivals.
    w.progression->flashShake.duration = 100.0f;
    w.Activate();
    w.Seconds(2.7f);
    int alive = 0;
    for (Jelly* j : w.boss->Jellies()) alive += j->IsDead() ? 0 : 1;
    EXPECT_EQ(alive, GetParam().alive);
    EXPECT_EQ(w.progression->currentShakes.size(), 2u) << "each revival comes with a flash";
    EXPECT_FALSE(w.boss->Reviving());
}

INSTANTIATE_TEST_SUITE_P(Table, BossRevive, ::testing::Values(ReviveCase{2, 2}, ReviveCase{1, 1}));

TEST(Boss, AWaveThatFindsNobodyToReviveDoesNotHoldUpTheFight) {
    CreatureWorld w;
    w.ArmBoss();
    // Wave 1 asks for a frog, which the boss does not have among its moose, so it revives nobody.
    // Wave 0 comes next and brings back one moose.
    w.boss->waves1 = {Wave({EnemyType::Moose}), Wave({EnemyType::Frog})}; // the cycle starts at 1
    w.Activate();
    // Long enough for the empty wave and the one after it.
    w.Seconds(5.5f);
    int alive = 0;
    for (Jelly* j : w.boss->Jellies()) alive += j->IsDead() ? 0 : 1;
    EXPECT_EQ(alive, 1) << "the next wave came after the empty one";
}

TEST(Boss, TheReviveSearchSkipsMooseThatWentBackToThePools) {
    CreatureWorld w;
    w.ArmBoss();
    w.boss->numberOfMoose = 2;
    w.boss->numberOfPoisonMoose = 0;
    // A single entry means one revival, so if the search chose the wrong body, the boss's second
    // moose would stay dead.
    w.boss->waves1 = {Wave({EnemyType::Moose})};
    w.Activate();
    Jelly* first = w.boss->Jellies()[0];
    Jelly* second = w.boss->Jellies()[1];
    // The first moose goes back to its pool and comes out again as a plain jelly that dies.
    w.progression->ReturnJelly(*first);
    Jelly* plain = w.progression->CreateJelly(false, false, nullptr);
    // The case needs the pool to hand out the very same object, since only then could the boss
    // take a foreign jelly for its own moose.
    ASSERT_EQ(plain, first);
    // The same height as the boss's dead moose, one unit above -500, so its place does not tell it
    // apart.
    plain->GetTransform().SetPosition({0.0f, -499.0f, 0.0f});
    plain->Die(true);
    w.Seconds(2.7f);
    EXPECT_FALSE(second->IsDead()) << "the boss's own moose comes back";
}

TEST(Boss, LosingHeadsOneByOneEndsInDeathAndCompletesTheGame) {
    CreatureWorld w;
    db::AudioSystem audio(db::AudioSystem::Output::Null);
    // A sound name that cannot be found is logged as a warning that quotes it, so the captured log
    // shows which sounds were asked for.
    db::LogCapture log;
    w.ArmBoss();
    w.boss->s_activate = "boss.first";
    w.boss->s_damage = "boss.hurt";
    w.boss->s_explode = "boss.explode";
    w.Activate();
    // The total is static and may already hold losses from earlier tests, so only the difference
    // is checked.
    const int before = Boss::headsLostTotal;

    w.boss->DebugLoseHead();
    // A head is counted with a delay, and each loss gets 1.1 seconds to finish before the next
    // one.
    w.Seconds(1.1f);
    EXPECT_EQ(w.boss->HeadsLost(), 1);
    EXPECT_TRUE(log.Contains(db::LogLevel::Warning, "\"boss.first\""));
    EXPECT_TRUE(log.Contains(db::LogLevel::Warning, "\"boss.hurt\""));
    EXPECT_FALSE(w.boss->frogPositions[0]->Owner().ActiveSelf());

    w.boss->DebugLoseHead();
    w.Seconds(1.1f);
    w.boss->DebugLoseHead();
    w.Seconds(1.1f);
    EXPECT_EQ(w.boss->HeadsLost(), 3);
    EXPECT_FALSE(w.boss->Dead());

    // The log already holds the first names. With new ones, a repeat of the activation or damage
    // sound at the last head would be visible.
    w.boss->s_activate = "boss.first.again";
    w.boss->s_damage = "boss.hurt.again";
    w.boss->DebugLoseHead();
    w.Seconds(1.1f);
    EXPECT_EQ(w.boss->HeadsLost(), 4);
    EXPECT_TRUE(w.boss->Dead());
    EXPECT_FALSE(log.Contains(db::LogLevel::Warning, "boss.first.again"));
    EXPECT_FALSE(log.Contains(db::LogLevel::Warning, "boss.hurt.again"));
    EXPECT_TRUE(log.Contains(db::LogLevel::Warning, "\"boss.explode\""));
    EXPECT_EQ(Boss::headsLostTotal - before, 4);

    EXPECT_STREQ(w.manager->StateName(), "completed");
    w.Step();
    EXPECT_NE(w.zunn->involuntarySpeed.x, 0.0f) << "the swimmer is knocked away";
    w.Seconds(6.1f);
    EXPECT_TRUE(w.progression->GameCompleted());
    EXPECT_TRUE(w.progression->IsCameraMoving()) << "the camera rises";
    // A faster camera lets the long rise from the sea floor end within the 1200 frames, or 20
    // seconds, of the loop below.
    w.progression->camSpeedUp = 50.0f;
    for (int i = 0; i < 1200 && w.progression->IsCameraMoving(); ++i) w.Step();
    EXPECT_GT(w.camera->GetTransform().Position().y, -0.1f);
    EXPECT_STREQ(w.manager->StateName(), "ending");

    w.boss->LoseHead();
    // Longer than the 1.1 seconds in which the earlier losses were counted, so a late fifth loss
    // would show.
    w.Seconds(1.5f);
    EXPECT_EQ(w.boss->HeadsLost(), 4) << "a dead boss loses nothing more";
}

TEST(Boss, HeadlessJelliesCarryOffTheFourHeadsAndTheGameIsWon) {
    CreatureWorld w;
    w.ArmBoss();
    w.Activate();
    for (size_t i = 0; i < 4; ++i) {
        Head* head = HeadOn(w.boss->frogPositions[i]);
        ASSERT_NE(head, nullptr);
        // The first argument is false, so this jelly comes without a head and is free to take one.
        Jelly* taker = w.progression->CreateJelly(false, false, nullptr);
        taker->GetTransform().SetPosition(head->GetTransform().Position());
        // The overlap is handed over directly, so the test does not depend on when physics reports
        // the contact.
        taker->HandleOverlap(CreatureWorld::Area(*head));
        EXPECT_EQ(taker->GetHead(), head);
        // The head stops being a boss head in the same call, while the boss counts the loss only
        // later, after the wait below.
        EXPECT_FALSE(head->IsBossFrog());
        EXPECT_FALSE(w.boss->frogPositions[i]->Owner().ActiveSelf());
        EXPECT_EQ(head->GetTransform().Parent(), &taker->GetTransform());
        w.Seconds(1.2f);
        EXPECT_EQ(w.boss->HeadsLost(), static_cast<int>(i) + 1);
    }
    EXPECT_TRUE(w.boss->Dead());
    w.Seconds(6.1f);
    EXPECT_TRUE(w.progression->GameCompleted());
}

TEST(Boss, AWholeGameRestartClearsAPendingReviveSoTheNextFightStartsItsWaves) {
    CreatureWorld w;
    w.ArmBoss();
    w.boss->waves1 = {Wave({EnemyType::Moose})};
    w.Activate();
    // Ten frames are enough to start a revive but not to finish it, which leaves one pending for
    // the restart to clear.
    w.Step(10);
    ASSERT_TRUE(w.boss->Reviving());
    w.progression->KillAllEnemies();
    w.boss->RestartWholeGame();
    EXPECT_FALSE(w.boss->GetGameObject().ActiveSelf());
    EXPECT_FALSE(w.boss->Reviving());
    EXPECT_EQ(w.boss->HeadsLost(), 0);
    w.Activate();
    w.Step(2);
    // A pending state carried over from the first fight would keep the new one from starting its
    // own wave. The count at the end shows that this wave also finishes.
    EXPECT_TRUE(w.boss->Reviving());
    w.Seconds(2.7f);
    int alive = 0;
    for (Jelly* j : w.boss->Jellies()) alive += j->IsDead() ? 0 : 1;
    EXPECT_EQ(alive, 1);
}

TEST(Boss, TheSeaFloorHoldsDeadJellyfishButNotFrogsAndIsAbsentWithoutABoss) {
    CreatureWorld w;
    w.CameraAt(-500.0f);
    const float floor = Boss::SeaFloor(0.0f);
    // The floor is a sine wave around -500. At x = 0 its phase is -1.55, close to the lowest
    // point, which gives about -501.
    EXPECT_FLOAT_EQ(floor, std::sin(-1.55f) - 500.0f);
    Jelly* j = w.progression->CreateJelly(false, false, nullptr);
    // Starts one unit below the floor, so ending exactly on it proves that the body was lifted.
    j->GetTransform().SetPosition({0.0f, floor - 1.0f, 0.0f});
    j->Die(true);
    Frog* f = w.progression->CreateFrog(false, nullptr);
    f->GetTransform().SetPosition({1.0f, Boss::SeaFloor(1.0f) - 1.0f, 0.0f});
    // Without oxygen the frog dies in the next step. It also starts one unit too low, but stays
    // below the floor.
    f->SetOxygen(0.0f);
    w.Step();
    ASSERT_TRUE(f->IsDead());
    EXPECT_FLOAT_EQ(j->GetTransform().Position().y, floor);
    EXPECT_LT(f->GetTransform().Position().y, Boss::SeaFloor(1.0f));

    Boss* keep = Boss::instance;
    Boss::instance = nullptr;
    // Minus infinity lies below every finite height, so a caller that clamps to the floor needs no
    // special case.
    EXPECT_EQ(Boss::SeaFloor(0.0f), -std::numeric_limits<float>::infinity());
    // The instance is put back before the world is torn down.
    Boss::instance = keep;
}

} // namespace
} // namespace deepbreath::testing
