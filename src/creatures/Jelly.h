#pragma once
// The jellyfish, the game's main enemy, in all its kinds. A jelly (no head) drifts after its
// target with a slowly growing speed, grabs a live swimmer or frog it touches, drags a dead
// one, swells with the air it swallows and explodes when full. A moose carries a frog head:
// it swims in strokes (slow down, wind up towards the aim point, strike out), feeds the air
// it swallows to its head, hurts what it touches and drowns with its head. Poison, fast and
// low modify both. Movement and targeting live in Jelly.cpp, contacts, holding and death in
// JellyContacts.cpp, light, colour and trails in JellyGlow.cpp.
#include <string>

#include <glm/glm.hpp>

#include "creatures/Enemy.h"
#include "platform/core/Color.h"
#include "platform/core/Curve.h"
#include "platform/core/Ref.h"
#include "progression/ScreenShake.h"

namespace db {
class Collider;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
class TrailRenderer;
} // namespace db

namespace deepbreath {

class DamageTrigger;
class Head;
class LightTest;
class TranslucentEffect;

class Jelly : public Enemy {
public:
    // How the body is turned, for the see-through effect.
    enum class Rotation { jelly = 0, dragging = 1, moose = 2 };

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerStay(db::Collider& other) override;
    void Fields(db::FieldVisitor& v) override;
    void Restart() override;

    // Movement and targeting.
    void Init(bool sHead);
    void SetLow(bool set);
    void SetHead(Head* h) { head = h; }
    Head* GetHead() const { return head; }
    void UpdateHeaded();
    void UpdateTarget();

    // Contacts, holding and death. The overlap handler is public so that a sub-trigger of
    // this jellyfish can hand on the overlaps of its extra area.
    void HandleOverlap(db::Collider& other);
    // Runs the overlap handling of whatever is on `object` (a dragged or held victim).
    static void HandOnOverlap(db::GameObject& object, db::Collider& other);
    void Drag(db::Transform& toDrag);
    void LetGo();
    void DropTarget();
    void Bounce(const glm::vec2& epicenter, float powerMultiplier);
    void SoftBounce(const glm::vec2& epicenter, float deltaTime, float powerMultiplier);
    void GetOxygen(float amount);
    void Explode();
    void Die(bool silent);
    void Revive();
    void LoseHead();
    void ConvertStun(float stunTime, bool absorb);

    bool Fast() const { return fast; }
    void SetFast(bool value);
    bool Stunned() const;
    bool Flashing() const;
    glm::vec2 HeadOffset() const { return fast ? fastHeadOffset : headOffset; }
    int Mirror() const;
    bool HasHead() const { return head != nullptr; }
    bool IsDragging() const { return dragging != nullptr; }
    bool IsGrabbing() const { return grabbing != nullptr; }
    bool IsLow() const { return lowTarget; }

    db::Transform* Dragging() const { return dragging; }
    db::Transform* Grabbing() const { return grabbing; }
    DamageTrigger* Hitter() const { return hitter; }
    float StrokeTimer() const { return strokeTimer; }
    float Absorbing() const { return absorbing; }
    int Combo() const { return combo; }
    bool Breathless() const { return breathless; }
    float Flashiness() const { return flashiness; }
    float CurrentSpeed() const { return jCurrentSpeed; }
    bool LookAtTarget() const { return lookAtTarget; }
    void SetStunnedUntil(double gameTime) {
        stunned = true;
        timeStunStops = static_cast<float>(gameTime);
    }
    // The point a moose strokes towards this step.
    glm::vec3 AimPoint() const;

    bool poison = false;
    float headMaxOxygen = 100.0f;
    float explodeOxygen = 100.0f;
    float absorbRate = 10.0f;
    float absorbRateIncrease = 10.0f;
    float absorbEfficiency = 0.7f;
    float headOxygenLoss = 2.0f;
    float fastHeadOxygenLoss = 4.0f;
    float maxAbsorb = 2.0f;
    float maxScale = 1.5f;
    float jGrabOxygenLossRate = 10.0f;
    float mMinSpeed = 0.5f;
    float mMinSpeedDrowning = 0.3f;
    float mStrokeSpeed = 4.0f;
    float mSteerSpeed = 2.0f;
    float mDeceleration = 0.5f;
    float mBoostSpeed = 3.0f;
    float fMinSpeed = 1.0f;
    float fMinSpeedDrowning = 0.6f;
    float fStrokeSpeed = 6.0f;
    float fSteerSpeed = 3.0f;
    float fDeceleration = 0.6f;
    float fBoostSpeed = 4.0f;
    float mBounceStrength = 4.0f;
    float mDeadDeceleration = 0.3f;
    float mStrokeDelay = 0.5f;
    float poisonStunTime = 1.0f;
    float sinkSpeed = 1.0f;
    float dragYSpeed = 1.0f;
    float dragXSpeed = 1.0f;
    float jAcceleration = 0.5f;
    float jMinSpeed = 0.5f;
    float jMaxSpeed = 2.0f;
    float jMaxBounceSpeed = 4.0f;
    float jSizeSpeedFactor = 0.0f;
    float jBounceStrength = 20.0f;
    float jBounceRecovery = 0.2f;
    float jBounceSlowdown = 5.0f;
    float grabSlowdown = 0.5f;
    float pHealFrogRate = 10.0f;
    float pTargetOffset = 0.5f;
    float pLowMooseAttackFreq = 1.5f;
    float pZunnPriority = 1.0f;
    float pBubbleMaxFreq = 2.0f;
    float pBubbleMinFreq = 0.5f;
    float electrocuteLightIntensity = 6.0f;
    db::Curve explosionFadeLight;
    db::Color basicColor = db::Color::White();
    db::Color deadColor = {0.4f, 0.4f, 0.4f, 1.0f};
    glm::vec2 headOffset{0.0f, 0.3f};
    glm::vec2 fastHeadOffset{0.0f, 0.4f};
    glm::vec2 grabOffset{0.0f};
    float trailOpacity = 0.01f;
    float headlessTrailOpacity = 0.03f;
    float maxTrailOpacity = 0.2f;
    ScreenShake explosionShake;
    db::Color headNormalColor = db::Color::White();
    db::Color headDrownColor = {1.0f, 0.4f, 0.4f, 1.0f};
    db::Color headDeadColor = {0.4f, 0.4f, 0.4f, 1.0f};
    float maxTransparency = 0.7f;
    db::Ref<LightTest> lightSource;
    db::Ref<db::ParticleSystem> trail;
    db::Ref<db::TrailRenderer> ribbonTrail;
    db::Ref<db::ParticleSystem> shockwave;
    db::Ref<db::GameObject> fastSparkle;
    db::Ref<db::SpriteRenderer> flashFx;
    db::Ref<db::Transform> internalBubbles;
    std::string s_explode, s_attachZunn, s_dragZunn, s_attachFrog, s_bubble, s_poisonHeal,
        s_letGo, s_boost, s_death, s_dying, s_poison;
    std::string rtcp_Oxygen;
    bool pAllowBigPoisonBubbles = false;
    bool jellyAvoidBubbles = false;
    glm::vec3 avoidOffset{0.0f};
    float avoidDistance = 2.0f;
    float avoidPower = 1.0f;
    float jAvoidanceSlowdown = 0.5f;
    bool targetBubbles = false;

private:
    void MooseSteps(float step);
    void DeadMooseSteps(float step);
    void JellySteps(float step);
    // Visual steps (JellyGlow.cpp).
    void FadeToDeadColor(float step);
    void UpdateTranslucency();
    void ElectrocutionFlicker();
    void UpdateLight(float step);
    void UpdateDeadMooseLight(float step);
    void UpdateFlashAmount(float dt);
    void UpdateTrails();
    void UpdateRotationMode();
    float BaseIntensity() const;
    void SetLightIntensity(float intensity);
    float LightIntensity() const;
    void SetMaterialFlash(float amount);
    void SetFlashFx(bool on);
    void SetTranslucency(float amount);
    void ClearTrails();

    void SeriouslyLetGo(const glm::vec2& dir);
    db::Routine SoftBounceRoutine(glm::vec2 epicenter, float powerMultiplier, float deltaTime);
    db::Routine Bump();
    db::Routine DelayedDeath(float delay);
    db::Routine FadeOutLight();
    bool HeadDrowning() const;

    bool lookAtTarget = true;
    bool breathless = true;
    bool fast = false;
    float timeStunStops = 0.0f;
    int combo = 0;
    float effectiveAbsorbRate = 0.0f;
    Head* head = nullptr;
    float strokeTimer = 0.0f;
    float absorbing = 0.0f;
    DamageTrigger* hitter = nullptr;
    float jCurrentSpeed = 0.0f;
    float lastBubbleAttack = 0.0f;
    float startIntensity = 1.0f;
    bool lowTarget = false;
    float pBubbleTimer = 0.0f;
    db::Transform* dragging = nullptr;
    db::Transform* grabbing = nullptr;
    TranslucentEffect* translucentEffect = nullptr;
    float lastOxygen = 0.0f;
    float flashiness = 0.0f;
    db::RoutineHandle bumpRoutine;
    db::RoutineHandle delayedDeathRoutine;
    bool removalPending = false;
};

} // namespace deepbreath
