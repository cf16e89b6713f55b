#pragma once
// One pooled air (or poison, negative airValue) bubble. It rises from where the generator
// releases it with a random start velocity, bursts at the water line or far above the
// view, and annihilates with a bubble of the other sign that it meets. Whoever touches it
// first takes it: takers go through BubbleGenerator::ReturnBubble, which refuses a bubble
// that is already bursting, so a bubble is never taken twice.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace db {
class Animator;
class Collider;
class Rigidbody2D;
class SpriteRenderer;
} // namespace db

namespace deepbreath {

class LightTest;

class Bubble : public db::Component {
public:
    bool isBig = false;
    float airValue = 10.0f;
    glm::vec2 spread{0.0f};
    float startSpeed = 1.0f;
    db::SpriteRenderer* sprite = nullptr;
    LightTest* glow = nullptr; // the light in a child object, if any
    std::string surfaceHit;
    float baseRange = 0.0f;
    glm::vec3 baseScale{1.0f};
    bool dying = false;

    int ComboValue() const { return comboValue; }
    void SetComboValue(int value) { comboValue = value; }
    bool IsDying() const { return dying; }
    bool IsPoison() const { return airValue < 0.0f; }

    // Released: start velocity drawn from startSpeed and spread.
    void Init();
    // Back to the pool: colour, glow and scale as made, inactive, at rest.
    void Restart();
    void Die() { dying = true; }

    db::Rigidbody2D* Body() const { return rb; }
    db::Collider* Area() const { return area; }
    db::Animator* Anim() const { return anim; }

    void Fields(db::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(db::Collider& other) override;

private:
    int comboValue = 0;
    db::Rigidbody2D* rb = nullptr;
    db::Collider* area = nullptr;
    db::Animator* anim = nullptr;
};

} // namespace deepbreath
