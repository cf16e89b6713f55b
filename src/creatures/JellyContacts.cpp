// What a jellyfish does when its areas overlap something, how it holds and releases
// victims, how it is pushed, how it gains air, and how it explodes, dies and comes back.
#include <cmath>

#include "boss/Head.h"
#include "bubbles/Bubble.h"
#include "bubbles/BubbleGenerator.h"
#include "creatures/DamageTrigger.h"
#include "creatures/Frog.h"
#include "creatures/Jelly.h"
#include "flow/GameManager.h"
#include "flow/PlayerSettings.h"
#include "player/Zunn.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "progression/ProgressionHandler.h"
#include "render/SubTrigger.h"

namespace deepbreath {

namespace {

// True only when a swimmer exists and `t` is its transform, so callers may use Zunn::instance
// without a further test.
bool IsSwimmer(const db::Transform* t) { return t && Zunn::instance && t == &Zunn::instance->GetTransform(); }

Frog* FrogOf(db::Transform* t) { return t ? t->Owner().GetComponent<Frog>() : nullptr; }

} // namespace

void Jelly::OnTriggerStay(db::Collider& other) { HandleOverlap(other); }

void Jelly::HandOnOverlap(db::GameObject& object, db::Collider& other) {
    for (const auto& c : object.Components()) c->OnTriggerStay(other);
}

// Tries the cases in order and leaves at the first that applies: a pusher on a dead body, bubble,
// swimmer, frog, other jellyfish, head.
void Jelly::HandleOverlap(db::Collider& other) {
    db::GameObject& o = other.GetGameObject();
    const glm::vec2 pos = GetTransform().Position2D();

    DamageTrigger* pusher = o.GetComponent<DamageTrigger>();
    // The offset is not normalised, so distance adds speed: 2 units from the pusher with a
    // deadBounce of 3 gives a speed of 6.
    if (pusher && pusher->bounceDeadStuff && dead) {
        voluntarySpeed = glm::vec2(0.0f);
        involuntarySpeed = (pos - pusher->GetTransform().Position2D()) * pusher->deadBounce;
    }
    if (dead) return;

    Bubble* bubble = o.GetComponent<Bubble>();
    Frog* frog = o.GetComponent<Frog>();
    Zunn* zunn = o.GetComponent<Zunn>();
    Jelly* jelly = o.GetComponent<Jelly>();
    Head* otherHead = o.GetComponent<Head>();
    // An extra area counts as its host, so the `jelly != this` test below also rules out this
    // jelly's own sub-trigger.
    if (SubTrigger* sub = o.GetComponent<SubTrigger>()) jelly = sub->host.Get();

    if (bubble) {
        // A bursting bubble has been taken already; it gives nothing to anyone.
        if (bubble->IsDying()) return;
        BubbleGenerator* gen = BubbleGenerator::instance;
        if (Offscreen(GetTransform(), 0.0f)) {
            if (gen) gen->ReturnBubble(*bubble);
            return;
        }
        if (bubble->airValue >= 0.0f) {
            // A held victim gets the overlap instead. Its components deal with the bubble, and
            // this jelly neither gains air nor returns it.
            if (dragging) {
                HandOnOverlap(dragging->Owner(), other);
                return;
            }
            if (grabbing) {
                HandOnOverlap(grabbing->Owner(), other);
                return;
            }
            // Kept for Explode, which passes one more to the bubble it leaves behind, so a chain
            // of explosions counts up.
            combo = bubble->ComboValue();
            GetOxygen(bubble->airValue);
            if (db::ParticleSystem* ps = shockwave.Get()) ps->Play();
            jCurrentSpeed = 0.0f;
            breathless = false;
            voluntarySpeed = involuntarySpeed = glm::vec2(0.0f);
            if (rb) rb->SetVelocity(glm::vec2(0.0f));
            if (head) {
                lookAtTarget = true;
                db::Audio::PostEvent(s_boost, &GetGameObject());
                // Replaces whatever was left from an earlier bubble instead of adding to it, and
                // the rate starts again from its base.
                absorbing = bubble->airValue;
                effectiveAbsorbRate = absorbRate;
            } else {
                db::Audio::PostEvent(s_bubble, &GetGameObject());
            }
            if (gen) gen->ReturnBubble(*bubble);
            if (targetBubbles) UpdateTarget();
        } else {
            if (poison && head) return;
            // The value is negative here and GetOxygen doubles it: an airValue of -5 takes 10 from
            // oxygen.
            GetOxygen(bubble->airValue);
            db::Audio::PostEvent(head ? s_poison : s_poisonHeal, &GetGameObject());
            jCurrentSpeed = 0.0f;
            strokeTimer = poisonStunTime;
            voluntarySpeed = involuntarySpeed = glm::vec2(0.0f);
            if (rb) rb->SetVelocity(glm::vec2(0.0f));
            if (gen) gen->ReturnBubble(*bubble);
        }
        return;
    }

    if (zunn && !head && !zunn->isDead && !zunn->Grabbed() && !zunn->Dragged() && !zunn->Invulnerable()) {
        // The old victim must go first, because the release clears both pointers and would wipe
        // out the new hold. The direction runs from the swimmer to this jelly, so the old victim
        // is thrown away from the new one.
        if (grabbing || dragging) SeriouslyLetGo(pos - zunn->GetTransform().Position2D());
        grabbing = &zunn->GetTransform();
        dragging = nullptr;
        zunn->GetGrabbed(*this);
        db::Audio::PostEvent(s_attachZunn, &GetGameObject());
        return;
    }

    if (frog && !frog->IsGrabbed() && !frog->IsDragged() && !frog->Invulnerable()) {
        const glm::vec2 away = pos - frog->GetTransform().Position2D();
        // A dead frog can be dragged with or without a head. A live one is grabbed only by a
        // headless jelly, and not while it ascends.
        if (frog->IsDead()) {
            if (grabbing || dragging) SeriouslyLetGo(away);
            frog->GetDragged(*this);
            Drag(frog->GetTransform());
            return;
        }
        if (head || frog->IsAscending()) return;
        if (grabbing || dragging) SeriouslyLetGo(away);
        grabbing = &frog->GetTransform();
        dragging = nullptr;
        frog->GetGrabbed(*this);
        db::Audio::PostEvent(s_attachFrog, &GetGameObject());
        return;
    }

    if (jelly && jelly != this && !jelly->IsDead()) {
        SoftBounce(jelly->GetTransform().Position2D(), GetScene().GetTime().FixedDeltaTime(), 1.0f);
        return;
    }

    // A head can be taken even from another body. Neither side may be dragging, the head needs air
    // left, its body must match this jelly's poison flag, and a boss frog's head moves only in the
    // boss wave. A head without a body passes the body tests.
    if (otherHead && !head && otherHead->IsSettled() && !dragging &&
        (!otherHead->Body() || !otherHead->Body()->IsDragging()) && otherHead->Oxygen() > 0.0f &&
        (!otherHead->Body() || otherHead->Body()->poison == poison) &&
        (!otherHead->IsBossFrog() ||
         (ProgressionHandler::instance && ProgressionHandler::instance->BossWaveIsCurrent()))) {
        otherHead->SwitchBody(*this);
        head = otherHead;
        UpdateHeaded();
        absorbing = oxygen * 0.5f;
        effectiveAbsorbRate = absorbRate;
        // This jelly may still be grabbing someone, since only dragging was ruled out above.
        DropTarget();
        Bounce(otherHead->GetTransform().Position2D(), 1.0f);
    }
}

// Does not release an earlier victim; HandleOverlap does that before it calls. Clearing `grabbing`
// keeps the two kinds of hold exclusive.
void Jelly::Drag(db::Transform& toDrag) {
    if (IsSwimmer(&toDrag)) {
        db::Audio::PostEvent(s_attachZunn, &GetGameObject());
        db::Audio::PostEvent(s_dragZunn, &GetGameObject());
    } else {
        db::Audio::PostEvent(s_attachFrog, &GetGameObject());
    }
    grabbing = nullptr;
    dragging = &toDrag;
    if (head && anim) anim->SetBool("Grabbing", true);
}

// Clears only the jelly's side of the hold. The victim is not told, which is why SeriouslyLetGo
// and DropTarget call its GetAway first.
void Jelly::LetGo() {
    dragging = nullptr;
    db::Audio::PostEvent(s_letGo, &GetGameObject());
    jCurrentSpeed = 0.0f;
    grabbing = nullptr;
    if (anim) anim->SetBool("Grabbing", false);
}

// Releases the victim with a shove along `dir`, whose length does not matter, and makes it
// invulnerable so that the next contact cannot seize it again. After the swimmer's branch LetGo
// has emptied both pointers, so the frog look-up finds nothing.
void Jelly::SeriouslyLetGo(const glm::vec2& dir) {
    if (IsSwimmer(grabbing) || IsSwimmer(dragging)) {
        Zunn& z = *Zunn::instance;
        z.invulnerableTimer = z.invulnerableTime;
        z.GetAway();
        LetGo();
        z.involuntarySpeed = db::Normalized(dir) * 7.0f;
        z.targeting = false;
    }
    if (Frog* f = FrogOf(dragging ? dragging : grabbing)) {
        f->SetInvulnerable();
        f->GetAway();
        LetGo();
        f->Knock(db::Normalized(dir) * 10.0f);
    }
}

// Releases without a shove. LetGo comes last because both tests read the pointers it clears.
void Jelly::DropTarget() {
    if (Frog* f = FrogOf(dragging ? dragging : grabbing)) {
        f->SetInvulnerable();
        f->GetAway();
    }
    if (IsSwimmer(dragging) || IsSwimmer(grabbing)) {
        Zunn& z = *Zunn::instance;
        z.invulnerableTimer = z.invulnerableTime;
        z.GetAway();
    }
    LetGo();
}

// Overwrites the earlier push instead of adding to it. A fast jelly only loses its aim and is not
// pushed.
void Jelly::Bounce(const glm::vec2& epicenter, float powerMultiplier) {
    lookAtTarget = false;
    if (fast) return;
    involuntarySpeed = db::Normalized(GetTransform().Position2D() - epicenter) * mBounceStrength * powerMultiplier;
}

void Jelly::SoftBounce(const glm::vec2& epicenter, float deltaTime, float powerMultiplier) {
    StartRoutine(SoftBounceRoutine(epicenter, powerMultiplier, deltaTime));
}

db::Routine Jelly::SoftBounceRoutine(glm::vec2 epicenter, float powerMultiplier, float deltaTime) {
    co_await db::WaitSeconds(0.05f);
    lookAtTarget = false;
    const float p = powerMultiplier * deltaTime;
    jCurrentSpeed -= jBounceSlowdown * p;
    involuntarySpeed += db::Normalized(GetTransform().Position2D() - epicenter) * jBounceStrength * p;
    involuntarySpeed = db::ClampMagnitude(involuntarySpeed, jMaxBounceSpeed);
}

// Stops a running bump first, so that two routines never write scaleFX at once. Without a head, 10
// oxygen and a bubble of 5 give 20; with one, a positive result becomes maxAbsorb.
void Jelly::GetOxygen(float amount) {
    StopRoutine(bumpRoutine);
    bumpRoutine = StartRoutine(Bump());
    oxygen += 2.0f * amount;
    if (head && oxygen > 0.0f) oxygen = maxAbsorb;
}

db::Routine Jelly::Bump() {
    float t = 0.0f;
    while (t < 1.0f) {
        t += GetScene().GetTime().DeltaTime() / 0.3f;
        scaleFX = 0.3f * std::sin(db::kPi * t);
        co_await db::NextFrame();
    }
    // The last step can carry t past 1, where the sine is slightly negative, so the scale is set
    // back to exactly zero.
    scaleFX = 0.0f;
}

void Jelly::Explode() {
    Die(false);
    ProgressionHandler* progression = ProgressionHandler::instance;
    if (progression) progression->ShakeScreen(explosionShake, 1.0f);
    PlayerSettings::Rumble(0.35f, 0.15f);
    const glm::vec3 pos = GetTransform().Position();
    BubbleGenerator* gen = BubbleGenerator::instance;
    if (gen) gen->SpawnParticle(pos, true, nullptr, poison);
    glm::vec2 d(0.0f);
    if (rb) {
        // Read before the velocity is cleared: it shifts the ring of legs 0.6 units along the path
        // of travel.
        d = db::Normalized(rb->Velocity()) * 0.6f;
        rb->SetVelocity(glm::vec2(0.0f));
    }
    if (poison && GameManager::instance) GameManager::instance->killedGreenJelly = true;
    if (anim) anim->SetTrigger("Explode");
    db::Audio::PostEvent(s_explode, &GetGameObject());
    if (combo > 1 && GameManager::instance) GameManager::instance->tripleJelly = true;
    if (gen) gen->SpawnBubble(pos, true, false, combo + 1);
    StartRoutine(DelayedDeath(1.0f));
    StartRoutine(FadeOutLight());
    if (!progression) return;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 at = glm::vec2(pos) + d + db::Random::Shared().InsideUnitCircle();
        // The second argument spreads the four legs evenly about zero: -1.5, -0.5, 0.5 and 1.5.
        progression->CreateLeg(glm::vec3(at, pos.z), static_cast<float>(i) - 1.5f, poison);
    }
}

// `silent` mutes only the death sound. The head stays attached with its air at zero, and the
// hitter is switched off so that the dead body no longer hurts.
void Jelly::Die(bool silent) {
    if (head) {
        head->SetOxygen(0.0f);
        if (!silent) db::Audio::PostEvent(s_death, &GetGameObject());
        if (!poison && breathless && GameManager::instance) GameManager::instance->mooseBreathless += 1;
    }
    DropTarget();
    if (hitter) hitter->SetFlashing(0);
    SetFast(false);
    dead = true;
    if (hitter) hitter->SetEnabled(false);
}

// Works only with a head still attached; a headless jelly stays dead. Undoes the dead flag, the
// colour and the disabled hitter.
void Jelly::Revive() {
    if (!head) return;
    dead = false;
    if (sprite) sprite->color = basicColor;
    head->Revive();
    if (anim) anim->speed = 1.0f;
    if (head->Anim()) head->Anim()->speed = 1.0f;
    if (hitter) hitter->SetEnabled(true);
}

db::Routine Jelly::DelayedDeath(float delay) {
    co_await db::WaitSeconds(delay);
    ProgressionHandler* progression = ProgressionHandler::instance;
    if (!progression) co_return;
    // The head is handed back first, while this jelly still points to it.
    if (head) progression->ReturnHead(*head);
    progression->ReturnJelly(*this);
}

db::Routine Jelly::FadeOutLight() {
    float t = 0.0f;
    while (t < explosionFadeLight.LastKeyTime()) {
        t += GetScene().GetTime().DeltaTime();
        SetLightIntensity(explosionFadeLight.Evaluate(t));
        co_await db::NextFrame();
    }
}

// The head's position is read before the pointer is cleared, and fast is dropped before Bounce,
// which would otherwise skip the push.
void Jelly::LoseHead() {
    if (!head) return;
    const glm::vec2 headPos = head->GetTransform().Position2D();
    head = nullptr;
    SetFast(false);
    Bounce(headPos, 1.0f);
    UpdateHeaded();
}

void Jelly::ConvertStun(float stunTime, bool absorb) {
    if (absorb) absorbing = oxygen;
    stunned = true;
    // Stored as a point in game time: a stun of 1.5 at time 40 ends at 41.5. A later call replaces
    // the end even if that shortens the stun.
    timeStunStops = static_cast<float>(GetScene().GetTime().GameTime()) + stunTime;
}

} // namespace deepbreath
