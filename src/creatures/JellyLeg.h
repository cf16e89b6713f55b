#pragma once
// A leg thrown out by an exploding jelly: a small sinking body that still stings. It carries
// a damage trigger, so the swimmer and frogs that touch it are hit and stunned, and while it
// stuns a victim it freezes and flickers. It bounces off living jellyfish and off triggers
// that push dead things; a non-poison leg that touches a polyp sticks there for good, hangs
// and sways and takes the polyp colour. Legs are pooled and go back 3 units below the view.
#include <glm/glm.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace db {
class Animator;
class Collider;
class Material;
class Rigidbody2D;
class SpriteRenderer;
} // namespace db

namespace deepbreath {

class DamageTrigger;
class LightTest;

class JellyLeg : public db::Component {
public:
    void Awake() override;
    void Update() override;
    void OnTriggerStay(db::Collider& other) override;
    void Fields(db::FieldVisitor& v) override;

    void Restart();
    void SetColor(bool poison);
    void Bounce(const glm::vec2& epicenter, float power);

    bool Stuck() const { return stuck; }
    bool Poison() const { return poison; }
    DamageTrigger* Trigger() const { return dt; }
    db::Rigidbody2D* Body() const { return rb; }
    LightTest* Light() const { return lightSource; }
    db::SpriteRenderer* Sprite() const { return sr; }
    const glm::vec2& Speed() const { return speed; }

    float bounceStrength = 3.0f;
    float electrocuteLightIntensity = 16.0f;
    db::Color normalColor = db::Color::White();
    db::Color greenColor = {0.4f, 1.0f, 0.4f, 1.0f};
    db::Color polypColor = {1.0f, 0.5f, 0.6f, 1.0f};
    glm::vec2 speed{1.0f, 1.0f};

private:
    // Sets the sprite's shared material unless it shows that one already: setting it binds
    // the material by name, a library look-up, and legs set theirs every frame.
    void ShowMaterial(db::Material* material);
    db::Rigidbody2D* rb = nullptr;
    DamageTrigger* dt = nullptr;
    LightTest* lightSource = nullptr;
    db::Animator* anim = nullptr;
    db::SpriteRenderer* sr = nullptr;
    float startIntensity = 1.0f;
    db::Material* originalMaterial = nullptr;
    bool stuck = false;
    bool poison = false;
    float rand = 0.0f;
    bool flashFrame = false;
};

} // namespace deepbreath
