// How a jellyfish shows its state: the glow of its light, the electrocution flicker, the
// translucency of a body filling with air, the fade to the dead colour and the trails.
#include <cmath>

#include "boss/Head.h"
#include "creatures/DamageTrigger.h"
#include "creatures/Jelly.h"
#include "flow/PlayerSettings.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/TrailRenderer.h"
#include "platform/physics/Rigidbody2D.h"
#include "render/LightTest.h"
#include "render/TranslucentEffect.h"

namespace deepbreath {

float Jelly::BaseIntensity() const { return fast ? startIntensity * 1.3f : startIntensity; }

float Jelly::LightIntensity() const {
    const LightTest* light = lightSource.Get();
    return light ? light->intensity : 0.0f;
}

void Jelly::SetLightIntensity(float intensity) {
    if (LightTest* light = lightSource.Get()) light->intensity = intensity;
}

void Jelly::SetMaterialFlash(float amount) {
    if (sprite) sprite->vertexParams.y = amount; // its own flash, on the shared body material
}

void Jelly::SetFlashFx(bool on) {
    if (db::SpriteRenderer* fx = flashFx.Get()) fx->SetEnabled(on);
}

void Jelly::SetTranslucency(float amount) {
    if (translucentEffect) translucentEffect->SetEffectAmount(amount);
}

void Jelly::ClearTrails() {
    if (db::ParticleSystem* ps = trail.Get()) ps->Clear();
    if (db::TrailRenderer* tr = ribbonTrail.Get()) tr->Clear();
}

// Covers a share of the remaining distance each time, 1% for a step of 0.02, so the fade slows as
// it nears the dead colour.
void Jelly::FadeToDeadColor(float step) {
    if (sprite) sprite->color = db::Lerp(sprite->color, deadColor, step * 0.5f);
}

// Grows in line with the air: 50 of 100 oxygen at the default maximum of 0.7 gives 0.35.
void Jelly::UpdateTranslucency() { SetTranslucency(oxygen / explodeOxygen * maxTransparency); }

void Jelly::ElectrocutionFlicker() {
    const float base = BaseIntensity();
    // Reduced flashes: a slow, even blink instead of a fresh random light every frame.
    const float intensity =
        PlayerSettings::ReduceFlashes()
            ? (PlayerSettings::SlowFlickerLit(GetScene().GetTime().GameTime()) ? electrocuteLightIntensity : base)
            : db::Random::Shared().Range(base, electrocuteLightIntensity);
    SetLightIntensity(intensity);
    // The flash shows in the upper half of the range. With a base of 1 and a peak of 6 the
    // threshold is 3.5, so a slow blink switches it cleanly between its two values.
    const bool on = intensity > (electrocuteLightIntensity + base) * 0.5f;
    SetFlashFx(on);
    flashiness = on ? 1.0f : 0.0f;
}

void Jelly::UpdateLight(float step) {
    // Leaves the intensity alone while Flashing() holds, so a flicker is not smoothed away.
    // Otherwise a base of 1 and a flashiness of 0.1 aim at 3.4.
    if (!Flashing()) SetLightIntensity(db::Lerp(LightIntensity(), BaseIntensity() + flashiness * 24.0f, step * 8.0f));
    if (LightTest* light = lightSource.Get()) light->range = light->intensity / 25.0f;
    SetMaterialFlash(flashiness);
}

void Jelly::UpdateDeadMooseLight(float step) {
    SetMaterialFlash(flashiness);
    SetLightIntensity(db::Lerp(LightIntensity(), 0.0f, step));
}

void Jelly::UpdateFlashAmount(float dt) {
    const float now = static_cast<float>(GetScene().GetTime().GameTime());
    if (head) {
        if (absorbing != 0.0f) {
            flashiness = 0.0f;
        } else if (dead) {
            flashiness = db::Lerp(flashiness, 0.0f, dt);
        } else {
            // A slow pulse that quickens as the head's air runs out.
            const float r = (head->Oxygen() + 0.5f * headMaxOxygen) / headMaxOxygen;
            // The added half keeps r above zero when the air is gone. Full air gives r = 1.5 and
            // none gives 0.5, so the pulse runs three times as fast at the end.
            flashiness = 0.05f + 0.05f * std::sin(0.25f * now / r);
        }
    } else if (grabbing) {
        // Nearly four pulses a second between 0 and 0.8, softened by the lerp. The light is set
        // directly here, without the slower approach of UpdateLight.
        flashiness = db::Lerp(flashiness, 0.4f + 0.4f * std::sin(24.0f * now), dt * 6.0f);
        SetLightIntensity(flashiness * 24.0f + BaseIntensity());
    } else {
        // A bigger body pulses faster: a scale of 1.5 gives 3 radians a second instead of 2.
        flashiness = db::Lerp(flashiness, 0.05f + 0.05f * std::sin(2.0f * scale * now), dt * 6.0f);
    }
}

void Jelly::UpdateTrails() {
    db::ParticleSystem* particles = trail.Get();
    db::TrailRenderer* ribbon = ribbonTrail.Get();
    // While a victim is held both trails are started fully transparent, whatever the speed.
    if (dragging || grabbing) {
        if (particles) particles->startColor = db::Color::Clear();
        if (ribbon) ribbon->startColor = db::Color{0.0f, 211.0f / 255.0f, 1.0f, 0.0f};
        return;
    }
    const float speed = rb ? glm::length(rb->Velocity()) : 0.0f;
    // With the defaults a headless jelly at speed 2 gets 0.06 and reaches the cap of 0.2 near
    // speed 6.7; one with a head needs speed 20.
    const float a = std::min(maxTrailOpacity, speed * (head ? trailOpacity : headlessTrailOpacity));
    if (particles) particles->startColor = db::Color::White().WithAlpha(a);
    if (ribbon) ribbon->startColor = db::Color{0.0f, 211.0f / 255.0f, 1.0f, a};
}

void Jelly::UpdateRotationMode() {
    if (!translucentEffect) return;
    Rotation mode = Rotation::jelly;
    // A headless body keeps the jelly mode even while it holds someone; only a moose switches to
    // dragging.
    if (head) mode = (dragging || grabbing) ? Rotation::dragging : Rotation::moose;
    translucentEffect->SetRotation(static_cast<int>(mode));
}

} // namespace deepbreath
