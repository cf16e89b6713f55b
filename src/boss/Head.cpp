/*
 * Drives a head from one Update that takes the body path when a body is set and the boss path only
 * otherwise. The pose has one writer at a time: while `settled` is false the Settle routine moves
 * the head, afterwards UpdateOnBody does. `emissionOn` is more than a particle switch, since it
 * also marks a death that has not been animated yet. Restart clears the body and any glide but
 * leaves air, poison and boss state to Init, so a reused head needs both, in that order.
 */
#include "boss/Head.h"

#include <algorithm>

#include "boss/Boss.h"
#include "bubbles/Bubble.h"
#include "bubbles/BubbleGenerator.h"
#include "creatures/Jelly.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Zunn.h"

namespace deepbreath {

namespace {

// Init starts the head in this pose, Settle ends in it, and UpdateOnBody eases back to it when the
// head is not watching Zunn.
const glm::quat kRestRotation = db::RotationZ(90.0f);

} // namespace

void Head::Awake() {
    anim = GetComponent<db::Animator>();
    if (anim) drowningParameter = anim->ParameterIndex("Drowning");
    sprite = GetComponent<db::SpriteRenderer>();
}

void Head::Fields(db::FieldVisitor& v) {
    db::Field(v, "airbubbles", airbubbles);
    db::Field(v, "emission", emission);
    db::Field(v, "warningOxygenLevel", warningOxygenLevel);
    db::Field(v, "poisonWarningOxygenLevel", poisonWarningOxygenLevel);
    db::Field(v, "settleDuration", settleDuration);
    db::Field(v, "scale", scale);
    db::Field(v, "bubbleRedness", bubbleRedness);
    db::Field(v, "bossColor", bossColor);
}

// Poison heads use their own threshold: with the default levels, a head at half its air counts as
// drowning if poison (below 0.6) but not if plain (0.4).
bool Head::Drowning() const {
    return HealthNormalized() < (poison ? poisonWarningOxygenLevel : warningOxygenLevel);
}

void Head::SetAirBubbleEmission(bool on) {
    emissionOn = on;
    if (db::ParticleSystem* ps = airbubbles.Get()) ps->emission.enabled = on;
}

// A null newBody leaves an earlier body in place, which is why Restart clears it first. The head
// is sorted one step above the boss or body that carries it, so it draws in front.
void Head::Init(Jelly* newBody, float startOxygen, bool boss) {
    maxOxygen = oxygen = startOxygen;
    if (sprite) sprite->SetEnabled(true);
    poison = false;
    bossFrog = boss;
    if (newBody) {
        body = newBody;
        poison = newBody->poison;
    }
    if (anim) {
        anim->SetBool("Poison", poison);
        anim->SetBool("Boss", bossFrog);
        anim->speed = 1.0f;
    }
    GetTransform().SetLocalRotation(kRestRotation);
    if (!sprite) return;
    if (boss) {
        if (Boss::instance) sprite->sortingOrder = Boss::instance->SortingOrder() + 1;
    } else if (newBody && newBody->Sprite()) {
        sprite->sortingOrder = newBody->Sprite()->sortingOrder + 1;
    }
}

// Moves the first breath to a random moment within the next five seconds, so that several heads
// need not breathe in step.
void Head::RandomizeBubbleTime() {
    nextBubbleTime = static_cast<float>(GetScene().GetTime().GameTime()) + static_cast<float>(db::Random::Shared().Range(0, 5));
}

void Head::Update() {
    db::Transform& t = GetTransform();
    const glm::vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : glm::vec3(1.0f);
    // Cancels the parent's scale in x and y, so the head keeps its size on any carrier: scale 1
    // under a parent scaled by 2 becomes 0.5 locally.
    t.SetLocalScale({scale / parentScale.x, scale / parentScale.y, scale});
    if (sprite) sprite->flipX = mirrored;
    const float dt = GetScene().GetTime().DeltaTime();
    if (body)
        UpdateOnBody(*body, dt);
    else if (bossFrog)
        UpdateOnBoss();
}

void Head::UpdateOnBody(Jelly& b, float dt) {
    db::Transform& t = GetTransform();
    if (anim) anim->SetBoolAt(drowningParameter, Drowning());
    if (sprite) {
        // A dead head fades from whatever colour it had, a little each frame; a living one takes
        // its colour directly from the air left.
        if (b.IsDead())
            sprite->color = db::Lerp(sprite->color, b.headDeadColor, dt);
        else
            sprite->color = db::Lerp(b.headDrownColor, b.headNormalColor, HealthNormalized());
    }

    // Skipped during a glide, because Settle writes the same position and rotation.
    if (settled) {
        if (b.IsDragging()) {
            t.SetLocalPosition(glm::vec3(0.0f, -0.5f, 0.0f));
            t.SetLocalRotation(db::RotationZ(180.0f));
        } else {
            const glm::vec3 wanted(b.HeadOffset(), 0.0f);
            // A stunned body's head drifts towards its offset; otherwise it sits there exactly.
            t.SetLocalPosition(b.Stunned() ? db::Lerp(t.LocalPosition(), wanted, dt) : wanted);
            glm::vec2 d(0.0f);
            if (Zunn::instance) d = Zunn::instance->GetTransform().Position2D() - t.Position2D();
            const db::Transform& bt = b.GetTransform();
            const glm::vec2 bodyRight(bt.Right());
            // The head follows Zunn only when he is within 45 degrees of the body's up axis and
            // the body's right axis is more than 15 degrees off horizontal.
            const bool watching = db::Angle(d, glm::vec2(bt.Up())) < 45.0f &&
                                  (db::Angle(bodyRight, {0.0f, 1.0f}) < 75.0f ||
                                   db::Angle(bodyRight, {0.0f, -1.0f}) < 75.0f);
            if (watching) {
                // Mirroring a leftward direction keeps the head's right axis pointing rightwards,
                // so it does not turn upside down to look left.
                if (d.x < 0.0f) d = -d;
                t.SetRight(db::Lerp(t.Right(), glm::vec3(d, 0.0f), 5.0f * dt));
            } else {
                t.SetLocalRotation(glm::slerp(t.LocalRotation(), kRestRotation, db::Clamp01(0.5f * dt)));
            }
        }
    }

    if (db::ParticleSystem* ps = airbubbles.Get()) {
        ps->emission.rateOverTime = emission.Evaluate(HealthNormalized());
        if (b.poison && BubbleGenerator::instance)
            ps->startColor = BubbleGenerator::instance->poisonParticleColor;
        else
            ps->startColor = BubbleGenerator::bubbleColor(bubbleRedness.Evaluate(HealthNormalized()));
    }

    const float loss = dt * (b.Fast() ? b.fastHeadOxygenLoss : b.headOxygenLoss);
    // A low body costs double: a loss rate of 1 per second becomes 2.
    oxygen -= b.IsLow() ? 2.0f * loss : loss;

    // A plain moose that drowns out of sight holds on until it can be seen dying.
    if (!b.IsDead() && oxygen <= 0.0f && !b.Stunned() &&
        (!Enemy::Offscreen(b.GetTransform(), 0.0f) || b.IsLow() || b.poison)) {
        b.Die(false);
        if (BubbleGenerator::instance) BubbleGenerator::instance->SpawnBubble(t.Position(), true, poison, 0);
        if (anim) anim->SetTrigger("Die");
        SetAirBubbleEmission(false);
    }
    // Catches deaths that began outside this method. The block above and InstantDeath have already
    // switched the emission off, so the trigger is not set a second time for them.
    if (b.IsDead() && emissionOn) {
        if (anim) anim->SetTrigger("Die");
        SetAirBubbleEmission(false);
    }
}

// A breath takes two steps: with nextBubbleTime at 10, the animation starts in the first frame
// after 10 and the bubble leaves in the first after 10.2. `channelingAir` keeps the trigger from
// being set again in between.
void Head::UpdateOnBoss() {
    const float now = static_cast<float>(GetScene().GetTime().GameTime());
    if (now <= nextBubbleTime) return;
    if (!channelingAir) {
        if (anim) anim->SetTrigger("Breathe");
        channelingAir = true;
    }
    if (now <= nextBubbleTime + 0.2f) return;
    db::Transform& t = GetTransform();
    Bubble* bubble = nullptr;
    if (BubbleGenerator::instance)
        bubble = BubbleGenerator::instance->SpawnBubble(t.Position() - 0.5f * t.Up(), false, false, 0);
    Boss* boss = Boss::instance;
    nextBubbleTime = boss ? boss->NextBubbleTime() : now + 1.0f;
    // Only a pause of more than 3 seconds leaves room for the hint, and then it plays about three
    // times in ten.
    if (nextBubbleTime > now + 3.0f && db::Random::Shared().Value() > 0.7f && anim) anim->SetTrigger("Hint");
    if (bubble && boss && bubble->Body()) {
        glm::vec2 v = bubble->Body()->Velocity();
        // Added to the random start velocity from Bubble::Init. With bubbleSpread 0.1, a head at x
        // = -4 gets -0.4 and one at 4 gets 0.4, so the bubbles fan outwards.
        v.x += t.Position().x * boss->bubbleSpread + boss->BubbleVelocity();
        bubble->Body()->SetVelocity(v);
    }
    channelingAir = false;
}

db::Routine Head::Settle() {
    db::Transform& t = GetTransform();
    float progress = 0.0f;
    const glm::vec3 fromPosition = t.LocalPosition();
    const glm::quat fromRotation = t.LocalRotation();
    while (progress < 1.0f) {
        progress += GetScene().GetTime().DeltaTime() / settleDuration;
        // Read again each frame, so the glide still ends in the right place if the body's offset
        // changes on the way.
        const glm::vec3 wanted(body ? body->HeadOffset() : glm::vec2(0.0f), 0.0f);
        t.SetLocalPosition(db::Lerp(fromPosition, wanted, progress));
        t.SetLocalRotation(glm::slerp(fromRotation, kRestRotation, db::Clamp01(progress)));
        co_await db::NextFrame();
    }
    settled = true;
}

// Takes the head from a jellyfish or from the boss. A fast old body passes its speed on to the new
// one; a boss head stops being a boss frog and its mount is switched off.
void Head::SwitchBody(Jelly& newBody) {
    if (body) {
        Jelly* old = body;
        const bool wasFast = old->Fast();
        old->LoseHead();
        body = &newBody;
        if (wasFast) newBody.SetFast(true);
    } else {
        bossFrog = false;
        if (anim) {
            anim->SetBool("Boss", false);
            anim->SetTrigger("Convert");
        }
        if (db::Transform* position = GetTransform().Parent()) position->Owner().SetActive(false);
        if (Boss::instance) Boss::instance->LoseHead();
        SetAirBubbleEmission(true);
        body = &newBody;
    }
    // The short stun also holds off drowning in UpdateOnBody, so a head that arrives without air
    // does not kill its new body at once.
    newBody.SetStunnedUntil(GetScene().GetTime().GameTime() + 0.1);
    if (sprite && newBody.Sprite()) sprite->sortingOrder = newBody.Sprite()->sortingOrder + 1;
    GetTransform().SetParent(&newBody.GetTransform(), true);
    // Must follow SetParent, because Settle takes its starting pose in the new parent's local
    // space.
    ForceSettle();
}

// Stops a running glide first; two Settle routines would fight over the pose, and the older could
// set `settled` too early.
void Head::ForceSettle() {
    settled = false;
    StopRoutine(settleRoutine);
    settleRoutine = StartRoutine(Settle());
}

// Leaves `body` alone, and Update prefers a body, so the head breathes for the boss only while it
// has none.
void Head::AttachToBoss() {
    bossFrog = true;
    if (sprite) sprite->color = bossColor;
    SetAirBubbleEmission(false);
}

void Head::InstantDeath() {
    if (body) body->Die(true);
    if (anim) anim->SetTrigger("Die");
    SetAirBubbleEmission(false);
}

// Switching the emission on arms the death check in UpdateOnBody again, so the body must be alive
// by the next update or the head plays its death once more.
void Head::Revive() {
    if (!body) return;
    if (anim) anim->SetTrigger("Revive");
    SetAirBubbleEmission(true);
    oxygen = body->headMaxOxygen;
}

void Head::Restart() {
    GetGameObject().SetActive(true);
    body = nullptr;
    if (db::ParticleSystem* ps = airbubbles.Get()) ps->Clear();
    SetAirBubbleEmission(true);
    StopAllRoutines();
    // Needed because a Settle routine stopped halfway never gets to set it.
    settled = true;
    mirrored = false;
}

} // namespace deepbreath
