// Jelly legs: launch, stinging freeze, sticking to polyps, light by resolution, removal.
#include <gtest/gtest.h>

#include "creatures/CreatureWorld.h"
#include "render/LightTest.h"
#include "render/PolypStopper.h"

namespace deepbreath::testing {
namespace {

// Contacts are handed to a leg by calling OnTriggerStay with a collider, and the outcome is read
// from its body, trigger, light and parent after at most one step. Polyp builds the smallest
// object a leg can stick to: a PolypStopper with a circular trigger area. Stuns are simulated by
// setting the trigger's count of busy stuns, which the leg looks at in its next step.
db::Collider& Polyp(CreatureWorld& w, const glm::vec3& at) {
    db::GameObject& o = w.scene.CreateObject("Polyp");
    o.GetTransform().SetPosition(at);
    o.AddComponent<PolypStopper>();
    auto& area = o.AddComponent<db::CircleCollider2D>();
    area.isTrigger = true;
    area.radius = 0.5f;
    return area;
}

TEST(JellyLeg, ANonPoisonLegSticksToAPolypAndStopsStinging) {
    CreatureWorld w;
    JellyLeg* leg = w.progression->CreateLeg({0.0f, 0.0f, 0.0f}, 1.0f, false);
    db::Collider& polyp = Polyp(w, {0.0f, 0.0f, 0.0f});
    leg->OnTriggerStay(polyp);
    EXPECT_TRUE(leg->Stuck());
    EXPECT_TRUE(leg->Body()->IsKinematic());
    EXPECT_FALSE(leg->Trigger()->Enabled());
    // Becoming a child of the polyp makes the leg follow it; the kinematic body and disabled
    // trigger above keep physics and stinging out of it.
    EXPECT_EQ(leg->GetTransform().Parent(), &polyp.GetTransform());
    Jelly* jelly = w.progression->CreateJelly(false, false, nullptr);
    jelly->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    leg->OnTriggerStay(CreatureWorld::Area(*jelly));
    EXPECT_EQ(leg->Body()->Velocity(), glm::vec2(0.0f)) << "a stuck leg is not bounced";

    // Restart has to undo the sticking completely, parent included, or a reused leg would stay
    // attached to the old polyp.
    leg->Restart();
    EXPECT_FALSE(leg->Stuck());
    EXPECT_TRUE(leg->Trigger()->Enabled());
    EXPECT_EQ(leg->GetTransform().Parent(), nullptr);
}

TEST(JellyLeg, APoisonLegNeverSticks) {
    CreatureWorld w;
    JellyLeg* leg = w.progression->CreateLeg({0.0f, 0.0f, 0.0f}, 1.0f, true);
    leg->OnTriggerStay(Polyp(w, {0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(leg->Stuck());
    EXPECT_EQ(leg->Sprite()->sortingLayer, "Playground");
}

TEST(JellyLeg, AStingingLegFreezesUntilEveryStunHasEnded) {
    CreatureWorld w;
    JellyLeg* leg = w.progression->CreateLeg({0.0f, 0.0f, 0.0f}, 1.0f, false);
    leg->Trigger()->SetBusyStunning(2); // a frog and the swimmer at once
    w.Step();
    EXPECT_EQ(leg->Body()->Velocity(), glm::vec2(0.0f));
    EXPECT_EQ(leg->Body()->gravityScale, 0.0f);
    EXPECT_TRUE(leg->Light()->Enabled());
    // One of the two stuns has ended, yet the leg must stay frozen: gravity returns to 0.1 when
    // the count reaches 0, not at the first decrease.
    leg->Trigger()->SetBusyStunning(1);
    w.Step();
    EXPECT_EQ(leg->Body()->gravityScale, 0.0f);
    leg->Trigger()->SetBusyStunning(0);
    w.Step();
    EXPECT_EQ(leg->Body()->gravityScale, 0.1f);
}

TEST(JellyLeg, ARestingLegIsLitOnlyAtTheHighResolution) {
    CreatureWorld w;
    JellyLeg* leg = w.progression->CreateLeg({0.0f, 0.0f, 0.0f}, 1.0f, false);
    // No stun is running here, so the resolution alone decides whether the light is on.
    w.manager->resolution = GameManager::Resolution::medium;
    w.Step();
    EXPECT_FALSE(leg->Light()->Enabled());
    w.manager->resolution = GameManager::Resolution::high;
    w.Step();
    EXPECT_TRUE(leg->Light()->Enabled());
    EXPECT_FLOAT_EQ(leg->Light()->intensity, 2.0f);
    // The range is the intensity divided by 25, here 0.08.
    EXPECT_FLOAT_EQ(leg->Light()->range, 2.0f / 25.0f);
}

TEST(JellyLeg, ALegThreeUnitsBelowTheViewGoesBackToItsPool) {
    CreatureWorld w;
    // The view's bottom edge is at -5, which puts the limit at -8: -7.9 keeps the leg active and
    // -8.1 sends it back.
    JellyLeg* leg = w.progression->CreateLeg({0.0f, -7.9f, 0.0f}, 0.0f, false);
    w.Step();
    EXPECT_TRUE(leg->GetGameObject().ActiveSelf());
    leg->GetTransform().SetPosition({0.0f, -8.1f, 0.0f});
    w.Step();
    EXPECT_FALSE(leg->GetGameObject().ActiveSelf());
    // Being inactive is not enough; the leg must also be listed as free for reuse.
    EXPECT_EQ(w.progression->nonActiveLegs.size(), 1u);
}

} // namespace
} // namespace deepbreath::testing
