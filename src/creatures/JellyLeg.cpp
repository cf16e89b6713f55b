/*
 * Moves, lights and retires a thrown leg. Awake caches the components and the resting light
 * intensity, and Restart frees the leg for another use. Contacts change its velocity or fix it to
 * a polyp; Update then reads the stuck flag and the damage trigger each frame to choose between
 * swaying, drifting and freezing. The cached components may be absent, so each use is tested
 * first.
 */
#include "creatures/JellyLeg.h"

#include <cmath>

#include "creatures/DamageTrigger.h"
#include "creatures/Jelly.h"
#include "flow/GameManager.h"
#include "flow/PlayerSettings.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "progression/ProgressionHandler.h"
#include "render/ColorHandler.h"
#include "render/LightTest.h"
#include "render/PolypStopper.h"

namespace deepbreath {

void JellyLeg::Awake() {
    dt = GetComponent<DamageTrigger>();
    rb = GetComponent<db::Rigidbody2D>();
    sr = GetComponent<db::SpriteRenderer>();
    originalMaterial = sr ? sr->SharedMaterial() : nullptr;
    anim = GetComponent<db::Animator>();
    // A random phase, so that legs stuck side by side do not sway in step.
    rand = db::Random::Shared().Value();
    lightSource = GetGameObject().GetComponentInChildren<LightTest>(true);
    if (lightSource) startIntensity = lightSource->intensity;
}

void JellyLeg::Fields(db::FieldVisitor& v) {
    db::Field(v, "bounceStrength", bounceStrength);
    db::Field(v, "electrocuteLightIntensity", electrocuteLightIntensity);
    db::Field(v, "normalColor", normalColor);
    db::Field(v, "greenColor", greenColor);
    db::Field(v, "polypColor", polypColor);
    db::Field(v, "speed", speed);
}

// Detaches the leg from a polyp it may have stuck to and lets physics move it again. The poison
// flag and colour are left alone; SetColor sets those.
void JellyLeg::Restart() {
    GetGameObject().SetActive(true);
    if (rb) {
        rb->SetVelocity(glm::vec2(0.0f));
        rb->SetKinematic(false);
    }
    if (dt) {
        dt->SetBusyStunning(0);
        dt->SetFlashing(0);
        dt->SetEnabled(true);
    }
    stuck = false;
    GetTransform().SetParent(nullptr);
}

void JellyLeg::SetColor(bool isPoison) {
    // Stored before the sprite test, because the polyp contact depends on it even without a
    // sprite.
    poison = isPoison;
    if (!sr) return;
    sr->color = poison ? greenColor : normalColor;
    sr->sortingLayer = poison ? "Playground" : "Foreground";
}

// Replaces the current velocity. Update clamps to bounceStrength, so a power of 2 sets 6 with the
// default strength of 3 and is cut back to 3.
void JellyLeg::Bounce(const glm::vec2& epicenter, float power) {
    if (rb) rb->SetVelocity(db::Normalized(GetTransform().Position2D() - epicenter) * bounceStrength * power);
}

void JellyLeg::OnTriggerStay(db::Collider& other) {
    // A leg that is stunning a victim stays frozen, so contacts must not push it or make it stick.
    if (dt && dt->BusyStunning() != 0) return;
    db::GameObject& o = other.GetGameObject();
    const glm::vec2 away = db::Normalized(GetTransform().Position2D() - o.GetTransform().Position2D());
    Jelly* jelly = o.GetComponent<Jelly>();
    if (jelly && !jelly->IsDead() && !stuck && rb) rb->SetVelocity(away * bounceStrength);
    DamageTrigger* pusher = o.GetComponent<DamageTrigger>();
    if (pusher && pusher->bounceDeadStuff && !stuck && rb) rb->SetVelocity(away * bounceStrength);
    // From here the polyp carries the leg: physics and the animator stop, the trigger no longer
    // stings, and the leg becomes a child of what it touched.
    if (o.GetComponent<PolypStopper>() && !poison) {
        stuck = true;
        if (rb) {
            rb->SetKinematic(true);
            rb->SetVelocity(glm::vec2(0.0f));
        }
        if (dt) dt->SetEnabled(false);
        if (anim) anim->SetEnabled(false);
        GetTransform().SetParent(&o.GetTransform());
    }
}

void JellyLeg::ShowMaterial(db::Material* material) {
    // A sprite with a material of its own is reset even if the shared one underneath already
    // matches.
    if (sr && (sr->HasOwnMaterial() || sr->SharedMaterial() != material)) sr->SetSharedMaterial(material);
}

void JellyLeg::Update() {
    const db::Time& time = GetScene().GetTime();
    const float frame = time.DeltaTime();
    db::Transform& t = GetTransform();

    if (stuck) {
        const float now = static_cast<float>(time.GameTime());
        // Hang down and sway: up is world down leaning right and left.
        const glm::vec2 hang = glm::vec2(0.0f, -1.0f) + glm::vec2(1.0f, 0.0f) * 0.2f * std::sin(3.0f * (rand + now));
        const glm::quat wanted = db::RotationZ(std::atan2(-hang.x, hang.y) * db::kRad2Deg);
        // A stuck leg hangs from a polyp's hierarchy: its rotation is read once, for the
        // turn into world space and the one back (what Rotation and SetRotation each walk).
        if (const db::Transform* parent = t.Parent()) {
            const glm::quat parentRotation = parent->Rotation();
            const glm::quat turned = glm::slerp(parentRotation * t.LocalRotation(), wanted, db::Clamp01(frame));
            t.SetLocalRotation(glm::inverse(parentRotation) * turned);
        } else {
            t.SetRotation(glm::slerp(t.Rotation(), wanted, db::Clamp01(frame)));
        }
        if (sr) sr->color = db::Lerp(sr->color, polypColor, frame);
        if (lightSource) {
            lightSource->intensity = db::Lerp(lightSource->intensity, 0.0f, frame);
            // The lerp only creeps towards zero, so the light is switched off once it is below 1.
            if (lightSource->intensity < 1.0f) lightSource->SetEnabled(false);
        }
    } else if (rb) {
        t.SetUp(db::Lerp(t.Up(), glm::vec3(db::Normalized(rb->Velocity()), 0.0f), frame));
    }

    if (const db::Camera* cam = db::Camera::Main()) {
        // With the camera at height 0 and an orthographicSize of 5, a leg is returned below -8.
        // The test comes before the stuck exit so that stuck legs are returned too.
        if (t.Position().y < cam->GetTransform().Position().y - cam->orthographicSize - 3.0f) {
            if (ProgressionHandler::instance) ProgressionHandler::instance->ReturnLeg(*this);
            return;
        }
    }
    // The code below would switch a stuck leg's light back on and undo its fade.
    if (stuck) return;

    const bool stinging = dt && dt->BusyStunning() != 0;
    if (rb) rb->gravityScale = stinging ? 0.0f : 0.1f;
    if (stinging) {
        if (lightSource) {
            lightSource->SetEnabled(true);
            // Reduced flashes: light and flash material blink slowly together instead of
            // changing every frame.
            lightSource->intensity =
                PlayerSettings::ReduceFlashes()
                    ? (PlayerSettings::SlowFlickerLit(GetScene().GetTime().GameTime()) ? electrocuteLightIntensity
                                                                                       : startIntensity)
                    : db::Random::Shared().Range(startIntensity, electrocuteLightIntensity);
        }
        // Without reduced flashes this flips on each update, so the two materials alternate frame
        // by frame.
        flashFrame = PlayerSettings::ReduceFlashes() ? PlayerSettings::SlowFlickerLit(GetScene().GetTime().GameTime())
                                                     : !flashFrame;
        db::Material* flash = ColorHandler::instance ? ColorHandler::instance->flashMaterial.Get() : nullptr;
        // Falls back to the normal material when no flash material is available.
        ShowMaterial(flashFrame && flash ? flash : originalMaterial);
        if (rb) rb->SetVelocity(glm::vec2(0.0f));
    } else {
        if (lightSource) {
            // Outside a sting the light burns only at high resolution; a sting lights it at any
            // setting.
            const bool high = GameManager::instance &&
                              GameManager::instance->resolution == GameManager::Resolution::high;
            lightSource->SetEnabled(high);
            lightSource->intensity = startIntensity;
        }
        ShowMaterial(originalMaterial);
    }
    if (lightSource) lightSource->range = lightSource->intensity / 25.0f;
    if (rb) rb->SetVelocity(db::ClampMagnitude(rb->Velocity(), bounceStrength));
}

} // namespace deepbreath
