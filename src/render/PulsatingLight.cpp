/*
 * Sets the light's intensity from game time on each update, so after a spell off screen it rejoins
 * the wave where it would have been.
 */
#include "render/PulsatingLight.h"

#include <cmath>

#include "creatures/Enemy.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Light.h"

namespace deepbreath {

void PulsatingLight::Fields(db::FieldVisitor& v) {
    db::Field(v, "minIntensity", minIntensity);
    db::Field(v, "maxIntensity", maxIntensity);
    db::Field(v, "loopDuration", loopDuration);
}

void PulsatingLight::Awake() {
    t = &GetTransform();
    myLight = GetComponent<db::Light>();
    // Taken once, so the range fields must be loaded before Awake.
    diff = maxIntensity - minIntensity;
}

void PulsatingLight::Update() {
    if (!myLight || loopDuration == 0.0f || Enemy::Offscreen(*t, myLight->range)) return;
    float time = static_cast<float>(GetScene().GetTime().GameTime());
    // With 0.5, 1.0 and a 2 s loop: 0.75 at 0 s, 1.0 at 0.5 s, 0.5 at 1.5 s.
    myLight->intensity = minIntensity + diff / 2.0f + std::sin(time * 2.0f * db::kPi / loopDuration) * diff / 2.0f;
}

} // namespace deepbreath
