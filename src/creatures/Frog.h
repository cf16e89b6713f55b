#pragma once
// The creature the player rescues. A frog enters in panic, follows the swimmer (or the frog
// that already follows it, so they form a chain), loses air all the time and refills it from
// bubbles. With more air than ascendOxygen it is saved and swims up; once it has left the
// view from the surface it counts as rescued. Out of air it dies and floats up. Jellyfish
// grab live frogs and drag dead ones; a frog dragged 5 units below the view becomes a moose
// head, and one held by a poison jelly is converted into one.
#include <string>

#include <glm/glm.hpp>

#include "creatures/Enemy.h"
#include "platform/core/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/Curve.h"
#include "platform/core/Ref.h"
#include "platform/gfx/Material.h"

namespace db {
class Collider;
class ParticleSystem;
class TrailRenderer;
} // namespace db

namespace deepbreath {

class DamageTrigger;
class Jelly;

class Frog : public Enemy {
public:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerStay(db::Collider& other) override;
    void Fields(db::FieldVisitor& v) override;
    void Restart() override;
    const Frog* AsFrog() const override { return this; }

    void Init();
    void HandleOverlap(db::Collider& other);
    void GetGrabbed(Jelly& j);
    void GetDragged(Jelly& j);
    void GetAway();
    void SetInvulnerable() { invulnerableTimer = invulnerableTime; }
    void Knock(const glm::vec2& vel) { involuntarySpeed = vel; }

    bool OnSurface() const { return onSurface; }
    void SetOnSurface(bool value);
    bool Invulnerable() const { return invulnerableTimer > 0.0f; }
    bool IsAscending() const { return ascending; }
    bool IsGrabbed() const { return grabber != nullptr; }
    bool IsDragged() const { return dragger != nullptr; }
    Jelly* Grabber() const { return grabber; }
    Jelly* Dragger() const { return dragger; }
    bool Targeting() const { return targeting; }
    bool DamageRunning() const;
    float ConvertTimer() const { return convertTimer; }

    float maxOxygen = 100.0f;
    float startOxygen = 50.0f;
    float oxygenLoss = 2.0f;
    float ascendOxygen = 90.0f;
    float grabbedOxygenLoss = 5.0f;
    float minSpeed = 0.5f;
    float strokeSpeed = 3.0f;
    float strokeRandomness = 0.5f;
    float deceleration = 2.0f;
    float ascendSpeed = 3.0f;
    float targetingSpeed = 0.5f;
    float screenBorderThreshold = 1.0f;
    float screenBorderPush = 1.0f;
    float knockDeceleration = 4.0f;
    float zunnKnockbackMultiplier = 1.5f;
    float accuratePushThreshold = 0.5f;
    float invulnerableTime = 1.0f;
    float damageScale = 0.5f;
    float convertTime = 3.0f;
    float deathFloatAcc = 1.0f;
    db::Curve emission;
    db::Curve bubbleRedness;
    db::Color mooseColor = {0.5f, 0.5f, 0.5f, 1.0f};
    db::Color frogColor = db::Color::White();
    db::Curve conversionLightFactor;
    db::AssetRef<db::Material> baseMaterial;
    db::AssetRef<db::Material> convertMaterial;
    db::Ref<db::ParticleSystem> trail;
    db::Ref<db::TrailRenderer> ribbonTrail;
    db::Ref<db::ParticleSystem> bubbles;
    std::string s_damage, s_death, s_heal, s_healBig, s_poison, s_saved, s_bump;

private:
    // Each step answers whether the frog went back to its pool.
    bool DraggedStep(float step);
    bool DeadStep(float step);
    bool AliveStep(float step);
    void SetSpriteMaterial(const db::AssetRef<db::Material>& material);
    void KnockDecay(float step);
    void Die(bool silent);
    void Rescued();
    void StopFollowing();
    db::Routine DamageRoutine(DamageTrigger& cause);
    void Bump();

    Jelly* grabber = nullptr;
    float convertTimer = 0.0f;
    float lastRing = 0.0f;
    float lastBump = 0.0f;
    bool onSurface = false;
    int onSurfaceParameter = -1; // the animator's, set every frame by place
    bool targeting = false;
    glm::vec3 targetPos{0.0f};
    Jelly* dragger = nullptr;
    float invulnerableTimer = 0.0f;
    bool ascending = false;
    db::RoutineHandle currentDamage;
    bool damageActive = false;
};

} // namespace deepbreath
