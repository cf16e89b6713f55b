// Jellyfish set-up, movement and targeting; contacts are in JellyContacts.cpp and the
// visual steps in JellyGlow.cpp.
#include "creatures/Jelly.h"

#include <cmath>

#include "boss/Head.h"
#include "bubbles/Bubble.h"
#include "bubbles/BubbleGenerator.h"
#include "creatures/DamageTrigger.h"
#include "creatures/Frog.h"
#include "player/Zunn.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/TrailRenderer.h"
#include "platform/physics/Rigidbody2D.h"
#include "progression/ProgressionHandler.h"
#include "render/LightTest.h"
#include "render/TranslucentEffect.h"

namespace deepbreath {

namespace {

// Null while there is no swimmer, so a target taken from here has to be checked before it is
// followed.
db::Transform* SwimmerTransform() { return Zunn::instance ? &Zunn::instance->GetTransform() : nullptr; }

glm::vec2 Pos2(const db::Transform& t) { return t.Position2D(); }

} // namespace

void Jelly::Awake() {
    Enemy::Awake();
    translucentEffect = GetComponent<TranslucentEffect>();
    hitter = GetComponent<DamageTrigger>();
    if (lightSource) startIntensity = LightIntensity();
    // Room for the head it may carry, and for one it lost that the pool has not taken back
    // yet (a returned head stays on its body until it is given to another).
    GetTransform().ReserveChildren(GetTransform().ChildCount() + 2);
    // Jellies that overlap push each other every fixed step, each push a routine of 0.05 s:
    // a pile of them runs dozens at once (30 at most in seeds 1 to 5). Frames for those now.
    constexpr std::size_t kBouncesAtOnce = 48;
    db::Routine::Reserve(kBouncesAtOnce, [this] { return SoftBounceRoutine({}, 0.0f, 0.0f); });
}

// Only tuning values, references and sound names are visited here. Running state such as
// absorbing, strokeTimer or grabbing is set by Init and Restart instead.
void Jelly::Fields(db::FieldVisitor& v) {
    Enemy::Fields(v);
    db::Field(v, "poison", poison);
    db::Field(v, "headMaxOxygen", headMaxOxygen);
    db::Field(v, "explodeOxygen", explodeOxygen);
    db::Field(v, "absorbRate", absorbRate);
    db::Field(v, "absorbRateIncrease", absorbRateIncrease);
    db::Field(v, "absorbEfficiency", absorbEfficiency);
    db::Field(v, "headOxygenLoss", headOxygenLoss);
    db::Field(v, "fastHeadOxygenLoss", fastHeadOxygenLoss);
    db::Field(v, "maxAbsorb", maxAbsorb);
    db::Field(v, "maxScale", maxScale);
    db::Field(v, "jGrabOxygenLossRate", jGrabOxygenLossRate);
    db::Field(v, "mMinSpeed", mMinSpeed);
    db::Field(v, "mMinSpeedDrowning", mMinSpeedDrowning);
    db::Field(v, "mStrokeSpeed", mStrokeSpeed);
    db::Field(v, "mSteerSpeed", mSteerSpeed);
    db::Field(v, "mDeceleration", mDeceleration);
    db::Field(v, "mBoostSpeed", mBoostSpeed);
    db::Field(v, "fMinSpeed", fMinSpeed);
    db::Field(v, "fMinSpeedDrowning", fMinSpeedDrowning);
    db::Field(v, "fStrokeSpeed", fStrokeSpeed);
    db::Field(v, "fSteerSpeed", fSteerSpeed);
    db::Field(v, "fDeceleration", fDeceleration);
    db::Field(v, "fBoostSpeed", fBoostSpeed);
    db::Field(v, "mBounceStrength", mBounceStrength);
    db::Field(v, "mDeadDeceleration", mDeadDeceleration);
    db::Field(v, "mStrokeDelay", mStrokeDelay);
    db::Field(v, "poisonStunTime", poisonStunTime);
    db::Field(v, "sinkSpeed", sinkSpeed);
    db::Field(v, "dragYSpeed", dragYSpeed);
    db::Field(v, "dragXSpeed", dragXSpeed);
    db::Field(v, "jAcceleration", jAcceleration);
    db::Field(v, "jMinSpeed", jMinSpeed);
    db::Field(v, "jMaxSpeed", jMaxSpeed);
    db::Field(v, "jMaxBounceSpeed", jMaxBounceSpeed);
    db::Field(v, "jSizeSpeedFactor", jSizeSpeedFactor);
    db::Field(v, "jBounceStrength", jBounceStrength);
    db::Field(v, "jBounceRecovery", jBounceRecovery);
    db::Field(v, "jBounceSlowdown", jBounceSlowdown);
    db::Field(v, "grabSlowdown", grabSlowdown);
    db::Field(v, "pHealFrogRate", pHealFrogRate);
    db::Field(v, "pTargetOffset", pTargetOffset);
    db::Field(v, "pLowMooseAttackFreq", pLowMooseAttackFreq);
    db::Field(v, "pZunnPriority", pZunnPriority);
    db::Field(v, "pBubbleMaxFreq", pBubbleMaxFreq);
    db::Field(v, "pBubbleMinFreq", pBubbleMinFreq);
    db::Field(v, "electrocuteLightIntensity", electrocuteLightIntensity);
    db::Field(v, "explosionFadeLight", explosionFadeLight);
    db::Field(v, "basicColor", basicColor);
    db::Field(v, "deadColor", deadColor);
    db::Field(v, "headOffset", headOffset);
    db::Field(v, "fastHeadOffset", fastHeadOffset);
    db::Field(v, "grabOffset", grabOffset);
    db::Field(v, "trailOpacity", trailOpacity);
    db::Field(v, "headlessTrailOpacity", headlessTrailOpacity);
    db::Field(v, "maxTrailOpacity", maxTrailOpacity);
    db::Field(v, "explosionShake", explosionShake);
    db::Field(v, "headNormalColor", headNormalColor);
    db::Field(v, "headDrownColor", headDrownColor);
    db::Field(v, "headDeadColor", headDeadColor);
    db::Field(v, "maxTransparency", maxTransparency);
    db::Field(v, "lightSource", lightSource);
    db::Field(v, "trail", trail);
    db::Field(v, "ribbonTrail", ribbonTrail);
    db::Field(v, "shockwave", shockwave);
    db::Field(v, "fastSparkle", fastSparkle);
    db::Field(v, "flashFx", flashFx);
    db::Field(v, "internalBubbles", internalBubbles);
    db::Field(v, "s_explode", s_explode);
    db::Field(v, "s_attachZunn", s_attachZunn);
    db::Field(v, "s_dragZunn", s_dragZunn);
    db::Field(v, "s_attachFrog", s_attachFrog);
    db::Field(v, "s_bubble", s_bubble);
    db::Field(v, "s_poisonHeal", s_poisonHeal);
    db::Field(v, "s_letGo", s_letGo);
    db::Field(v, "s_boost", s_boost);
    db::Field(v, "s_death", s_death);
    db::Field(v, "s_dying", s_dying);
    db::Field(v, "s_poison", s_poison);
    db::Field(v, "rtcp_Oxygen", rtcp_Oxygen);
    db::Field(v, "pAllowBigPoisonBubbles", pAllowBigPoisonBubbles);
    db::Field(v, "jellyAvoidBubbles", jellyAvoidBubbles);
    db::Field(v, "avoidOffset", avoidOffset);
    db::Field(v, "avoidDistance", avoidDistance);
    db::Field(v, "avoidPower", avoidPower);
    db::Field(v, "jAvoidanceSlowdown", jAvoidanceSlowdown);
    db::Field(v, "targetBubbles", targetBubbles);
}

// Switching on wakes the sparkle object before its emission is enabled. Switching off stops the
// emission but leaves the object active, so particles already in the water are not cut off; Init
// is what deactivates the object.
void Jelly::SetFast(bool value) {
    fast = value;
    if (head && head->Anim()) head->Anim()->SetBool("Fast", value);
    if (db::GameObject* sparkle = fastSparkle.Get()) {
        if (value) sparkle->SetActive(true);
        if (auto* ps = sparkle->GetComponent<db::ParticleSystem>()) ps->emission.enabled = value;
    }
}

// Two independent sources: the jelly's own flag, which Update clears after timeStunStops, and the
// hitter's count, which can hold the jelly still after that flag is gone.
bool Jelly::Stunned() const { return stunned || (hitter && hitter->BusyStunning() > 0); }

bool Jelly::Flashing() const { return hitter && hitter->Flashing() > 0; }

int Jelly::Mirror() const { return GetTransform().LocalScale().x >= 0.0f ? 1 : -1; }

bool Jelly::HeadDrowning() const { return head && head->Drowning(); }

// Sets the creature up as a moose (with a head) or a plain jelly. The head pointer must be settled
// before UpdateHeaded, which reads it to choose the animation, the bubble position and whether the
// hitter works.
void Jelly::Init(bool sHead) {
    SetLow(false);
    if (db::GameObject* sparkle = fastSparkle.Get()) sparkle->SetActive(false);
    oxygen = 0.0f;
    SetTranslucency(0.0f);
    breathless = true;
    if (anim) anim->speed = 1.0f;
    combo = 0;
    if (sprite) sprite->color = basicColor;
    target = SwimmerTransform();
    Head* created = nullptr;
    if (sHead) {
        if (target) {
            // The push is at least mMinSpeed, so a new moose glides towards the swimmer first and
            // starts its first stroke once it has slowed below that speed.
            const glm::vec2 towards = db::Normalized(Pos2(*target) - Pos2(GetTransform()));
            involuntarySpeed = towards * db::Random::Shared().Range(mMinSpeed, mStrokeSpeed);
        }
        // Without a ProgressionHandler no head can be made. The creature then carries on as a
        // headless jelly, even though a head was asked for.
        created = ProgressionHandler::instance ? ProgressionHandler::instance->CreateHead(GetTransform()) : nullptr;
        head = created;
    } else {
        head = nullptr;
    }
    if (created) created->Init(this, headMaxOxygen, false);
    UpdateHeaded();
}

// Clears what a previous life may have left behind. absorbing and strokeTimer must both be exactly
// zero, because MooseSteps starts no stroke otherwise. Whether there is a head is left to Init.
void Jelly::Restart() {
    Enemy::Restart();
    flashiness = 0.0f;
    if (hitter) {
        hitter->SetBusyStunning(0);
        hitter->SetFlashing(0);
    }
    absorbing = 0.0f;
    SetFast(false);
    target = SwimmerTransform();
    ClearTrails();
    strokeTimer = 0.0f;
    pBubbleTimer = 0.0f;
    dragging = nullptr;
    grabbing = nullptr;
    db::Audio::PostEvent(s_letGo, &GetGameObject());
}

// Low mode hides the body and the head, and through lowTarget makes AimPoint steer below the view.
// SetLow(false) must be called to make both visible again.
void Jelly::SetLow(bool set) {
    if (sprite) sprite->SetEnabled(!set);
    lowTarget = set;
    if (head && head->Sprite()) head->Sprite()->SetEnabled(!set);
}

// Has to follow every change of head. It also drops the speeds of the former way of moving, so
// that a jelly's drift does not carry over into moose strokes or the other way round.
void Jelly::UpdateHeaded() {
    jCurrentSpeed = 0.0f;
    voluntarySpeed = glm::vec2(0.0f);
    if (anim) anim->SetBool("HasHead", head != nullptr);
    db::Transform* inner = internalBubbles.Get();
    if (head) {
        head->SetAirBubbleEmission(true);
        if (inner) {
            inner->SetLocalPosition(glm::vec3(-0.3f, 0.0f, 0.0f));
            inner->SetLocalRotation(db::RotationZ(90.0f));
        }
        if (hitter) hitter->SetEnabled(true);
    } else {
        if (inner) {
            inner->SetLocalPosition(glm::vec3(0.0f, 0.3f, 0.0f));
            // glm takes w first, so this is the identity rotation and undoes the quarter turn used
            // with a head.
            inner->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        if (hitter) hitter->SetEnabled(false);
    }
}

// A headless poison jelly looks for the closest frog, while other headless jellies keep the target
// they have. A moose chooses between bubble and swimmer, but only if targetBubbles is set.
void Jelly::UpdateTarget() {
    const glm::vec3 pos = GetTransform().Position();
    if (!head && poison && ProgressionHandler::instance)
        target = ProgressionHandler::instance->GetClosestFrog(pos);
    if (!head || !targetBubbles) return;
    Zunn* z = Zunn::instance;
    if (!z) return;
    db::Transform* swimmer = &z->GetTransform();
    // A swimmer without air is chased whatever bubbles are near.
    if (z->oxygen <= 0.0f) {
        target = swimmer;
        return;
    }
    Bubble* b = BubbleGenerator::instance ? BubbleGenerator::instance->GetClosestBubble(pos, !fast) : nullptr;
    const float swimmerDist = glm::distance(swimmer->Position(), pos);
    // pZunnPriority scales the swimmer's distance: at 0.5, with the swimmer 10 units away, a
    // bubble wins only if it is closer than 5. Smaller values favour the swimmer.
    if (b && glm::distance(b->GetTransform().Position(), pos) < swimmerDist * pZunnPriority)
        target = &b->GetTransform();
    else
        target = swimmer;
}

// Without a target this is the jelly's own position, so the direction to it has no length. The
// changes below affect the returned copy and leave the target where it is.
glm::vec3 Jelly::AimPoint() const {
    glm::vec3 p = target ? target->Position() : GetTransform().Position();
    if (lowTarget) {
        // With the camera at y 0 and an orthographicSize of 10, the aim lies at y -14, while x
        // still follows the target.
        if (const db::Camera* cam = db::Camera::Main())
            p.y = cam->GetTransform().Position().y - cam->orthographicSize - 4.0f;
    } else if (poison && target != SwimmerTransform() && !fast) {
        p.y -= pTargetOffset;
    }
    return p;
}

// One branch moves the creature in each step, and their order is the priority: being tied to
// dragging comes first, then to grabbing, then swimming or sinking by itself. The dead branches
// return early because the living light update must not run for them.
void Jelly::FixedUpdate() {
    const float step = GetScene().GetTime().DeltaTime();
    db::Transform& t = GetTransform();
    if (dead) FadeToDeadColor(step);

    // A dead moose is removed once it is 5 units below the view. The wider margin lets it get
    // there before the pull back towards the target sets in.
    const float margin = (dragging || dead) ? 6.0f : 3.0f;
    if (Offscreen(t, margin)) {
        voluntarySpeed = glm::vec2(0.0f);
        involuntarySpeed = glm::vec2(0.0f);
        if (target) t.SetPosition2D(Pos2(t) + db::Normalized(Pos2(*target) - Pos2(t)));
    }
    SetFlashFx(false);

    // Oxygen below zero is a debt that the head pays: at -3 the head loses 3 and the body returns
    // to 0. Without a head the debt is dropped.
    if (oxygen < 0.0f) {
        if (head) head->SetOxygen(head->Oxygen() + oxygen);
        oxygen = 0.0f;
    }
    // Size follows the stored oxygen: half of explodeOxygen with a maxScale of 2 gives 1.5.
    scale = db::Lerp(1.0f, maxScale, oxygen / explodeOxygen);
    if (oxygen != lastOxygen) UpdateTranslucency();
    lastOxygen = oxygen;

    if (dragging) {
        // With a step of 0.02 s this closes 30% of the remaining gap, so the body trails smoothly
        // instead of snapping into place.
        t.SetPosition2D(db::Lerp(Pos2(t), Pos2(*dragging), step * 15.0f));
        t.SetUp(db::Lerp(t.Up(), dragging->Up(), step * 5.0f));
    } else if (grabbing && poison) {
        // The body is placed so that this offset, turned with it, lands on the grabbed creature.
        // It therefore hangs beside its catch and not on top of it.
        const glm::vec2 local = glm::vec2(-fastHeadOffset.y, -fastHeadOffset.x) + grabOffset;
        const glm::vec3 hold = grabbing->Position() - t.TransformDirection(glm::vec3(local, 0.0f));
        t.SetPosition2D(db::Lerp(Pos2(t), glm::vec2(hold), step * 15.0f));
        const float gameTime = static_cast<float>(GetScene().GetTime().GameTime());
        // Sways up to 15 degrees to either side, one full swing taking about 1.6 s.
        const glm::quat wanted = db::RotationZ(15.0f * std::sin(4.0f * gameTime));
        t.SetRotation(glm::slerp(t.Rotation(), wanted, db::Clamp01(step * 10.0f)));
    } else if (grabbing) {
        // The last subtraction may end slightly below zero. The next step passes that remainder to
        // the head, and from then on the value stays at 0.
        oxygen = oxygen > 0.0f ? oxygen - step * jGrabOxygenLossRate : 0.0f;
        t.SetPosition2D(db::Lerp(Pos2(t), Pos2(*grabbing), step * 15.0f));
        NiceTurn(grabbing->Up(), 5.0f, 0.2f, true);
    } else if (head && dead) {
        DeadMooseSteps(step);
        return;
    } else if (head) {
        MooseSteps(step);
    } else if (dead) {
        return;
    } else {
        JellySteps(step);
        if (dead) return; // exploded in this step
    }
    UpdateLight(step);
}

// A moose moves in strokes: it slows below vMin, halts, turns to its aim for mStrokeDelay and then
// shoots forward. Absorbing oxygen or being stunned holds this cycle up.
void Jelly::MooseSteps(float step) {
    db::Transform& t = GetTransform();
    const bool drowning = HeadDrowning();
    const float vMin = fast ? (drowning ? fMinSpeedDrowning : fMinSpeed)
                            : (drowning ? mMinSpeedDrowning : mMinSpeed);

    // strokeTimer is set to exactly 0 when a stroke is released, so the equality test reliably
    // means that none is being prepared.
    if (glm::length(voluntarySpeed + involuntarySpeed) < vMin && strokeTimer == 0.0f &&
        absorbing == 0.0f && !Stunned()) {
        UpdateTarget();
        lookAtTarget = true;
        if (anim) anim->SetTrigger("Swimstroke");
        if (drowning) {
            db::Audio::SetParameter(rtcp_Oxygen, head->HealthNormalized(), &GetGameObject());
            db::Audio::PostEvent(s_dying, &GetGameObject());
        }
        strokeTimer = mStrokeDelay;
        voluntarySpeed = glm::vec2(0.0f);
        involuntarySpeed = glm::vec2(0.0f);
    }

    const glm::vec3 aim = AimPoint();
    const glm::vec3 toAim = aim - t.Position();
    const glm::vec2 aimDir = db::Normalized(glm::vec2(toAim));

    if (strokeTimer != 0.0f && absorbing == 0.0f && !Stunned()) {
        strokeTimer -= step;
        NiceTurn(toAim, 10.0f, 0.3f, true);
        if (strokeTimer <= 0.0f) {
            involuntarySpeed = aimDir * (fast ? fStrokeSpeed : mStrokeSpeed);
            strokeTimer = 0.0f;
        }
    }

    // Steering bends the path without adding speed. Moving at (3, 0) with a steering push of (0,
    // 1), the sum (3, 1) is cut back to length 3, about (2.85, 0.95). A halted moose stays halted.
    const float keep = glm::length(involuntarySpeed);
    involuntarySpeed += aimDir * (fast ? fSteerSpeed : mSteerSpeed) * step;
    involuntarySpeed = db::Normalized(involuntarySpeed) * keep;

    if (fast && !dead) {
        voluntarySpeed = glm::vec2(0.0f);
        const float len = glm::length(involuntarySpeed);
        // Zero length is left out, which avoids a division by zero and lets a fast moose stand
        // still while it prepares a stroke.
        if (len > 0.0f && len < fStrokeSpeed) involuntarySpeed *= fStrokeSpeed / len;
    }

    if (lookAtTarget) NiceTurn(glm::vec3(involuntarySpeed + voluntarySpeed, 0.0f), 2.0f, 0.3f, true);

    // Absorbing waits until the head is settled. The rate grows with each step, so a large store
    // drains ever faster, and the head receives half of the drained amount times absorbEfficiency,
    // up to its maximum.
    if (absorbing > 0.0f && head->IsSettled()) {
        NiceTurn(toAim, 10.0f, 0.3f, true);
        voluntarySpeed = glm::vec2(0.0f);
        involuntarySpeed = glm::vec2(0.0f);
        oxygen -= effectiveAbsorbRate * step;
        effectiveAbsorbRate += absorbRateIncrease * step;
        head->SetOxygen(std::min(head->MaxOxygen(),
                                 head->Oxygen() + effectiveAbsorbRate * absorbEfficiency * step * 0.5f));
        if (oxygen <= 0.0f) {
            oxygen = 0.0f;
            // The boost comes in whole stages: absorbing 20 gives 20 / 15 = 1.33, so 1, and 40
            // gives 3 if maxAbsorb allows it. At 7.5 or less it rounds to 0 and there is no boost.
            const float k = db::RoundHalfEven(std::min(absorbing / 15.0f, maxAbsorb));
            absorbing = 0.0f;
            const float boost = fast ? fBoostSpeed : mBoostSpeed;
            if (boost > 0.0f) involuntarySpeed = aimDir * boost * k;
        }
    }

    // The factor applies per second, whatever the step length: 0.5 halves the speed every second.
    involuntarySpeed *= std::pow(fast ? fDeceleration : mDeceleration, step);

    // Comes after strokes, steering and boost so that a stun overrides all of them before the
    // velocity reaches the body.
    if (Stunned()) {
        voluntarySpeed = glm::vec2(0.0f);
        involuntarySpeed = glm::vec2(0.0f);
        if (Flashing()) ElectrocutionFlicker();
    }
    if (rb) rb->SetVelocity(voluntarySpeed + involuntarySpeed);
    NiceTurn(glm::vec3(voluntarySpeed, 0.0f), 20.0f, 0.3f, true);
}

// Pushes from its last moments fade while the sinking speed keeps growing, so the body ends up
// falling however it was moving.
void Jelly::DeadMooseSteps(float step) {
    db::Transform& t = GetTransform();
    involuntarySpeed *= std::pow(mDeadDeceleration, step);
    voluntarySpeed -= glm::vec2(0.0f, sinkSpeed * step);

    // The removal that comes due first returns the moose, so one pending removal is enough.
    if (const db::Camera* cam = db::Camera::Main()) {
        const float bottom = cam->GetTransform().Position().y - cam->orthographicSize;
        if (t.Position().y < bottom - 5.0f && !dontRemove && !IsRunning(delayedDeathRoutine))
            delayedDeathRoutine = StartRoutine(DelayedDeath(5.0f));
    }

    const glm::vec2 velocity = voluntarySpeed + involuntarySpeed;
    if (rb) rb->SetVelocity(velocity);
    // x and y are swapped on purpose of the pose: a straight fall of (0, -3) gives the sideways
    // direction (-3, 0).
    NiceTurn(glm::vec3(velocity.y, velocity.x, 0.0f), 0.5f, 0.0f, false);
    const float animSpeed = db::Clamp(glm::length(velocity) / 5.0f, 0.1f, 1.0f);
    if (anim) anim->speed = animSpeed;
    if (head && head->Anim()) head->Anim()->speed = animSpeed;
    UpdateDeadMooseLight(step);
}

// A headless jelly drifts straight at its target and gathers speed, faster the bigger it is.
// Bounces lie in involuntarySpeed and fade separately.
void Jelly::JellySteps(float step) {
    db::Transform& t = GetTransform();
    jCurrentSpeed += step * (jAcceleration + jSizeSpeedFactor * scale);
    jCurrentSpeed = db::Clamp(jCurrentSpeed, jMinSpeed, jMaxSpeed);
    involuntarySpeed *= std::pow(jBounceRecovery, step);

    glm::vec2 avoid(0.0f);
    if (jellyAvoidBubbles && BubbleGenerator::instance) {
        if (Bubble* b = BubbleGenerator::instance->GetClosestBubble(t.Position(), true)) {
            const glm::vec3 q = b->GetTransform().Position() + avoidOffset;
            const float d = glm::distance(q, t.Position());
            if (d < avoidDistance) {
                // The push grows as the bubble gets nearer: with avoidDistance 3 it is twice as
                // strong at distance 1 as at distance 2.
                avoid = db::Normalized(glm::vec2(t.Position() - q)) * (avoidDistance - d) * avoidPower * step;
                // Taken off after the clamp, so the speed may fall below jMinSpeed for this step.
                // That can also bring on a new choice of target just below.
                jCurrentSpeed -= step * avoidPower * jAvoidanceSlowdown * (avoidDistance - d);
            }
        }
    }
    if (jCurrentSpeed < 1.0f || Offscreen(t, 1.0f)) UpdateTarget();

    // Uses the target itself and not AimPoint, so the low aim and the poison offset do not apply
    // to headless jellies.
    const glm::vec2 toTarget = target ? Pos2(*target) - Pos2(t) : glm::vec2(0.0f);
    if (rb) rb->SetVelocity(db::Normalized(toTarget) * jCurrentSpeed + involuntarySpeed + avoid);
    NiceTurn(glm::vec3(toTarget, 0.0f), 20.0f, 0.3f, true);
    if (oxygen >= explodeOxygen) Explode();
}

void Jelly::Update() {
    const db::Time& time = GetScene().GetTime();
    const float now = static_cast<float>(time.GameTime());
    const float dt = time.DeltaTime();
    if (stunned && now > timeStunStops) stunned = false;
    // A hidden poison moose gets a fresh store at intervals without meeting a bubble. MooseSteps
    // then absorbs it, and while absorbing is not zero the block below lets out poison bubbles.
    if (poison && lowTarget && now > lastBubbleAttack + pLowMooseAttackFreq) {
        lastBubbleAttack = now;
        oxygen = 40.0f;
        effectiveAbsorbRate = absorbRate;
        absorbing = 20.0f;
    }
    UpdateFlashAmount(dt);
    if (poison && head && !dead && !dragging && (pAllowBigPoisonBubbles || absorbing != 0.0f)) {
        pBubbleTimer += dt;
        // Despite their names these are seconds between bubbles. With pBubbleMinFreq 1 and
        // pBubbleMaxFreq 3, a head at half health waits 2 s, and a weaker one less.
        if (pBubbleTimer > db::Lerp(pBubbleMinFreq, pBubbleMaxFreq, head->HealthNormalized())) {
            pBubbleTimer = 0.0f;
            if (BubbleGenerator::instance)
                BubbleGenerator::instance->SpawnBubble(head->GetTransform().Position(), false, true, 0);
        }
    }
    UpdateTrails();
    UpdateRotationMode();
}

} // namespace deepbreath
