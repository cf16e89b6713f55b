/*
 * Represents the water's surface, whose height is this object's y position, and produces the
 * effects of crossing it. Update passes the surface's height in the view to the listed materials
 * each frame. Splash emits a splash and starts rings that a routine spreads over time, while
 * SetUnderwater and SetAboveWater switch a shared flag and post the matching sound.
 */
#include "player/Surface.h"

#include "bubbles/BubbleGenerator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/ParticleSystem.h"
#include "player/Zunn.h"
#include "render/WaterWobbleHolder.h"

namespace deepbreath {

Surface* Surface::instance = nullptr;

Surface::Surface() = default;
// A scene torn down without callbacks must not leave `instance` behind.
Surface::~Surface() {
    // The check keeps a newer Surface in place when an older one goes away after it.
    if (instance == this) instance = nullptr;
}

void Surface::Fields(db::FieldVisitor& v) {
    db::Field(v, "splash", splash);
    db::Field(v, "rings", rings);
    db::Field(v, "s_underwater", s_underwater);
    db::Field(v, "s_aboveWater", s_aboveWater);
    db::Field(v, "frogMaterials", frogMaterials);
    db::Field(v, "splashCooldown", splashCooldown);
}

void Surface::Awake() { instance = this; }

void Surface::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Without a surface the level reads as 0, the same as a surface lying at y = 0.
float Surface::WaterLevel() { return instance ? instance->GetTransform().Position().y : 0.0f; }

void Surface::Update() {
    const db::Camera* cam = db::Camera::Main();
    if (!cam || frogMaterials.empty()) return;
    float height = cam->WorldToViewportPoint(GetTransform().Position()).y;
    // Each material has its own MaterialFloat at the same index, so the list is rebuilt when the
    // number of materials changes.
    if (surfaceHeights.size() != frogMaterials.size())
        surfaceHeights.assign(frogMaterials.size(), db::MaterialFloat("_SurfaceHeight"));
    for (size_t i = 0; i < frogMaterials.size(); ++i)
        if (db::Material* material = frogMaterials[i].Get()) surfaceHeights[i].Set(*material, height);
}

void Surface::Splash(float x, bool up) {
    float now = static_cast<float>(GetScene().GetTime().GameTime());
    // Exactly one cooldown later is still too early: with a last splash at 10 and a cooldown of
    // 0.5, 10.5 is refused and 10.6 passes.
    if (now > lastSplash + splashCooldown) {
        glm::vec3 p{x, WaterLevel() + 1.0f, 0.0f};
        lastSplash = now;
        if (!up && BubbleGenerator::instance) {
            // The dive's bubbles follow the swimmer down.
            db::Transform* parent = Zunn::instance ? &Zunn::instance->GetTransform() : nullptr;
            BubbleGenerator::instance->SpawnParticle({x, WaterLevel(), 0.0f}, true, parent, false);
        }
        if (splash) {
            splash->GetTransform().SetPosition(p);
            splash->Emit(1);
        }
    }
    // Stands outside the cooldown check, so a refused splash still starts its three rings.
    StartRoutine(RingsRoutine(x, 3, 0.5f));
}

void Surface::Rings(float x, int amount, float freq) { StartRoutine(RingsRoutine(x, amount, freq)); }

// With an amount of 3 and a freq of 0.5, rings come half a second apart, and a last wait follows
// the third. The x stays fixed, but Ring reads the water level anew each time.
db::Routine Surface::RingsRoutine(float x, int amount, float freq) {
    for (int i = 0; i < amount; ++i) {
        Ring(x);
        co_await db::WaitSeconds(freq);
    }
}

void Surface::Ring(float x) {
    if (!rings) return;
    // The one particle system serves all rings, so it must be moved before it emits.
    rings->GetTransform().SetPosition({x, WaterLevel() + 0.25f, 0.5f});
    rings->Emit(1);
}

void Surface::SetUnderwater() {
    // Repeated calls while already under water end here, so the sound is posted once per crossing.
    if (isUnderwater) return;
    // Set before the calls below, so code they run sees the new state.
    isUnderwater = true;
    db::Audio::PostEvent(s_underwater, &GetGameObject());
    if (WaterWobbleHolder::instance) WaterWobbleHolder::instance->SetWobbleSpeed();
}

void Surface::SetAboveWater() {
    if (!isUnderwater) return;
    isUnderwater = false;
    db::Audio::PostEvent(s_aboveWater, &GetGameObject());
    if (WaterWobbleHolder::instance) WaterWobbleHolder::instance->SetWobbleSpeed();
}

} // namespace deepbreath
