#pragma once
// The base of every creature that swims in the water column (frogs and jellyfish). It keeps
// what both share — body, animator, sprite, target, air, the two velocity parts, the dead
// flag and the size — and offers the shared moves: the one off-screen test of the game, the
// smooth turn that mirrors a creature to face its way, and the late posture fix that keeps
// dead jellyfish lying on the boss's sea floor. Subclasses write the body's velocity.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace db {
class Animator;
class Rigidbody2D;
class SpriteRenderer;
class Transform;
} // namespace db

namespace deepbreath {

class Frog;

class Enemy : public db::Component {
public:
    void Awake() override;
    void LateUpdate() override;
    void Fields(db::FieldVisitor& v) override;

    bool IsDead() const { return dead; }
    // Prepares a pooled creature for reuse: active again, no routines, alive.
    virtual void Restart();
    // The creature as a frog, or null: the kind is asked of every creature every frame,
    // which a dynamic_cast answers far more slowly.
    virtual const Frog* AsFrog() const { return nullptr; }

    // Whether `t` lies outside the main camera's view grown by `margin` (all tests strict).
    static bool Offscreen(const db::Transform& t, float margin);
    // Turns the up axis towards `dir` and sets the scale, mirrored to face the way of travel.
    void NiceTurn(glm::vec3 dir, float speed, float instantThreshold, bool mirror);
    void SetFlip(bool flipped);
    void DontRemove() { dontRemove = true; }

    db::Rigidbody2D* Body() const { return rb; }
    db::Animator* Anim() const { return anim; }
    db::SpriteRenderer* Sprite() const { return sprite; }
    db::Transform* Target() const { return target; }
    float Oxygen() const { return oxygen; }
    void SetOxygen(float value) { oxygen = value; }
    const glm::vec2& VoluntarySpeed() const { return voluntarySpeed; }
    const glm::vec2& InvoluntarySpeed() const { return involuntarySpeed; }
    void SetInvoluntarySpeed(const glm::vec2& v) { involuntarySpeed = v; }
    float Scale() const { return scale; }
    float ScaleFX() const { return scaleFX; }
    bool DontRemoveSet() const { return dontRemove; }

protected:
    db::Rigidbody2D* rb = nullptr;
    db::Animator* anim = nullptr;
    db::Transform* target = nullptr;
    float oxygen = 0.0f;
    db::SpriteRenderer* sprite = nullptr;
    bool stunned = false;
    bool dontRemove = false;
    glm::vec2 voluntarySpeed{0.0f};
    glm::vec2 involuntarySpeed{0.0f};
    bool dead = false;
    float scaleFX = 0.0f;
    float scale = 1.0f;
};

} // namespace deepbreath
