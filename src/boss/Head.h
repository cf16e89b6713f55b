#pragma once
// A captured frog's head. On a jellyfish body (the pair is a moose) it has its own air that
// drains every frame; the body feeds it with swallowed bubbles, and when the air is gone and
// the body can be seen the body drowns and one big bubble goes up. On the boss it does not
// drain but breathes out a bubble now and then, and a headless jellyfish that touches it may
// carry it off, which costs the boss a head. Changing bodies, it glides into place.
#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Ref.h"

namespace db {
class Animator;
class ParticleSystem;
class SpriteRenderer;
} // namespace db

namespace deepbreath {

class Jelly;

class Head : public db::Component {
public:
    void Awake() override;
    void Update() override;
    void Fields(db::FieldVisitor& v) override;

    void Init(Jelly* body, float oxygen, bool boss);
    void RandomizeBubbleTime();
    void InstantDeath();
    void Revive();
    void Restart();
    void SwitchBody(Jelly& newBody);
    void ForceSettle();
    void AttachToBoss();

    bool IsBossFrog() const { return bossFrog; }
    float Oxygen() const { return oxygen; }
    void SetOxygen(float value) { oxygen = value; }
    float MaxOxygen() const { return maxOxygen; }
    bool HasOxygen() const { return oxygen > 0.0f; }
    float HealthNormalized() const { return oxygen / maxOxygen; }
    bool Drowning() const;
    bool IsSettled() const { return settled; }
    bool Poison() const { return poison; }
    Jelly* Body() const { return body; }
    void SetBody(Jelly* b) { body = b; }
    db::Animator* Anim() const { return anim; }
    db::SpriteRenderer* Sprite() const { return sprite; }
    bool Mirrored() const { return mirrored; }
    void SetMirrored(bool m) { mirrored = m; }
    float NextBubbleTime() const { return nextBubbleTime; }
    void SetNextBubbleTime(float t) { nextBubbleTime = t; }
    bool ChannelingAir() const { return channelingAir; }
    // The rising-bubble emission that the head switches on and off.
    void SetAirBubbleEmission(bool on);
    bool AirBubbleEmission() const { return emissionOn; }

    db::Ref<db::ParticleSystem> airbubbles;
    db::Curve emission;
    float warningOxygenLevel = 0.4f;
    float poisonWarningOxygenLevel = 0.6f;
    float settleDuration = 1.0f;
    float scale = 1.0f;
    db::Curve bubbleRedness;
    db::Color bossColor = db::Color::White();

private:
    void UpdateOnBody(Jelly& b, float dt);
    void UpdateOnBoss();
    db::Routine Settle();

    float oxygen = 0.0f;
    bool channelingAir = false;
    float maxOxygen = 0.0f;
    db::Animator* anim = nullptr;
    int drowningParameter = -1; // the animator's, set every frame by place
    db::SpriteRenderer* sprite = nullptr;
    bool poison = false;
    bool settled = true;
    bool bossFrog = false;
    float nextBubbleTime = 0.0f;
    bool mirrored = false;
    Jelly* body = nullptr;
    bool emissionOn = true;
    db::RoutineHandle settleRoutine;
};

} // namespace deepbreath
