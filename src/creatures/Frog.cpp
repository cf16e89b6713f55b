/*
 * Runs a creature that uses up air, follows the swimmer or a leading frog, and ends up rescued,
 * dead or converted. FixedUpdate chooses one of three steps, dragged, dead or alive; a step that
 * returns true has given the frog up to its pool, so the caller must stop there. Update looks
 * after air, the choice of leader and the water surface, while overlaps start damage, take bubbles
 * and exchange pushes. All of them write the two velocity parts, which FixedUpdate adds together
 * for the body. Reuse needs Restart first and Init after it.
 */
#include "creatures/Frog.h"

#include <algorithm>
#include <cmath>

#include "boss/Head.h"
#include "bubbles/Bubble.h"
#include "bubbles/BubbleGenerator.h"
#include "creatures/DamageTrigger.h"
#include "creatures/Jelly.h"
#include "flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/TrailRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Surface.h"
#include "player/Zunn.h"
#include "progression/ProgressionHandler.h"

namespace deepbreath {

namespace {
// Frogs come from the progression's pool; in a scene without one (bad data) they just go.
void ReturnToPool(Frog& frog) {
    if (ProgressionHandler* progression = ProgressionHandler::instance)
        progression->ReturnFrog(frog);
    else
        frog.GetGameObject().SetActive(false);
}
} // namespace

namespace {

// A linear decay that stops at rest instead of reversing, axis by axis.
glm::vec2 DecayToRest(const glm::vec2& v, float amount) {
    glm::vec2 out = v - db::Normalized(v) * amount;
    // An axis whose sign changed has gone past rest. With amount 1, (3, 4) becomes (2.4, 3.2), but
    // (0.1, 0) would become (-0.9, 0) and is set to zero instead.
    for (int i = 0; i < 2; ++i)
        if (v[i] != 0.0f && (out[i] > 0.0f) != (v[i] > 0.0f)) out[i] = 0.0f;
    return out;
}

float BelowViewBottom(float margin) {
    const db::Camera* cam = db::Camera::Main();
    // Without a camera the bottom lies so low that no frog counts as dragged out of sight.
    if (!cam) return -1e30f;
    return cam->GetTransform().Position().y - cam->orthographicSize - margin;
}

// Takes one victim back from a trigger's counters; a trigger restarted meanwhile keeps 0.
void ReleaseCounters(DamageTrigger& cause) {
    if (cause.BusyStunning() > 0) cause.SetBusyStunning(cause.BusyStunning() - 1);
    if (cause.Flashing() > 0) cause.SetFlashing(cause.Flashing() - 1);
}

} // namespace

void Frog::Awake() {
    Enemy::Awake();
    // The index is looked up once because Update may set this parameter on every frame.
    if (anim) onSurfaceParameter = anim->ParameterIndex("OnSurface");
}

void Frog::Fields(db::FieldVisitor& v) {
    Enemy::Fields(v);
    db::Field(v, "maxOxygen", maxOxygen);
    db::Field(v, "startOxygen", startOxygen);
    db::Field(v, "oxygenLoss", oxygenLoss);
    db::Field(v, "ascendOxygen", ascendOxygen);
    db::Field(v, "grabbedOxygenLoss", grabbedOxygenLoss);
    db::Field(v, "minSpeed", minSpeed);
    db::Field(v, "strokeSpeed", strokeSpeed);
    db::Field(v, "strokeRandomness", strokeRandomness);
    db::Field(v, "deceleration", deceleration);
    db::Field(v, "ascendSpeed", ascendSpeed);
    db::Field(v, "targetingSpeed", targetingSpeed);
    db::Field(v, "screenBorderThreshold", screenBorderThreshold);
    db::Field(v, "screenBorderPush", screenBorderPush);
    db::Field(v, "knockDeceleration", knockDeceleration);
    db::Field(v, "zunnKnockbackMultiplier", zunnKnockbackMultiplier);
    db::Field(v, "accuratePushThreshold", accuratePushThreshold);
    db::Field(v, "invulnerableTime", invulnerableTime);
    db::Field(v, "damageScale", damageScale);
    db::Field(v, "convertTime", convertTime);
    db::Field(v, "deathFloatAcc", deathFloatAcc);
    db::Field(v, "emission", emission);
    db::Field(v, "bubbleRedness", bubbleRedness);
    db::Field(v, "mooseColor", mooseColor);
    db::Field(v, "frogColor", frogColor);
    db::Field(v, "conversionLightFactor", conversionLightFactor);
    db::Field(v, "baseMaterial", baseMaterial);
    db::Field(v, "convertMaterial", convertMaterial);
    db::Field(v, "trail", trail);
    db::Field(v, "ribbonTrail", ribbonTrail);
    db::Field(v, "bubbles", bubbles);
    db::Field(v, "s_damage", s_damage);
    db::Field(v, "s_death", s_death);
    db::Field(v, "s_heal", s_heal);
    db::Field(v, "s_healBig", s_healBig);
    db::Field(v, "s_poison", s_poison);
    db::Field(v, "s_saved", s_saved);
    db::Field(v, "s_bump", s_bump);
}

void Frog::SetOnSurface(bool value) {
    onSurface = value;
    if (anim) anim->SetBoolAt(onSurfaceParameter, value);
}

// The flag alone is not enough: a routine stopped from outside never reaches the line that clears
// it, so the handle is asked as well.
bool Frog::DamageRunning() const { return damageActive && IsRunning(currentDamage); }

void Frog::SetSpriteMaterial(const db::AssetRef<db::Material>& material) {
    if (sprite && material) sprite->SetSharedMaterial(material.Get());
}

// Sets what Restart leaves alone, such as air, ascending and onSurface. It has to come after
// Restart, whose StopFollowing would clear the target chosen here.
void Frog::Init() {
    ascending = false;
    onSurface = false;
    if (sprite) sprite->SetEnabled(true);
    target = Zunn::instance ? &Zunn::instance->GetTransform() : nullptr;
    if (anim) anim->SetBool("Panic", true);
    oxygen = startOxygen;
    SetSpriteMaterial(baseMaterial);
}

void Frog::Restart() {
    Enemy::Restart();
    damageActive = false;
    StopFollowing();
    // Rescued leaves the trails behind in the water, so a reused frog first takes them back to its
    // own origin.
    for (db::Component* c : {static_cast<db::Component*>(trail.Get()), static_cast<db::Component*>(ribbonTrail.Get())}) {
        if (!c) continue;
        c->GetTransform().SetParent(&GetTransform(), false);
        c->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
    // Cleared after the move, so that nothing laid down at the old place shows on the reused frog.
    if (db::ParticleSystem* ps = trail.Get()) ps->Clear();
    if (db::TrailRenderer* tr = ribbonTrail.Get()) tr->Clear();
    targeting = false;
    // Only a jellyfish that still holds this frog lets go; one reused meanwhile holds another.
    if (dragger && dragger->Dragging() == &GetTransform()) dragger->LetGo();
    if (grabber && grabber->Grabbing() == &GetTransform()) grabber->LetGo();
    grabber = dragger = nullptr;
    if (sprite) sprite->SetEnabled(true);
    involuntarySpeed = voluntarySpeed = glm::vec2(0.0f);
    if (db::ParticleSystem* ps = bubbles.Get()) ps->Clear();
}

void Frog::FixedUpdate() {
    const float step = GetScene().GetTime().DeltaTime();
    // The dragger is tested before death because a frog that dies in a jellyfish's grip is both
    // dead and dragged, and it must go down with its holder instead of floating up.
    if (dragger) {
        if (DraggedStep(step)) return;
    } else if (dead) {
        if (DeadStep(step)) return;
    } else {
        if (AliveStep(step)) return;
    }
    db::Transform& t = GetTransform();
    if (targeting) {
        // While targeting, this replaces the voluntary speed that the step chose. The speed
        // shrinks with the distance: 2 units away with targetingSpeed 3 gives 6, and within 0.3
        // units the targeting ends.
        const glm::vec2 toTarget = glm::vec2(targetPos) - t.Position2D();
        voluntarySpeed = toTarget * targetingSpeed;
        if (glm::length(toTarget) < 0.3f) targeting = false;
    }
    const glm::vec2 velocity = involuntarySpeed + voluntarySpeed;
    if (rb) rb->SetVelocity(velocity);
    // A poison holder sets the frog's rotation in AliveStep, and turning towards the velocity
    // would overwrite it.
    if (!(grabber && grabber->poison)) NiceTurn(glm::vec3(velocity, 0.0f), 10.0f, 0.3f, true);
    if (sprite) sprite->color = db::Lerp(mooseColor, frogColor, oxygen / maxOxygen);
}

bool Frog::DraggedStep(float step) {
    voluntarySpeed = glm::vec2(0.0f, -dragger->dragYSpeed);
    involuntarySpeed -= db::Normalized(involuntarySpeed) * deceleration * step;
    // With the camera at height 0 and a half height of 10, the frog stays a frog until it sinks
    // below -15.
    if (GetTransform().Position().y >= BelowViewBottom(5.0f)) return false;

    // Dragged out of sight: the frog becomes a moose head.
    ProgressionHandler* progression = ProgressionHandler::instance;
    Jelly* d = dragger;
    Jelly* moose = nullptr;
    // A dragger that already wears a head cannot take this one, so a further moose is created; a
    // headless dragger becomes the moose itself.
    if (d->HasHead()) {
        moose = progression->CreateMoose(false);
        if (moose) moose->SetFast(true);
    } else if (Head* head = progression->CreateHead(d->GetTransform())) {
        d->SetHead(head);
        head->Init(d, d->headMaxOxygen, false);
        d->UpdateHeaded();
        d->SetFast(true);
        moose = d;
    }
    if (moose) moose->ConvertStun(1.0f, false);
    // Both ends of the hold are cut before the frog goes back to the pool, or the jelly would keep
    // the transform of a frog that may soon be reused.
    d->LetGo();
    dragger = nullptr;
    progression->Flash();
    progression->ReturnFrog(*this);
    return true;
}

bool Frog::DeadStep(float step) {
    // The dead body speeds up until it reaches strokeSpeed. The test comes before the addition, so
    // the speed passes that limit by less than one step's gain.
    if (!onSurface && voluntarySpeed.y < strokeSpeed) voluntarySpeed.y += deathFloatAcc * step;
    KnockDecay(step);
    if (Offscreen(GetTransform(), 3.0f)) {
        ReturnToPool(*this);
        return true;
    }
    return false;
}

bool Frog::AliveStep(float step) {
    db::Transform& t = GetTransform();
    const bool heldByPoison = grabber && grabber->poison;
    // An ascending frog held by a poison jelly is handled like a swimming one, so it does not gain
    // height while it is being converted.
    if (!ascending || heldByPoison || onSurface) {
        if (target && !onSurface) {
            const glm::vec2 toTarget = target->Position2D() - t.Position2D();
            const float dist = glm::length(toTarget);
            // A new stroke waits until the last one has decayed below minSpeed, which gives the
            // swimming its pulse. Within 2 units of the target the frog just glides, and between 2
            // and 2.5 it makes half a stroke, so that it does not overshoot.
            if (dist > 2.0f && glm::length(voluntarySpeed) < minSpeed) {
                if (anim) anim->SetTrigger("Boost");
                const float speed = strokeSpeed + db::Random::Shared().Range(-strokeRandomness, strokeRandomness);
                voluntarySpeed = db::Normalized(toTarget) * speed;
                if (dist < 2.5f) voluntarySpeed *= 0.5f;
            }
        }
        voluntarySpeed = DecayToRest(voluntarySpeed, deceleration * step);
        // The negated threshold starts the push inside the view's edge. The push grows with the
        // distance from the centre: 10 units away with screenBorderPush 0.5 and a step of 0.02
        // adds 0.1 per step, and the clamp keeps the sum within strokeSpeed.
        if (Offscreen(t, -screenBorderThreshold) && !onSurface) {
            const glm::vec2 centre(ProgressionHandler::CenterStage());
            voluntarySpeed += (centre - t.Position2D()) * screenBorderPush * step;
            voluntarySpeed = db::ClampMagnitude(voluntarySpeed, strokeSpeed);
        }
        KnockDecay(step);
    } else {
        voluntarySpeed.y += ascendSpeed * step;
        // Sideways speed falls to a tenth each second whatever the step length: a step of 0.02
        // keeps about 0.955 of it, and fifty such steps keep 0.1.
        const float fade = std::pow(0.1f, step);
        voluntarySpeed.x *= fade;
        involuntarySpeed.x *= fade;
    }

    if (!grabber) return false;
    // Applied on every step, so the slowdown compounds: a grabSlowdown of 0.1 leaves 0.9 after one
    // step and 0.81 after two, until a new stroke sets the speed afresh.
    voluntarySpeed *= 1.0f - grabber->grabSlowdown;
    oxygen -= grabbedOxygenLoss * step;
    if (!grabber->poison) return false;

    // GetGrabbed sets the timer to convertTime, so remaining runs from 1 down to 0 over the
    // conversion.
    convertTimer -= step;
    const float remaining = convertTimer / convertTime;
    if (db::Material* material = sprite ? sprite->SharedMaterial() : nullptr)
        material->SetFloat("_LitFactor", conversionLightFactor.Evaluate(remaining));
    // The frog turns over relative to its holder: 0 degrees at the start, 90 at half time and 180
    // when the conversion completes.
    t.SetRotation(grabber->GetTransform().Rotation() * db::RotationZ(db::Lerp(180.0f, 0.0f, remaining)));
    // Works against the grabbed loss taken above, so the net change in this step is pHealFrogRate
    // minus grabbedOxygenLoss, times the step.
    oxygen += grabber->pHealFrogRate * step;
    if (convertTimer > 0.0f) return false;

    // Converted: the poison jelly takes this frog's head and becomes a fast moose.
    Jelly* g = grabber;
    g->LetGo();
    ProgressionHandler* progression = ProgressionHandler::instance;
    if (Head* head = progression->CreateHead(g->GetTransform())) {
        head->Init(g, g->headMaxOxygen, false);
        g->SetHead(head);
        g->UpdateHeaded();
        g->ConvertStun(2.0f, true);
        g->SetFlip(true);
        g->GetTransform().SetRotation(db::RotationZ(90.0f));
        // The head appears where the frog was, so the position has to be read before the frog goes
        // back to the pool.
        head->GetTransform().SetPosition(t.Position());
        g->SetFast(true);
    }
    grabber = nullptr;
    progression->ReturnFrog(*this);
    return true;
}

void Frog::KnockDecay(float step) { involuntarySpeed = DecayToRest(involuntarySpeed, knockDeceleration * step); }

void Frog::Update() {
    const db::Time& time = GetScene().GetTime();
    const float dt = time.DeltaTime();
    const float now = static_cast<float>(time.GameTime());
    db::Transform& t = GetTransform();
    const float air = oxygen / maxOxygen;
    const float waterLevel = Surface::WaterLevel();

    if (db::ParticleSystem* ps = bubbles.Get()) {
        // Bubbles stop a little below the surface: with the water level at 0, the emitter must be
        // lower than -0.3.
        ps->emission.enabled = ps->GetTransform().Position().y < waterLevel - 0.3f && !dead;
        ps->startColor = BubbleGenerator::bubbleColor(bubbleRedness.Evaluate(air));
        ps->emission.rateOverTime = emission.Evaluate(air);
    }
    invulnerableTimer -= dt;
    oxygen -= oxygenLoss * dt;

    if (Zunn* z = Zunn::instance) {
        // A leader that went back to its pool leads no one.
        db::Transform* leader = z->follower;
        if (leader && !leader->Owner().ActiveInHierarchy()) leader = nullptr;
        // One frog leads at a time: it heads for the swimmer and the others head for it. A frog 3
        // units from the swimmer takes over from a leader 5 units away, and the old leader finds
        // out in its own Update and follows the new one.
        if (leader != &t) {
            const glm::vec3 swimmer = z->GetTransform().Position();
            if (!leader || glm::distance(t.Position(), swimmer) < glm::distance(leader->Position(), swimmer)) {
                target = &z->GetTransform();
                z->follower = &t;
            } else {
                target = leader;
            }
        }
    }

    const bool heldByPoison = grabber && grabber->poison;
    // Since ascending must still be false here, the sound and the animation start once per ascent
    // and not on every frame.
    if (oxygen > ascendOxygen && !ascending && !onSurface && !heldByPoison) {
        ascending = true;
        targeting = false;
        db::Audio::PostEvent(s_saved, &GetGameObject());
        if (anim) {
            anim->SetBool("Panic", false);
            anim->SetTrigger("Ascend");
        }
    } else if (oxygen <= 0.0f && !Offscreen(t, -1.0f)) {
        // A frog without air dies only when it is at least one unit inside the view; farther out
        // it lives on with oxygen at or below zero until it comes in or is given air.
        Die(false);
    }

    // Overrides the velocity that FixedUpdate gave the body, so that a surfaced frog rests.
    if (onSurface && rb) rb->SetVelocity(glm::vec2(0.0f));

    const float speed = rb ? glm::length(rb->Velocity()) : 0.0f;
    // Opacity follows speed: at speed 16 the particles get an alpha of 0.25 and the ribbon 0.0625.
    if (db::ParticleSystem* ps = trail.Get()) ps->startColor = db::Color::White().WithAlpha(speed / 64.0f);
    if (db::TrailRenderer* tr = ribbonTrail.Get()) tr->startColor = db::Color{0.0f, 211.0f / 255.0f, 1.0f, speed / 256.0f};

    const glm::vec3 p = t.Position();
    // Setting the height to the water level exactly would make a plain above-or-below test
    // flicker. Between the level and 0.01 under it neither branch runs, so the flag keeps its
    // value.
    if (p.y > waterLevel) {
        if (!dead) oxygen = maxOxygen;
        SetOnSurface(true);
        targeting = false;
        t.SetPosition({p.x, waterLevel, 0.0f});
    } else if (p.y < waterLevel - 0.01f) {
        SetOnSurface(false);
    }

    if (ascending || onSurface) {
        // A rising or surfaced frog counts as saved once it is more than 8 units outside the view.
        // Update returns at once because the frog has then been given back.
        if (Offscreen(t, 8.0f)) {
            Rescued();
            return;
        }
        if (onSurface && now > lastRing + 0.5f) {
            lastRing = now;
            if (Surface::instance) Surface::instance->Ring(t.Position().x);
        }
    }
}

void Frog::OnTriggerStay(db::Collider& other) { HandleOverlap(other); }

void Frog::Bump() {
    const float now = static_cast<float>(GetScene().GetTime().GameTime());
    // Overlaps are reported for as long as two bodies touch, so the sound is held to one per 0.3
    // seconds.
    if (now > lastBump + 0.3f) {
        lastBump = now;
        db::Audio::PostEvent(s_bump, &GetGameObject());
    }
}

void Frog::HandleOverlap(db::Collider& other) {
    db::GameObject& o = other.GetGameObject();
    db::Transform& t = GetTransform();

    // The kinds are tried in a fixed order, and an object handled as one kind is not tried as the
    // next. A hit already running makes the frog ignore further harmful triggers.
    DamageTrigger* cause = o.GetComponent<DamageTrigger>();
    if (cause && cause->Enabled() && !dead) {
        if (DamageRunning()) return;
        // A frog already held or dragged is only knocked; dragging it off as well would
        // leave two jellyfish with the same victim.
        if (!grabber && !dragger && oxygen <= cause->damage * damageScale && cause->InstantDrag(*this)) {
            // InstantDrag stands last in the test because it acts at once. It has already set the
            // dragger, so Die releases no bubble, and FixedUpdate goes on with the dragged step.
            Die(false);
        } else {
            targeting = false;
            // Raised before the routine starts, because the routine clears it when it ends; raised
            // afterwards, it could stay set after a hit that ended at once.
            damageActive = true;
            currentDamage = StartRoutine(DamageRoutine(*cause));
        }
        return;
    }

    if (Bubble* bubble = o.GetComponent<Bubble>(); bubble && (!dead || dragger)) {
        // A bursting bubble has been taken already.
        if (bubble->IsDying()) return;
        const float airValue = bubble->airValue;
        const glm::vec3 at = bubble->GetTransform().Position();
        if (BubbleGenerator* gen = BubbleGenerator::instance) {
            gen->ReturnBubble(*bubble);
            gen->SpawnParticle(at, false, nullptr, airValue < 0.0f);
        }
        // Outside the view the bubble still bursts, but the frog gets no air and is not freed.
        if (Offscreen(t, 0.0f)) return;
        oxygen += airValue;
        if (airValue >= 0.0f) {
            db::Audio::PostEvent(bubble->isBig ? s_healBig : s_heal, &GetGameObject());
            if (dragger) {
                // The freed frog is still touching the jellyfish, so it gets a spell without
                // damage before it is let go.
                invulnerableTimer = invulnerableTime;
                dragger->LetGo();
                GetAway();
            } else if (grabber) {
                invulnerableTimer = invulnerableTime;
                // The holder shares in the bubble: it gets the same air and is bounced off before
                // it lets go.
                grabber->GetOxygen(airValue);
                grabber->Bounce(t.Position2D() + glm::vec2(t.Up()), 1.0f);
                grabber->LetGo();
                GetAway();
            }
        } else {
            // Poison can take the air below zero here; Update is what turns that into death.
            if (anim) anim->SetTrigger("Damage");
            db::Audio::PostEvent(s_poison, &GetGameObject());
        }
        return;
    }

    if (Zunn* z = o.GetComponent<Zunn>(); z && !z->isDead) {
        const glm::vec2 n = db::Normalized(t.Position2D() - z->GetTransform().Position2D());
        const bool swimmerCaptured = z->Grabbed() || z->Dragged();
        const bool frogCaptured = grabber || dragger;
        // Swimmer and frog push each other only when both are free or both are held.
        if (swimmerCaptured != frogCaptured) return;
        // The cosine between the swimmer's course and the line to the frog. Zero or less means
        // that the swimmer is not approaching; a threshold of 0.9 would ask for a hit within about
        // 26 degrees.
        const float along = glm::dot(db::Normalized(z->Velocity()), n);
        if (along <= 0.0f) return;
        if (along < accuratePushThreshold) {
            // A glancing hit pushes along the line between the two with a fixed strength, whatever
            // the swimmer's speed.
            involuntarySpeed = n * zunnKnockbackMultiplier;
        } else if (z->IsTargeting() && z->IsBoosting() && !dead) {
            // An accurate boost sends the frog to the swimmer's own target point, unless it is
            // already rising or at the surface.
            if (!ascending && !onSurface) {
                targeting = true;
                targetPos = z->TargetPosition();
            }
            involuntarySpeed = db::Normalized(z->Velocity()) * zunnKnockbackMultiplier;
            z->GetStunned();
        } else {
            // A push counts if it is stronger than the present one or opposes it. Against 4 to the
            // right, 6 to the right replaces it and 3 to the right is ignored, but 3 to the left
            // replaces it. The velocity is read before Stop is called.
            const glm::vec2 push = z->Velocity() * zunnKnockbackMultiplier;
            if (glm::length(push) > glm::length(involuntarySpeed) || glm::dot(push, involuntarySpeed) < 0.0f)
                involuntarySpeed = push;
            z->Stop();
        }
        Bump();
        return;
    }

    if (Frog* f = o.GetComponent<Frog>(); f && f != this) {
        const bool mine = grabber || dragger;
        const bool theirs = f->IsGrabbed() || f->IsDragged();
        if (mine != theirs) return;
        Bump();
        // Only this frog's speed changes, and the pushes add up for as long as the overlap lasts.
        involuntarySpeed += db::Normalized(t.Position2D() - f->GetTransform().Position2D()) * 3.0f;
    }
}

db::Routine Frog::DamageRoutine(DamageTrigger& cause) {
    db::Transform& t = GetTransform();
    const glm::vec2 causePos = cause.GetTransform().Position2D();
    // A held or invulnerable frog, or a trigger without damage, gives knockback alone: no air is
    // lost and the counters stay untouched.
    if (grabber || dragger || Invulnerable() || cause.damage <= 0.0f) {
        damageActive = false;
        involuntarySpeed = db::Normalized(t.Position2D() - causePos) * cause.knockback;
        co_return;
    }
    if (anim) anim->SetTrigger("Damage");
    if (db::ParticleSystem* ps = bubbles.Get()) {
        ps->Emit(20);
        ps->Play();
    }
    db::Audio::PostEvent(s_damage, &GetGameObject());
    oxygen -= cause.damage * damageScale;
    // Raised for the length of the stun; both ways out of the loop below must take them back, or
    // the owner would go on counting as stunned.
    cause.SetBusyStunning(cause.BusyStunning() + 1);
    cause.SetFlashing(cause.Flashing() + 1);
    if (cause.stunTime > 0.0f) {
        float progress = 0.0f;
        do {
            // Zeroed on every frame, so that pushes and strokes made during the stun cannot move
            // the frog.
            voluntarySpeed = involuntarySpeed = glm::vec2(0.0f);
            if (rb) rb->SetVelocity(glm::vec2(0.0f));
            targeting = false;
            // A frog dragged off during its stun needs its speed to go down with the dragger, so
            // the stun ends early and without knockback.
            if (dragger) {
                ReleaseCounters(cause);
                damageActive = false;
                co_return;
            }
            // With a stunTime of 0.5 and frames of 0.1 seconds, each frame adds 0.2 and the stun
            // lasts about five frames.
            progress += GetScene().GetTime().DeltaTime() / cause.stunTime;
            co_await db::NextFrame();
        } while (progress < 1.0f);
    }
    invulnerableTimer = invulnerableTime;
    ReleaseCounters(cause);
    cause.Push(t.Position2D(), 0.5f);
    damageActive = false;
    // The direction is worked out afresh because the trigger may have moved since the hit landed.
    involuntarySpeed = db::Normalized(t.Position2D() - cause.GetTransform().Position2D()) * cause.knockback;
}

void Frog::Die(bool silent) {
    if (dead) return;
    db::Audio::PostEvent(s_death, &GetGameObject());
    // The last breath becomes a big bubble only when the frog dies free and not silently.
    if (!grabber && !dragger && !silent && BubbleGenerator::instance)
        BubbleGenerator::instance->SpawnBubble(GetTransform().Position(), true, false, 0);
    // A frog that dies while grabbed is now dragged by the same jelly: the pointer moves from
    // grabber to dragger, and the holder is told to drag.
    if (grabber) {
        Jelly* holder = grabber;
        grabber = nullptr;
        dragger = holder;
        holder->Drag(GetTransform());
    }
    oxygen = 0.0f;
    dead = true;
    ascending = false;
    if (anim) anim->SetTrigger("Die");
}

void Frog::Rescued() {
    if (GameManager::instance) GameManager::instance->SavedFrog();
    // The trails stay behind and fade where they are.
    if (db::ParticleSystem* ps = trail.Get()) ps->GetTransform().SetParent(nullptr);
    if (db::TrailRenderer* tr = ribbonTrail.Get()) tr->GetTransform().SetParent(nullptr);
    // Comes last, because trails still attached to the frog would go inactive together with it.
    ReturnToPool(*this);
}

void Frog::StopFollowing() {
    Zunn* z = Zunn::instance;
    // Leadership is given up only if this frog holds it; a follower just drops its target and
    // leaves the leader in place.
    if (z && target == &z->GetTransform() && z->follower == &GetTransform()) z->follower = nullptr;
    target = nullptr;
}

void Frog::GetGrabbed(Jelly& j) {
    grabber = &j;
    voluntarySpeed = glm::vec2(0.0f);
    if (j.poison) {
        SetSpriteMaterial(convertMaterial);
        // The countdown starts anew with each poison grab; an ordinary jellyfish only slows the
        // frog and costs it air.
        convertTimer = convertTime;
        if (anim) anim->SetBool("Converting", true);
    }
}

void Frog::GetDragged(Jelly& j) {
    // Hidden while a headed jellyfish drags it; GetAway, Restart or Init shows it again.
    if (j.HasHead() && sprite) sprite->SetEnabled(false);
    dragger = &j;
    involuntarySpeed = glm::vec2(0.0f);
}

void Frog::GetAway() {
    SetSpriteMaterial(baseMaterial);
    if (sprite) sprite->SetEnabled(true);
    // Air gained from the poison jelly must not send the freed frog straight up: with ascendOxygen
    // 80, an oxygen of 95 drops to 79. This needs grabber, so it runs before the pointers are
    // cleared.
    if (grabber && grabber->poison) oxygen = std::min(oxygen, ascendOxygen - 1.0f);
    grabber = dragger = nullptr;
    // A frog caught on its way up carries on rising, at ascendSpeed from the start.
    if (ascending) {
        voluntarySpeed = glm::vec2(0.0f, ascendSpeed);
        if (anim) anim->SetTrigger("Ascend");
    }
    if (anim) anim->SetBool("Converting", false);
}

} // namespace deepbreath
