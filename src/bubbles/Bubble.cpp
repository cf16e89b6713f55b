/*
 * Handles a bubble's own part of its life: start velocity, the bursting conditions and the reset.
 * It never puts itself back in a pool; Update and OnTriggerEnter hand it to the generator, which
 * animates the return and then calls Restart. `dying` stays set from that hand-over until the next
 * Init, so a bubble lying in the pool still refuses to be taken.
 */
#include "bubbles/Bubble.h"

#include "bubbles/BubbleGenerator.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/CameraView.h"
#include "player/Surface.h"
#include "render/LightTest.h"

namespace deepbreath {

void Bubble::Fields(db::FieldVisitor& v) {
    db::Field(v, "isBig", isBig);
    db::Field(v, "airValue", airValue);
    db::Field(v, "spread", spread);
    db::Field(v, "startSpeed", startSpeed);
    db::Field(v, "surfaceHit", surfaceHit);
}

// Remembers the glow range and scale as made, which Restart puts back, so it has to run before
// anything changes them.
void Bubble::Awake() {
    sprite = GetComponent<db::SpriteRenderer>();
    rb = GetComponent<db::Rigidbody2D>();
    area = GetComponent<db::Collider>();
    anim = GetComponent<db::Animator>();
    glow = nullptr;
    for (db::Transform* child : GetTransform().Children()) {
        glow = child->Owner().GetComponentInChildren<LightTest>(true);
        if (glow) break;
    }
    if (glow) baseRange = glow->range;
    baseScale = GetTransform().LocalScale();
}

// With startSpeed 1 and spread.y 0.2 the bubble rises at 0.8 to 1.2. Clearing `dying` here, not in
// Restart, makes it takeable only once released.
void Bubble::Init() {
    db::Random& random = db::Random::Shared();
    float vx = random.Range(-spread.x, spread.x);
    float vy = startSpeed + random.Range(-spread.y, spread.y);
    if (rb) rb->SetVelocity({vx, vy});
    dying = false;
}

void Bubble::Restart() {
    if (sprite) sprite->color = sprite->color.WithAlpha(1.0f);
    if (glow) glow->range = baseRange;
    GetTransform().SetLocalScale(baseScale);
    GetGameObject().SetActive(false);
    if (rb) rb->SetVelocity(glm::vec2(0.0f));
}

void Bubble::Update() {
    BubbleGenerator* generator = BubbleGenerator::instance;
    if (!generator) return;
    glm::vec3 p = GetTransform().Position();
    if (p.y > CameraView::MainTop() + 5.0f) generator->ReturnBubble(*this); // far above: silently
    // Returning a bubble disables its collider, so this test fails for one already bursting or
    // just returned above, and the sound and rings come once.
    if (p.y > Surface::WaterLevel() && area && area->Enabled()) {
        db::Audio::PostEvent(surfaceHit, &GetGameObject());
        if (Surface::instance) Surface::instance->Rings(p.x, 2, 0.7f);
        generator->ReturnBubble(*this);
    }
}

void Bubble::OnTriggerEnter(db::Collider& other) {
    Bubble* b = other.GetGameObject().GetComponent<Bubble>();
    BubbleGenerator* generator = BubbleGenerator::instance;
    if (!b || b == this || !generator) return;
    if (db::Sign(b->airValue) == db::Sign(airValue)) return; // same sign: they pass through
    // A bubble someone took in this same step is gone already and annihilates nothing.
    if (dying || b->dying) return;
    // Both implode towards the point halfway: bubbles at (1, 2) and (3, 4) meet at (2, 3). The
    // first call marks both as dying, so the other bubble's own callback ends at the check above.
    glm::vec3 mid = (GetTransform().Position() + b->GetTransform().Position()) * 0.5f;
    generator->ReturnBubble(*this, mid);
    generator->ReturnBubble(*b, mid);
}

} // namespace deepbreath
