// The swimmer's oxygen, the contacts that hurt, drag or feed it, the damage routine, the
// hold and conversion by a jellyfish, the death by dragging and the two restarts.
#include "boss/Boss.h"
#include "boss/Head.h"
#include "bubbles/Bubble.h"
#include "bubbles/BubbleGenerator.h"
#include "creatures/DamageTrigger.h"
#include "creatures/Enemy.h"
#include "creatures/Jelly.h"
#include "flow/GameManager.h"
#include "flow/PlayerSettings.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/TrailRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/CameraView.h"
#include "player/Zunn.h"
#include "progression/ProgressionHandler.h"

namespace deepbreath {

namespace {
// Marks a damage routine that is being started, so that one which clears the mark in its
// first step is not marked again by the caller.
constexpr db::RoutineHandle kDamageStarting{0, 0};
} // namespace

// Changes the number only; the animator's Panic flag stays as it is.
void Zunn::RestoreOxygen() { oxygen = maxOxygen; }

// Not limited here: 1.5 gives one and a half times the maximum until the next Update clamps it.
void Zunn::SetOxygen01(float oxy) { oxygen = maxOxygen * oxy; }

// The target has to go too, or a touch-steered swimmer would resume its old course when the stun
// ends. While the timer runs, strokes are refused and DoFixedUpdate fades the steered speed.
void Zunn::GetStunned() {
    targeting = false;
    stunTimer = stunTime;
}

void Zunn::UpdateOxygen() {
    // With the default loss of 1 per second a full 100 lasts 100 seconds. Before play starts
    // nothing is spent.
    if (oxygen > 0.0f && playable) oxygen -= oxygenLoss * Dt();
    // This branch is entered in each undragged frame without oxygen, not just once on running out.
    if (oxygen <= 0.0f) {
        oxygen = 0.0f;
        SetDamageParticles(false);
        if (anim) anim->SetBool("Panic", true);
        db::Audio::PostEvent(s_drowning, &GetGameObject());
    }
    if (sprite) sprite->color = db::Lerp(mooseColor, frogColor, OxygenFraction());
}

// The physics reports every overlap in every step while it lasts, the entering step included.
void Zunn::OnTriggerStay(db::Collider& other) { HandleContact(other); }

// Tries damage, then capture, then bubble, and the first two return, so one contact has one
// effect. It is called again in every step of an overlap, so each part needs its own guard against
// repeating.
void Zunn::HandleContact(db::Collider& other) {
    if (isDead) return;
    db::GameObject& o = other.GetGameObject();

    DamageTrigger* hit = o.GetComponent<DamageTrigger>();
    // A swimmer without oxygen is hurt only by triggers that bounce dead stuff; for others the
    // check falls through, so that a jellyfish can take it instead.
    if (hit && hit->Enabled() && (oxygen > 0.0f || hit->bounceDeadStuff)) {
        if (debugInvulnerable || !currentDamage.IsNone()) return;
        currentDamage = kDamageStarting;
        db::RoutineHandle started = StartRoutine(DamageRoutine(hit));
        // If the routine has already finished with a free knock, storing its handle would leave
        // the mark set for good, and the test above would refuse all later hits.
        if (!currentDamage.IsNone()) currentDamage = started;
        targeting = false;
        if (hit->stunZunn) stunTimer = stunTime;
        return;
    }

    Jelly* jelly = o.GetComponent<Jelly>();
    // Only a swimmer out of oxygen can be dragged, and by one jellyfish at a time. A poisonous one
    // drags only when it has a head.
    if (jelly && !(invulnerableTimer > 0.0f) && !debugInvulnerable && oxygen <= 0.0f &&
        (!jelly->poison || jelly->HasHead()) && !jelly->IsDead() && !jelly->IsDragging() && !Dragged()) {
        jelly->Drag(GetTransform());
        dragger = jelly;
        // Old impulses would otherwise add to the drag speed that DoFixedUpdate sets from now on.
        involuntarySpeed = glm::vec2(0.0f);
        if (jelly->HasHead() && sprite) sprite->SetEnabled(false); // the moose swallowed it
        return;
    }

    if (Bubble* bubble = o.GetComponent<Bubble>()) TakeBubble(*bubble);
}

// Adds the bubble's air, which is negative for poison, and frees a held swimmer if the air is
// good. The bubble is still read after it has been returned, so ReturnBubble must leave its
// position and values intact.
void Zunn::TakeBubble(Bubble& bubble) {
    BubbleGenerator* generator = BubbleGenerator::instance;
    // Whoever touched the bubble first has it; a bursting bubble gives nothing.
    if (!generator || !generator->ReturnBubble(bubble)) return;
    glm::vec3 bubblePos = bubble.GetTransform().Position();
    bool poison = bubble.airValue < 0.0f;
    generator->SpawnParticle(bubblePos, bubble.isBig, nullptr, poison);

    // Remembered to tell a rescue from drowning, which gets an extra effect and sound, from an
    // ordinary refill.
    float before = oxygen;
    oxygen += bubble.airValue;
    if (poison) {
        involuntarySpeed = glm::vec2(0.0f);
        db::Audio::PostEvent(s_poison, &GetGameObject());
        stunTimer = stunTime;
        targeting = false;
        if (anim) anim->SetTrigger("Damage");
        return; // poison never frees the swimmer
    }
    if (before <= 0.0f) {
        generator->SpawnParticle(GetTransform().Position(), true, nullptr, false);
        db::Audio::PostEvent(s_restored, &GetGameObject());
    }
    if (anim) anim->SetBool("Panic", false);
    db::Audio::PostEvent(bubble.isBig ? s_healBig : s_heal, &GetGameObject());

    // Out of view a bubble still gives air but does not break the hold.
    bool onScreen = !Enemy::Offscreen(GetTransform(), 0.0f);
    if (Dragged() && onScreen) {
        // Set before the release, because the jellyfish still overlaps the swimmer and could act
        // on it again in the next step.
        invulnerableTimer = invulnerableTime;
        Jelly* d = dragger;
        d->Bounce(input, 1.0f);
        d->LetGo();
        // Comes after the air was added, since GetAway looks at the oxygen to choose between
        // recovery and panic. It also clears `dragger`, hence the local copy.
        GetAway();
    } else if (Grabbed() && onScreen) {
        invulnerableTimer = invulnerableTime;
        Jelly* g = grabber;
        // The holder receives the same amount of air as the swimmer.
        g->GetOxygen(bubble.airValue);
        g->Bounce(GetTransform().Position2D() + glm::vec2(GetTransform().Up()), 1.0f);
        g->LetGo();
        GetAway();
    }
}

// Applies one hit over several frames: cost and marks at once, then the stun, then the knock.
// `currentDamage` stays set until the stun ends and keeps further hits out.
db::Routine Zunn::DamageRoutine(DamageTrigger* causePtr) {
    // A Ref and not the bare pointer, because the cause may be destroyed while the routine waits;
    // after each wait it is tested before use.
    db::Ref<DamageTrigger> cause = causePtr;
    auto knockAway = [this, &cause] {
        if (!cause) return;
        glm::vec2 away = GetTransform().Position2D() - cause->GetTransform().Position2D();
        involuntarySpeed = db::Normalized(away) * cause->knockback;
    };
    if (Grabbed() || Dragged() || invulnerableTimer > 0.0f || debugInvulnerable || !(cause->damage > 0.0f)) {
        // Cleared before returning so that HandleContact sees that nothing is left running.
        currentDamage = {};
        knockAway(); // a knock without cost or stun
        co_return;
    }
    if (ProgressionHandler::instance) ProgressionHandler::instance->ShakeScreen(damageShake, 1.0f);
    if (anim) anim->SetTrigger("Damage");
    db::Audio::PostEvent(s_damage, &GetGameObject());
    PlayerSettings::Rumble(0.6f, 0.25f);
    if (damageBubbles) damageBubbles->Emit(15);
    oxygen -= cause->damage;
    invulnerableTimer = invulnerableTime;
    // These are counts, not flags, so overlapping hits do not end each other's marks. Each raise
    // needs its matching decrease below.
    cause->SetBusyStunning(cause->BusyStunning() + 1);
    cause->SetFlashing(cause->Flashing() + 1);

    // Copied now, since the loop needs it even after the cause is gone.
    float stun = cause->stunTime;
    if (stun > 0.0f) {
        float t = 0.0f;
        // The body runs at least once and holds the swimmer still each frame. A stun of 0.5
        // seconds at 0.125 seconds per frame adds 0.25 each time and ends after four frames.
        do {
            Stop();
            if (Dragged()) { // a jellyfish took the swimmer meanwhile
                if (cause) {
                    // Leaves without a knock, which would disturb the drag.
                    cause->SetBusyStunning(cause->BusyStunning() - 1);
                    cause->SetFlashing(cause->Flashing() - 1);
                }
                currentDamage = {};
                co_return;
            }
            t += Dt() / stun;
            co_await db::NextFrame();
        } while (t < 1.0f);
    }
    if (cause) {
        cause->SetFlashing(cause->Flashing() - 1);
        cause->Push(GetTransform().Position2D(), 0.5f);
    }
    currentDamage = {};
    // Has to follow the loop, because Stop would wipe out the impulse. The handle is cleared
    // first, so a new hit may start during the wait below, and Restart no longer stops this
    // routine.
    knockAway();
    co_await db::WaitSeconds(0.3f);
    if (cause) cause->SetBusyStunning(cause->BusyStunning() - 1);
}

// Keeps a plain pointer to the jellyfish without owning it, so it must be cleared when the hold
// ends. Only a poisonous holder starts the conversion.
void Zunn::GetGrabbed(Jelly& j) {
    targeting = false;
    grabber = &j;
    SetDamageParticles(true);
    if (anim) anim->SetBool("Panic", true);
    if (j.poison) {
        convertTimer = convertTime;
        if (sprite) sprite->SetSharedMaterial(convertMaterial.Get());
        if (anim) anim->SetBool("Converting", true);
    }
}

void Zunn::HoldAndConvert() {
    float dt = Dt();
    // UpdateSpeeds calls this after setting the steered speed, so a slowdown of 0.3 leaves 70
    // percent of it.
    voluntarySpeed *= 1.0f - grabber->grabSlowdown;
    // Comes on top of the normal loss in UpdateOxygen: with the defaults 1 + 2 = 3 per second.
    oxygen -= grabbedOxygenLoss * dt;
    if (!grabber->poison) return;
    convertTimer -= dt;
    oxygen += grabber->pHealFrogRate * dt; // the poison jellyfish keeps its prey breathing
    // Falls from 1 to 0 as the conversion proceeds. With 1.5 of 3 seconds left it is 0.5, which
    // turns the swimmer 90 degrees against its holder, on the way to 180.
    float left = convertTime > 0.0f ? convertTimer / convertTime : 0.0f;
    GetTransform().SetRotation(grabber->GetTransform().Rotation() * db::RotationZ(db::Lerp(180.0f, 0.0f, left)));
    if (sprite)
        if (db::Material* m = sprite->SharedMaterial()) m->SetFloat("_LitFactor", conversionLightFactor.Evaluate(left));
    // Must stay last: Convert clears `grabber`, which the lines above use.
    if (convertTimer <= 0.0f) Convert();
}

// Ends a completed hold: the swimmer becomes a head on the jellyfish and dies. GetAway is not
// used, as it would play the sounds of an escape and show the sprite again.
void Zunn::Convert() {
    Jelly* g = grabber;
    g->LetGo();
    if (ProgressionHandler* progression = ProgressionHandler::instance) {
        if (Head* head = progression->CreateHead(g->GetTransform())) {
            head->Init(g, g->headMaxOxygen, false);
            g->SetHead(head);
            g->UpdateHeaded();
            // The head is created at the jellyfish and moved to the swimmer's place once both are
            // linked.
            head->GetTransform().SetPosition(GetTransform().Position());
        }
    }
    g->ConvertStun(2.0f, true);
    g->SetFlip(true);
    g->GetTransform().SetRotation(db::RotationZ(90.0f));
    g->SetFast(true);
    grabber = nullptr;
    Die();
}

// Common end of a drag or a hold for a living swimmer. It undoes whatever either may have changed,
// including the sprite that a headed jellyfish hid and the conversion material.
void Zunn::GetAway() {
    SetDamageParticles(false);
    targeting = false;
    dragger = nullptr;
    grabber = nullptr;
    if (oxygen <= 0.0f) {
        if (anim) anim->SetBool("Panic", true);
        db::Audio::PostEvent(s_drowning, &GetGameObject());
    } else {
        if (anim) anim->SetBool("Panic", false);
        db::Audio::PostEvent(s_restored, &GetGameObject());
    }
    if (anim) anim->SetBool("Converting", false);
    if (sprite) {
        sprite->SetSharedMaterial(basicMaterial.Get());
        sprite->SetEnabled(true);
    }
}

// Finishes a drag that reached the bottom. DoFixedUpdate starts it once, guarded by `dying`; in a
// boss wave it first waits a second in total for the arm on the swimmer's side.
db::Routine Zunn::KillZunn() {
    ProgressionHandler* progression = ProgressionHandler::instance;
    if (progression && progression->BossWaveIsCurrent()) {
        co_await db::WaitSeconds(0.5f);
        if (Boss* boss = Boss::instance) {
            db::Animator* arm = GetTransform().Position().x < 0.0f ? boss->leftArm.Get() : boss->rightArm.Get();
            if (arm) arm->SetTrigger("Revive");
        }
        co_await db::WaitSeconds(0.5f);
    }
    // Read only after the waits, because the drag can end during them.
    Jelly* d = dragger;
    if (!d) {
        // Let go (or restarted) while the boss's arm revived: the swimmer got away.
        dying = false;
        co_return;
    }
    // A jellyfish without a head takes the swimmer's and becomes fast itself. One that already has
    // a head stays as it is, and a newly created jellyfish becomes the fast one.
    Jelly* fast = d;
    if (progression) {
        if (d->HasHead()) {
            fast = progression->CreateJelly(true, false, nullptr);
        } else if (Head* head = progression->CreateHead(d->GetTransform())) {
            d->SetHead(head);
            head->Init(d, d->headMaxOxygen, false);
            d->UpdateHeaded();
        }
    }
    if (fast) fast->SetFast(true);
    d->LetGo();
    dragger = nullptr;
    if (progression) progression->Flash();
    Die();
}

// From here on contacts are ignored, and DoFixedUpdate only lets the body float up.
void Zunn::Die() {
    dying = false;
    if (sprite) sprite->SetEnabled(false);
    isDead = true;
    if (GameManager::instance) GameManager::instance->GameOver(3.5f);
}

void Zunn::Restart() {
    // Stopped first, or a running stun would go on to freeze and knock the restarted swimmer.
    if (!currentDamage.IsNone()) {
        StopRoutine(currentDamage);
        currentDamage = {};
    }
    SetDamageParticles(false);
    targeting = false;
    if (sprite) sprite->SetSharedMaterial(basicMaterial.Get());
    isDead = false;
    oxygen = maxOxygen;
    CameraView view = CameraView::Main();
    // The view's h is half its height, so with cy -10 and h 5 the start is at -6, a little below
    // the top edge.
    GetTransform().SetPosition({0.0f, view.cy + 0.8f * view.h, 0.0f});
    if (sprite) sprite->SetEnabled(true);
    involuntarySpeed = voluntarySpeed = glm::vec2(0.0f);
    stunTimer = 0.0f;
    grabber = nullptr;
    invulnerableTimer = 0.0f;
    convertTimer = 0.0f;
    dragger = nullptr;
    if (anim) {
        anim->SetBool("Converting", false);
        anim->SetBool("Panic", false);
        anim->SetFloat("Direction Y", -1.0f);
    }
    db::Audio::PostEvent(s_restored, &GetGameObject());
    GetTransform().SetUp({0.0f, -1.0f, 0.0f});
    // Cleared after the move, so that no trail is drawn from the place of death to the start.
    if (airBubbles) airBubbles->Clear();
    if (trail) trail->Clear();
    if (ribbonTrail) ribbonTrail->Clear();
}

// Returns to the sitting intro pose. It leaves oxygen, timers, holders and `isDead` alone; Restart
// resets those.
void Zunn::RestartWholeGame() {
    if (rb) rb->SetVelocity(glm::vec2(0.0f));
    voluntarySpeed = involuntarySpeed = glm::vec2(0.0f);
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (sprite) sprite->flipX = false;
    if (anim) {
        anim->SetBool("CompletedGame", false);
        anim->SetBool("InAir", false);
        anim->Play("SitIdle");
    }
    debugInvulnerable = false;
    // Stops oxygen loss, touch steering and movement until play begins again.
    playable = false;
    if (introPos) {
        introPos->SetPosition(originalIntroPos);
        GetTransform().SetPosition(introPos->Position());
    }
}

} // namespace deepbreath
