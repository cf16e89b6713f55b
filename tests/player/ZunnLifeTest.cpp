// Oxygen, damage through a harmful trigger area, stun and invulnerability, restarts.
#include <gtest/gtest.h>

#include "creatures/DamageTrigger.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/SwimmerWorld.h"

namespace deepbreath {
namespace {

using testing::SwimmerWorld;

// A harmful area placed on the swimmer (a kinematic body, as a creature's would be).
DamageTrigger& AddHazard(SwimmerWorld& w, const glm::vec2& at, float damage, float stunTime) {
    // The body, the trigger circle and the damage values are all set before EndBuild closes the
    // object. With a radius of 0.5, a hazard placed 0.3 beside the swimmer covers the swimmer's
    // centre. As a trigger it reports the overlap without blocking movement.
    w.scene.BeginBuild();
    db::GameObject& o = w.scene.CreateObject("Hazard");
    o.GetTransform().SetPosition({at, 0.0f});
    auto& body = o.AddComponent<db::Rigidbody2D>();
    body.bodyType = db::BodyType::Kinematic;
    auto& area = o.AddComponent<db::CircleCollider2D>();
    area.isTrigger = true;
    area.radius = 0.5f;
    auto& hazard = o.AddComponent<DamageTrigger>();
    hazard.damage = damage;
    hazard.stunTime = stunTime;
    hazard.knockback = 8.0f;
    w.scene.EndBuild(o);
    return hazard;
}

TEST(ZunnOxygen, DrainsWhilePlayableOnlyAndLivesOnAtZero) {
    SwimmerWorld w;
    w.zunn->playable = false;
    w.Step(60);
    EXPECT_FLOAT_EQ(w.zunn->oxygen, 100.0f);
    w.zunn->playable = true;
    w.Step(60);
    // 60 frames are one second, so the drain is 2 per second. The second before it, with the
    // swimmer not playable, cost nothing.
    EXPECT_NEAR(w.zunn->oxygen, 98.0f, 0.01f);
    w.zunn->oxygen = 0.01f;
    // At 2 per second the last 0.01 is gone within a frame. The other ten seconds show that the
    // value stays at exactly zero, never goes below it, and does not kill.
    w.Step(600);
    EXPECT_EQ(w.zunn->oxygen, 0.0f);
    EXPECT_TRUE(w.zunn->Drowning());
    EXPECT_FALSE(w.zunn->isDead);
}

TEST(ZunnOxygen, SpriteTintRunsFromMooseToFrogColour) {
    SwimmerWorld w;
    w.zunn->oxygenLoss = 0.0f;
    w.zunn->oxygen = 50.0f;
    w.Step();
    // 50 of 100 oxygen puts the tint half way between the two colours, which gives a red of 0.5.
    EXPECT_NEAR(w.zunn->sprite->color.r, 0.5f, 1e-4f);
}

TEST(ZunnDamage, AHitCostsOxygenStunsAndKnocksAwayAtTheEnd) {
    SwimmerWorld w;
    w.zunn->oxygenLoss = 0.0f;
    // The hazard lies to the right, so the knock at the end has to point left, with a negative x.
    DamageTrigger& hazard = AddHazard(w, w.ZunnPos() + glm::vec2(0.3f, 0.0f), 30.0f, 0.5f);
    w.Step(3);
    EXPECT_FLOAT_EQ(w.zunn->oxygen, 70.0f);
    EXPECT_TRUE(w.zunn->Invulnerable());
    EXPECT_FALSE(w.zunn->currentDamage.IsNone());
    EXPECT_EQ(hazard.BusyStunning(), 1);
    EXPECT_EQ(hazard.Flashing(), 1);
    EXPECT_EQ(w.zunn->Velocity(), glm::vec2(0.0f)); // frozen while stunned
    // 36 frames in all are 0.6 s: after the stun of 0.5 s but before the release at 0.8 s, so both
    // states can be told apart here.
    w.Step(33); // the stun ends after 0.5 s
    EXPECT_TRUE(w.zunn->currentDamage.IsNone());
    EXPECT_EQ(hazard.Flashing(), 0);
    EXPECT_EQ(hazard.BusyStunning(), 1); // released 0.3 s later
    EXPECT_LT(w.zunn->involuntarySpeed.x, 0.0f); // knocked away from the hazard
    // 56 frames are about 0.93 s, past the release at 0.8 s.
    w.Step(20);
    EXPECT_EQ(hazard.BusyStunning(), 0);
    EXPECT_FLOAT_EQ(w.zunn->oxygen, 70.0f); // the overlap meanwhile only knocked
}

TEST(ZunnDamage, ZeroDamageOrInvulnerabilityOnlyKnocks) {
    struct Case {
        float damage;
        float invulnerable;
    };
    // The first case has a harmless hazard, the second a harmful one against a swimmer who stays
    // invulnerable for 1 s, far longer than the two frames. Both hazards carry a stun time of 0.5
    // s, so a missing stun is not due to that value.
    for (Case c : {Case{0.0f, 0.0f}, Case{30.0f, 1.0f}}) {
        SwimmerWorld w;
        w.zunn->oxygenLoss = 0.0f;
        w.zunn->invulnerableTimer = c.invulnerable;
        DamageTrigger& hazard = AddHazard(w, w.ZunnPos() + glm::vec2(0.3f, 0.0f), c.damage, 0.5f);
        w.Step(2);
        EXPECT_FLOAT_EQ(w.zunn->oxygen, 100.0f) << c.damage;
        EXPECT_EQ(hazard.BusyStunning(), 0);
        EXPECT_FALSE(w.zunn->IsStunned());
        EXPECT_TRUE(w.zunn->currentDamage.IsNone()); // the mark is gone at once
        EXPECT_NE(w.zunn->involuntarySpeed, glm::vec2(0.0f));
    }
}

TEST(ZunnDamage, ADrowningSwimmerIsHitOnlyBySourcesThatBounceDeadStuff) {
    for (bool bounceDead : {false, true}) {
        SwimmerWorld w;
        w.zunn->oxygenLoss = 0.0f;
        w.zunn->oxygen = 0.0f;
        // Damage cannot be read from an oxygen store that is already empty, so the hazard's count
        // of stunned victims shows whether it hit.
        DamageTrigger& hazard = AddHazard(w, w.ZunnPos() + glm::vec2(0.3f, 0.0f), 30.0f, 0.5f);
        hazard.bounceDeadStuff = bounceDead;
        w.Step(2);
        EXPECT_EQ(hazard.BusyStunning(), bounceDead ? 1 : 0);
    }
}

TEST(ZunnDamage, RestartStopsTheHitAndPutsTheSwimmerAtTheTopOfTheView) {
    SwimmerWorld w;
    // A stun of 5 s is sure to be running after two frames, so only Restart can have ended it.
    AddHazard(w, w.ZunnPos() + glm::vec2(0.3f, 0.0f), 30.0f, 5.0f);
    w.Step(2);
    ASSERT_FALSE(w.zunn->currentDamage.IsNone());
    w.zunn->isDead = true;
    w.zunn->Restart();
    EXPECT_TRUE(w.zunn->currentDamage.IsNone());
    EXPECT_FALSE(w.zunn->isDead);
    EXPECT_FLOAT_EQ(w.zunn->oxygen, 100.0f);
    // -10 + 0.8 * 5 = -6, one unit inside the top edge at -5.
    EXPECT_NEAR(w.ZunnPos().y, -10.0f + 0.8f * 5.0f, 1e-5f);
    EXPECT_EQ(w.ZunnPos().x, 0.0f);
    // The swimmer starts head down, ready to dive, so its up axis points downwards.
    EXPECT_NEAR(w.zunn->GetTransform().Up().y, -1.0f, 1e-5f);
}

TEST(ZunnDamage, StunZunnAlsoStunsTheSwimmerAndTheDeadIgnoreEverything) {
    SwimmerWorld w;
    // The hazard's own stun time is zero, so a swimmer still stunned after two frames got that
    // from stunZunn.
    DamageTrigger& hazard = AddHazard(w, w.ZunnPos() + glm::vec2(0.3f, 0.0f), 30.0f, 0.0f);
    hazard.stunZunn = true;
    w.Step(2);
    EXPECT_TRUE(w.zunn->IsStunned());

    // A fresh world keeps the first hit out of the count. The hazard sits right on the dead
    // swimmer, so the overlap is certain and only being dead can explain the zero.
    SwimmerWorld dead;
    dead.zunn->isDead = true;
    DamageTrigger& other = AddHazard(dead, dead.ZunnPos(), 30.0f, 0.5f);
    dead.Step(2);
    EXPECT_EQ(other.BusyStunning(), 0);
}

} // namespace
} // namespace deepbreath
