// A bubble's life: rising, bursting at the water line or far above the view, meeting a
// bubble of the other sign, and being taken by the swimmer exactly once.
#include <gtest/gtest.h>

#include "bubbles/BubbleWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace deepbreath {
namespace {

using testing::BubbleWorld;

// Bubbles are spawned at chosen points of a BubbleWorld, and the tests check what ends them: the
// water line, the distance above the view, a bubble of the other sign, or the swimmer. IsDying is
// the common sign that a bubble has been used up, and it keeps a second contact from having an
// effect. Tests that measure oxygen first set the swimmer's own loss to zero, so a change can come
// only from bubbles.
TEST(Bubble, InitGivesTheStartVelocityWithinItsSpread) {
    BubbleWorld w;
    Bubble* b = w.generator->SpawnBubble({2.0f, -12.0f, 0.0f}, false, false, 0);
    b->spread = {0.5f, 0.25f};
    b->startSpeed = 2.0f;
    // The velocity is random, so it is drawn 50 times. The upward part must stay within 2.0 plus
    // or minus 0.25.
    for (int i = 0; i < 50; ++i) {
        b->Init();
        glm::vec2 v = b->Body()->Velocity();
        EXPECT_LE(std::abs(v.x), 0.5f);
        EXPECT_GE(v.y, 1.75f);
        EXPECT_LE(v.y, 2.25f);
    }
}

TEST(Bubble, AtTheWaterLineItBurstsWithTwoRings) {
    BubbleWorld w(-4.0f);
    w.scene.BeginBuild();
    db::GameObject& r = w.scene.CreateObject("Rings");
    auto& rings = r.AddComponent<db::ParticleSystem>();
    // With its own emission off, the system holds only the rings that the burst asks for.
    rings.emission.enabled = false;
    // Rings that live five seconds are all still there at the last count, so the number of
    // particles equals the number of rings made.
    rings.startLifetime = {5.0f, 5.0f};
    w.scene.EndBuild(r);
    w.surface->rings = &rings;
    Bubble* b = w.generator->SpawnBubble({2.0f, 0.05f, 0.0f}, false, false, 0);
    w.Step();
    EXPECT_TRUE(b->IsDying());
    EXPECT_EQ(rings.ParticleCount(), 1);
    w.Step(43); // 0.72 s later
    EXPECT_EQ(rings.ParticleCount(), 2);
    // Another second without a third ring shows that the burst makes two and then stops.
    w.Step(60);
    EXPECT_EQ(rings.ParticleCount(), 2);
}

TEST(Bubble, FarAboveTheViewItBurstsSilently) {
    BubbleWorld w(-30.0f);
    w.scene.BeginBuild();
    db::GameObject& r = w.scene.CreateObject("Rings");
    auto& rings = r.AddComponent<db::ParticleSystem>();
    rings.emission.enabled = false;
    w.scene.EndBuild(r);
    w.surface->rings = &rings;
    // The limit is -20, so at -19.9 the bubble has only just passed it.
    Bubble* b = w.generator->SpawnBubble({2.0f, -19.9f, 0.0f}, false, false, 0); // top edge -25, + 5
    w.Step();
    EXPECT_TRUE(b->IsDying());
    EXPECT_EQ(rings.ParticleCount(), 0);
}

TEST(Bubble, AirAndPoisonAnnihilateAtTheirMidpointAndNobodyGetsTheAir) {
    BubbleWorld w;
    w.zunn->oxygenLoss = 0.0f;
    w.zunn->oxygen = 50.0f;
    Bubble* air = w.generator->SpawnBubble({1.0f, -13.0f, 0.0f}, false, false, 0);
    Bubble* poison = w.generator->SpawnBubble({1.4f, -13.0f, 0.0f}, false, true, 0);
    // Both are stopped, so they do not drift and the meeting point stays at (1.0 + 1.4) / 2 = 1.2.
    air->Body()->SetVelocity({0.0f, 0.0f});
    poison->Body()->SetVelocity({0.0f, 0.0f});
    w.Step(3);
    ASSERT_TRUE(air->IsDying());
    ASSERT_TRUE(poison->IsDying());
    // 31 frames in all, about as long as the burst, which gives them time to reach the middle.
    w.Step(28);
    glm::vec2 a = air->GetTransform().Position2D();
    glm::vec2 p = poison->GetTransform().Position2D();
    EXPECT_NEAR(a.x, p.x, 0.05f); // drawn together
    EXPECT_NEAR(a.x, 1.2f, 0.05f);
    EXPECT_FLOAT_EQ(w.zunn->oxygen, 50.0f);
}

TEST(Bubble, BubblesOfTheSameSignPassThroughEachOther) {
    struct Case {
        bool poison;
    };
    for (Case c : {Case{false}, Case{true}}) {
        BubbleWorld w;
        Bubble* a = w.generator->SpawnBubble({1.0f, -13.0f, 0.0f}, false, c.poison, 0);
        // 0.3 apart the two overlap. This one is big, so the rule is tested across sizes as well.
        Bubble* b = w.generator->SpawnBubble({1.3f, -13.0f, 0.0f}, true, c.poison, 0);
        w.Step(3);
        EXPECT_FALSE(a->IsDying());
        EXPECT_FALSE(b->IsDying());
    }
}

TEST(Bubble, AZeroAirBubbleCountsAsAir) {
    BubbleWorld w;
    Bubble* zero = w.generator->SpawnBubble({1.0f, -13.0f, 0.0f}, false, false, 0);
    zero->airValue = 0.0f;
    Bubble* air = w.generator->SpawnBubble({1.3f, -13.0f, 0.0f}, false, false, 0);
    w.Step(3);
    EXPECT_FALSE(zero->IsDying()); // same sign as an air bubble
    EXPECT_FALSE(air->IsDying());
    // Placed between the other two, so it touches air bubbles on both sides.
    Bubble* poison = w.generator->SpawnBubble({1.15f, -13.0f, 0.0f}, false, true, 0);
    w.Step(3);
    EXPECT_TRUE(poison->IsDying());
}

TEST(BubbleTaking, TheSwimmerTakesAnOverlappingBubbleOnce) {
    BubbleWorld w;
    w.zunn->oxygenLoss = 0.0f;
    w.zunn->oxygen = 50.0f;
    Bubble* b = w.generator->SpawnBubble({0.0f, -10.0f, 0.0f}, false, false, 0);
    w.Step(10); // stays overlapping for several physics steps
    // One bubble gives 20, so 50 becomes 70. Taking it again on each of the ten steps would give
    // more.
    EXPECT_FLOAT_EQ(w.zunn->oxygen, 70.0f);
    EXPECT_TRUE(b->IsDying());
}

TEST(BubbleTaking, TwoTakersInTheSameStepGiveTheAirOnce) {
    BubbleWorld w;
    w.zunn->oxygenLoss = 0.0f;
    w.zunn->oxygen = 50.0f;
    w.Step();
    Bubble* b = w.generator->SpawnBubble({2.0f, -13.0f, 0.0f}, true, false, 0);
    // Called directly, so both contacts surely fall between two steps.
    w.zunn->TakeBubble(*b);
    w.zunn->TakeBubble(*b); // the second contact of the same step
    // A big bubble gives 40, which makes 90. The second call finds the bubble already dying and
    // adds nothing.
    EXPECT_FLOAT_EQ(w.zunn->oxygen, 90.0f);
}

TEST(BubbleTaking, APoisonBubbleStunsAndStopsTheImpulse) {
    BubbleWorld w;
    w.zunn->oxygenLoss = 0.0f;
    w.zunn->oxygen = 50.0f;
    w.Step();
    w.zunn->involuntarySpeed = {3.0f, 0.0f};
    w.zunn->targeting = true;
    Bubble* b = w.generator->SpawnBubble({2.0f, -13.0f, 0.0f}, false, true, 0);
    w.zunn->TakeBubble(*b);
    // Poison takes away the 20 that a normal bubble would give.
    EXPECT_FLOAT_EQ(w.zunn->oxygen, 30.0f);
    EXPECT_EQ(w.zunn->involuntarySpeed, glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(w.zunn->stunTimer, w.zunn->stunTime);
    EXPECT_FALSE(w.zunn->targeting);
}

TEST(BubbleTaking, ABubbleRescuesADrowningSwimmerWithABigBurst) {
    BubbleWorld w;
    w.zunn->oxygenLoss = 0.0f;
    w.zunn->oxygen = 0.0f;
    // A step at zero oxygen lets the swimmer start drowning before the bubble arrives.
    w.Step();
    Bubble* b = w.generator->SpawnBubble({2.0f, -13.0f, 0.0f}, false, false, 0);
    // Bursts join these lists only when they are over, so the sizes are noted before the bubble is
    // taken and compared 35 frames later.
    size_t pooledBefore = w.generator->nonActiveBigParticles.size() + w.generator->nonActiveSmallParticles.size();
    w.zunn->TakeBubble(*b);
    w.Step(35);
    EXPECT_FLOAT_EQ(w.zunn->oxygen, 20.0f);
    // One small burst at the bubble, one big one at the swimmer, both back in their pools.
    EXPECT_EQ(w.generator->nonActiveBigParticles.size() + w.generator->nonActiveSmallParticles.size(),
              pooledBefore + 2);
}

} // namespace
} // namespace deepbreath
