// The swimmer as a whole: creation, the frame step in its fixed order, control input and
// the touch scheme. Movement is in ZunnMovement.cpp, oxygen, contacts, capture and death in
// ZunnLife.cpp, the water line in ZunnSurface.cpp.
#include "player/Zunn.h"

#include "bubbles/BubbleGenerator.h"
#include "flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/TrailRenderer.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/EventSystem.h"
#include "player/CameraView.h"
#include "progression/ProgressionHandler.h"

namespace deepbreath {

// Turns axes or pointer input into one steering vector per frame and runs the swimmer's frame
// around it. Update lets ReadAxes fill `input`, lets a non-zero result of InputTouch replace it,
// and ends with DoFixedUpdate, which hands the resulting speeds to the body. A pointer target
// outlives the press: `targeting`, `targetPosition` and the stroke's start values stay in fields
// until the swimmer arrives or another step drops the target. Awake sets `instance`, fills the
// oxygen and finds the components the later steps use.
Zunn* Zunn::instance = nullptr;

Zunn::Zunn() = default;
// A scene torn down without callbacks must not leave `instance` behind.
Zunn::~Zunn() {
    if (instance == this) instance = nullptr;
}

// Current oxygen and the timers are not visited, so Awake has to derive the starting oxygen from
// maxOxygen.
void Zunn::Fields(db::FieldVisitor& v) {
    db::Field(v, "maxOxygen", maxOxygen);
    db::Field(v, "oxygenLoss", oxygenLoss);
    db::Field(v, "grabbedOxygenLoss", grabbedOxygenLoss);
    db::Field(v, "minSpeed", minSpeed);
    db::Field(v, "minBoostSpeed", minBoostSpeed);
    db::Field(v, "moveSpeed", moveSpeed);
    db::Field(v, "boostSpeed", boostSpeed);
    db::Field(v, "drowningBoostSpeed", drowningBoostSpeed);
    db::Field(v, "deceleration", deceleration);
    db::Field(v, "touchCurveStrength", touchCurveStrength);
    db::Field(v, "touchCurveDotImportance", touchCurveDotImportance);
    db::Field(v, "touchSpeedImportance", touchSpeedImportance);
    db::Field(v, "touchTargetDistImportance", touchTargetDistImportance);
    db::Field(v, "touchBoostDistanceThreshold", touchBoostDistanceThreshold);
    db::Field(v, "touchStrokeCooldown", touchStrokeCooldown);
    db::Field(v, "touchSpeedOverTime", touchSpeedOverTime);
    db::Field(v, "drowningTouchSpeedOverTime", drowningTouchSpeedOverTime);
    db::Field(v, "frogColor", frogColor);
    db::Field(v, "mooseColor", mooseColor);
    db::Field(v, "emission", emission);
    db::Field(v, "introPanicBubbleEmission", introPanicBubbleEmission);
    db::Field(v, "bubbleRedness", bubbleRedness);
    db::Field(v, "damageShake", damageShake);
    db::Field(v, "conversionLightFactor", conversionLightFactor);
    db::Field(v, "basicMaterial", basicMaterial);
    db::Field(v, "convertMaterial", convertMaterial);
    db::Field(v, "convertTime", convertTime);
    db::Field(v, "frogKnockback", frogKnockback);
    db::Field(v, "frogKnockbackSpeedFactor", frogKnockbackSpeedFactor);
    db::Field(v, "stunTime", stunTime);
    db::Field(v, "s_damage", s_damage);
    db::Field(v, "s_poison", s_poison);
    db::Field(v, "s_heal", s_heal);
    db::Field(v, "s_healBig", s_healBig);
    db::Field(v, "s_drowning", s_drowning);
    db::Field(v, "s_restored", s_restored);
    db::Field(v, "s_endBreath", s_endBreath);
    db::Field(v, "rtcp_boost", rtcp_boost);
    db::Field(v, "rtcp_screenPos", rtcp_screenPos);
    db::Field(v, "airBubbles", airBubbles);
    db::Field(v, "damageBubbles", damageBubbles);
    db::Field(v, "trail", trail);
    db::Field(v, "ribbonTrail", ribbonTrail);
    db::Field(v, "boostParticles", boostParticles);
    db::Field(v, "introPos", introPos);
    db::Field(v, "endingScreenPosOffset", endingScreenPosOffset);
    db::Field(v, "debugInvulnerable", debugInvulnerable);
    db::Field(v, "playable", playable);
    db::Field(v, "invulnerableTime", invulnerableTime);
}

void Zunn::Awake() {
    hasControl = true;
    oxygen = maxOxygen;
    SetDamageParticles(false);
    instance = this;
    anim = GetComponent<db::Animator>();
    rb = GetComponent<db::Rigidbody2D>();
    sprite = GetComponent<db::SpriteRenderer>();
    // Kept because RestartWholeGame moves introPos back to this place before it puts the swimmer
    // there.
    if (introPos) originalIntroPos = introPos->Position();
    if (anim) {
        anim->Play("SitIdle");
        // Looked up once here so that the frame steps can set these parameters by place instead of
        // by name.
        directionXParameter = anim->ParameterIndex("Direction X");
        directionYParameter = anim->ParameterIndex("Direction Y");
        onSurfaceParameter = anim->ParameterIndex("OnSurface");
    }
}

void Zunn::OnDestroy() {
    // The comparison keeps a swimmer destroyed late from clearing a newer one that has already
    // registered itself.
    if (instance == this) instance = nullptr;
}

float Zunn::Dt() const { return GetScene().GetTime().DeltaTime(); }
float Zunn::Now() const { return static_cast<float>(GetScene().GetTime().GameTime()); }

// A maximum of zero counts as empty instead of dividing by zero. The result passes 1 while a
// bubble has overfilled the oxygen and Update has not clamped it yet.
float Zunn::OxygenFraction() const { return maxOxygen > 0.0f ? oxygen / maxOxygen : 0.0f; }

// The same threshold blocks KeyboardStroke, so a new keyboard stroke has to wait until the impulse
// has decayed this far.
bool Zunn::IsDrifting() const { return glm::length(involuntarySpeed) > minBoostSpeed; }

bool Zunn::IsBoosting() const {
    // A keyboard stroke shows as impulse speed. A touch stroke adds no impulse and works through a
    // speed curve, so it is recognised by the 0.6 seconds after it began.
    return glm::length(involuntarySpeed) > 3.0f || Now() < timeOfLastTouch + 0.6f;
}

float Zunn::FrogKnockback() const {
    // Grows with the current speed: at speed 5 with factor 0.8 and a base of 0 the knockback is 4.
    return glm::length(Velocity()) * frogKnockbackSpeedFactor + frogKnockback;
}

void Zunn::Touch(bool down) { validTouch = down; }

void Zunn::Update() {
    ReadAxes();
    if (!rtcp_boost.empty()) {
        // A negative index means not found yet, so the lookup is repeated each frame until the
        // audio knows the name.
        if (boostParameter < 0) boostParameter = db::Audio::ParameterIndex(rtcp_boost);
        db::Audio::SetParameterAt(boostParameter, Now() - timeOfLastBoost);
    }
    float dt = Dt();
    // Both timers run on below zero without a clamp; readers must test for greater than zero, not
    // for equality.
    invulnerableTimer -= dt;
    stunTimer -= dt;
    if (hasControl) {
        glm::vec2 touch = InputTouch();
        // Zero means that touch has nothing to say, so the axes read above stay in force.
        // Otherwise touch wins and remains the current scheme until an axis moves again.
        if (touch != glm::vec2(0.0f)) {
            input = touch;
            keyboardControl = false;
        }
    }
    // Contacts add and subtract oxygen without limits, so it is brought into range before this
    // frame's steps use it: 95 plus a bubble of 20 becomes 100 here.
    oxygen = db::Clamp(oxygen, 0.0f, maxOxygen);
    // A dragged swimmer neither spends oxygen nor steers itself; DoFixedUpdate alone moves it.
    if (!Dragged()) {
        UpdateBreathAndWakes();
        UpdateOxygen();
        if (playable) {
            UpdateFacing();
            UpdateSpeeds();
            HandleSurface();
        }
    }
    // Runs last so that it writes the speeds computed above, and outside the conditions because it
    // also moves a dragged or dead swimmer.
    DoFixedUpdate();
}

void Zunn::ReadAxes() {
    input = glm::vec2(0.0f);
    if (!hasControl) {
        // Without control the swimmer heads down and away from the screen's centre line.
        targeting = false;
        keyboardControl = false;
        float x = GetTransform().Position().x - CameraView::Main().cx;
        // The constant -1 keeps the vector from ever being zero. 3 units right of the centre gives
        // (3, -1), about (0.95, -0.32) at unit length; on the centre line it is straight down.
        input = db::Normalized(glm::vec2(x, -1.0f));
        return;
    }
    // Leaves the input at zero but does not change the control scheme.
    if (GameManager::Paused()) return;
    input = {db::Input::GetAxis("Horizontal"), db::Input::GetAxis("Vertical")};
    if (input != glm::vec2(0.0f)) keyboardControl = true;
}

static bool GameCompleted() {
    return ProgressionHandler::instance && ProgressionHandler::instance->GameCompleted();
}

static bool UiHoldsSelection() {
    const db::EventSystem* events = db::EventSystem::Current();
    return events && events->CurrentSelectedGameObject() != nullptr;
}

// Only the visible side of a stroke, shared by touch and keyboard. The callers count the stroke
// and set its times.
void Zunn::StrokeEffects() {
    if (anim) anim->SetTrigger("Boost");
    if (BubbleGenerator::instance)
        BubbleGenerator::instance->SpawnParticle(GetTransform().Position(), false, nullptr, false);
    if (boostParticles) boostParticles->Play();
}

// Returns the steering vector for the current target, or zero when there is none. It changes state
// as well: it picks the target, starts strokes and drops the target on arrival, so it should run
// once per frame.
glm::vec2 Zunn::InputTouch() {
    if (!playable) return glm::vec2(0.0f);
    validTouch = !GameManager::WasPaused() && !UiHoldsSelection();

    bool completed = GameCompleted();
    if (completed && hasControl) {
        CameraView view = CameraView::Main();
        glm::vec3 c{view.cx, view.cy, 0.0f}; // the centre stage
        targeting = true;
        // With the view centred on (10, -50) and an offset of 0.02 the target is (10.2, -51). The
        // pointer is ignored from then on.
        targetPosition = c + c * endingScreenPosOffset;
    } else if (db::Input::PointerHeld() && !inAir && validTouch) {
        // Zero stands for no earlier target; the stroke below tests for exactly that. It must be
        // saved before targetPosition is overwritten.
        lastTargetPosition = targeting ? targetPosition : glm::vec3(0.0f);
        targeting = true;
        if (const db::Camera* cam = db::Camera::Main()) {
            glm::vec2 screen = db::Input::PointerPosition();
            targetPosition = cam->ScreenToWorldPoint(glm::vec3(screen, 5.0f));
            targetPosition.z = 0.0f;
        }
    }

    glm::vec3 pos = GetTransform().Position();
    glm::vec2 toTarget = glm::vec2(targetPosition) - glm::vec2(pos);
    float d = glm::length(toTarget);

    // Only the frame of the press can start a stroke. A near target just steers, except when
    // oxygen is out: then a press at any distance counts.
    bool candidate = db::Input::PointerPressed() && (d > touchBoostDistanceThreshold || oxygen <= 0.0f) &&
                     hasControl && !completed && !Grabbed() && !Dragged() && validTouch &&
                     !(stunTimer > 0.0f);
    // A target behind the swimmer may start a stroke at once; one ahead has to wait out the
    // cooldown.
    if (candidate &&
        (glm::dot(toTarget, direction) < 0.0f || Now() > timeOfLastTouch + touchStrokeCooldown)) {
        timeOfLastTouch = timeOfLastBoost = Now();
        if (GameManager::instance) GameManager::instance->swimStrokes += 1;
        // A stroke given while still steering to an earlier target starts out towards it.
        if (lastTargetPosition == glm::vec3(0.0f))
            initDirection = glm::vec3(direction, 0.0f);
        else
            initDirection = glm::vec3(glm::vec2(lastTargetPosition) - glm::vec2(pos), 0.0f);
        StrokeEffects();
        // Distances enter this product. With all weights 1, at rest and facing (1, 0), a target at
        // (6, 0) gives dotFactor -2.5 and a bend of 1 + 2.5 + 6 = 9.5 seconds; one at (-6, 0)
        // gives 3.5 and 1 - 3.5 + 6 = 3.5 seconds.
        dotFactor = (1.0f - glm::dot(toTarget, glm::vec2(initDirection))) * 0.5f;
        curveTime = touchCurveStrength - dotFactor * touchCurveDotImportance + d * touchTargetDistImportance +
                    glm::length(Velocity()) * touchSpeedImportance;
    }

    // Arrival. Without this margin the swimmer would overshoot and turn back and forth around the
    // target.
    if (d < 0.2f) {
        targeting = false;
        return glm::vec2(0.0f);
    }
    if (!targeting) return glm::vec2(0.0f);

    float since = Now() - timeOfLastTouch;
    float a = oxygen <= 0.0f ? drowningTouchSpeedOverTime.Evaluate(since) : touchSpeedOverTime.Evaluate(since);
    // Slows down over the last unit: at distance 0.5 the swimmer gets half of the curve's value.
    float m = d < 1.0f ? d * a : a;
    // A bend that takes no time (or a degenerate negative one) is complete at once; the
    // plain ratio would be 0/0 in the stroke's own frame.
    float bend = curveTime > 0.0f ? db::Clamp01(since / curveTime) : 1.0f;
    // Normalised after blending, so the bend changes only the direction and m alone sets the
    // strength.
    glm::vec2 s = db::Normalized(db::Lerp(glm::vec2(initDirection), db::Normalized(toTarget), bend));
    return s * m;
}

void Zunn::SetDamageParticles(bool on) {
    // Switches the steady stream only; the burst in DamageRoutine is emitted separately.
    if (damageBubbles) damageBubbles->emission.enabled = on;
}

} // namespace deepbreath
