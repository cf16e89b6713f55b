#pragma once
// The swimmer the player steers; exactly one per scene, reached through Zunn::instance.
// Every frame it turns keyboard, gamepad or touch input into a steering vector, swims with
// a steered speed plus decaying impulses, loses oxygen and breathes at the water line or
// from bubbles, and can be hurt, stunned, grabbed, dragged down, converted and killed by
// the creatures. Its movement runs at the end of its frame update, not in the physics
// step; the late update keeps it near the view. Other game classes read and write many of
// its fields directly, so they are public.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "progression/ScreenShake.h"

namespace db {
class Animator;
class Collider;
class Material;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
class TrailRenderer;
} // namespace db

namespace deepbreath {

class Bubble;
class DamageTrigger;
class Jelly;

class Zunn : public db::Component {
public:
    static Zunn* instance;

    // Tuning and references, in the order the scene lists them.
    db::Animator* anim = nullptr;
    float maxOxygen = 100.0f;
    float oxygenLoss = 1.0f;
    float grabbedOxygenLoss = 2.0f;
    float minSpeed = 0.5f;
    float minBoostSpeed = 2.0f;
    float moveSpeed = 3.0f;
    float boostSpeed = 6.0f;
    float drowningBoostSpeed = 3.0f;
    float deceleration = 1.0f;
    float touchCurveStrength = 1.0f;
    float touchCurveDotImportance = 1.0f;
    float touchSpeedImportance = 1.0f;
    float touchTargetDistImportance = 1.0f;
    float touchBoostDistanceThreshold = 5.0f;
    float touchStrokeCooldown = 0.5f;
    db::Curve touchSpeedOverTime;
    db::Curve drowningTouchSpeedOverTime;
    db::Color frogColor;
    db::Color mooseColor;
    db::Curve emission;
    float introPanicBubbleEmission = 0.0f;
    db::Curve bubbleRedness;
    ScreenShake damageShake;
    db::Curve conversionLightFactor;
    db::AssetRef<db::Material> basicMaterial;
    db::AssetRef<db::Material> convertMaterial;
    float convertTime = 3.0f;
    float frogKnockback = 0.0f;
    float frogKnockbackSpeedFactor = 0.8f;
    float stunTime = 0.5f;
    std::string s_damage, s_poison, s_heal, s_healBig, s_drowning, s_restored, s_endBreath;
    std::string rtcp_boost, rtcp_screenPos;
    db::Ref<db::ParticleSystem> airBubbles;
    db::Ref<db::ParticleSystem> damageBubbles;
    db::Ref<db::ParticleSystem> trail;
    db::Ref<db::TrailRenderer> ribbonTrail;
    db::Ref<db::ParticleSystem> boostParticles;
    db::Ref<db::Transform> introPos;
    float endingScreenPosOffset = 0.02f;
    bool debugInvulnerable = false;

    // State.
    bool playable = false;
    db::Transform* follower = nullptr; // the frog that follows directly; frogs keep it
    bool keyboardControl = true;
    bool isDead = false;
    bool onSurface = false;
    bool inAir = false;
    float lastRing = 0.0f;
    float timeOfLastTouch = 0.0f;
    float timeOfLastBoost = 0.0f;
    bool validTouch = false;
    bool introPanic = false;
    db::RoutineHandle currentDamage; // none when IsNone()
    bool hasControl = true;
    bool targeting = false;
    bool dying = false;
    glm::vec3 lastTargetPosition{0.0f};
    glm::vec3 targetPosition{0.0f};
    Jelly* dragger = nullptr;
    Jelly* grabber = nullptr;
    float invulnerableTimer = 0.0f;
    float convertTimer = 0.0f;
    float invulnerableTime = 1.0f;
    db::Rigidbody2D* rb = nullptr;
    glm::vec2 input{0.0f};
    glm::vec2 direction{0.0f};
    glm::vec2 voluntarySpeed{0.0f};
    glm::vec2 involuntarySpeed{0.0f};
    float oxygen = 0.0f;
    float stunTimer = 0.0f;
    db::SpriteRenderer* sprite = nullptr;
    glm::vec3 originalIntroPos{0.0f};
    glm::vec3 initDirection{0.0f};
    float dotFactor = 0.0f;
    float curveTime = 0.0f;

    Zunn();
    ~Zunn() override;

    // Read-only views of the state.
    bool IsDrifting() const;
    bool IsTargeting() const { return targeting; }
    glm::vec3 TargetPosition() const { return targetPosition; }
    glm::vec2 Velocity() const { return voluntarySpeed + involuntarySpeed; }
    bool IsBoosting() const;
    float FrogKnockback() const;
    bool Dragged() const { return dragger != nullptr; }
    bool Grabbed() const { return grabber != nullptr; }
    bool Invulnerable() const { return invulnerableTimer > 0.0f || debugInvulnerable; }
    bool Drowning() const { return oxygen <= 0.0f; }
    bool IsStunned() const { return stunTimer > 0.0f; }
    bool HasControl() const { return hasControl; }
    void SetHasControl(bool value) { hasControl = value; }
    bool InAir() const { return inAir; }
    void SetInAir(bool value);
    bool OnSurface() const { return onSurface; }
    void SetOnSurface(bool value);

    // Control input.
    void Touch(bool down);
    bool UsingTouch() const { return !keyboardControl; }
    void SetKeyboardControls(bool val) { keyboardControl = val; }
    glm::vec2 InputTouch();

    // Oxygen, damage, capture.
    void RestoreOxygen();
    void SetOxygen01(float oxy);
    void SetPanicBubbles(bool panic) { introPanic = panic; }
    void SetDamageParticles(bool on);
    void Knock(const glm::vec2& vel);
    void GetStunned();
    void SetInvulnerable() { invulnerableTimer = invulnerableTime; }
    void Stop();
    void GetGrabbed(Jelly& j);
    void GetAway();
    void Die();
    void Restart();
    void RestartWholeGame();

    // Steps of the frame, public so that the order can be driven and checked.
    void DoFixedUpdate();
    void HandleSurface();
    db::Routine KillZunn();
    db::Routine DamageRoutine(DamageTrigger* cause);
    // The bubble part of the contact handler: takes the bubble unless someone already has.
    // A jellyfish that holds the swimmer hands on the bubbles it touches through here.
    void TakeBubble(Bubble& bubble);

    void Fields(db::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerStay(db::Collider& other) override;

private:
    void ReadAxes();
    void UpdateBreathAndWakes();
    void UpdateOxygen();
    void UpdateFacing();
    void UpdateSpeeds();
    void HoldAndConvert();
    void KeyboardStroke();
    void HandleContact(db::Collider& other);
    void Convert();
    void StrokeEffects();
    float OxygenFraction() const;
    float Dt() const;
    float Now() const;

    // The animator's parameters set every frame, by place.
    int directionXParameter = -1;
    int directionYParameter = -1;
    int onSurfaceParameter = -1;
    // The audio's "rtcp_boost", set every frame by place once the running system knows it.
    int boostParameter = -1;
};

} // namespace deepbreath
