/*
 * Moves each tile along and wraps it, limits the band's height by the current depth, and varies
 * its x scale with a sine of game time. Update relies on the transform and base values that Start
 * records.
 */
#include "render/WaterWobble.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "progression/ProgressionHandler.h"

namespace deepbreath {

void WaterWobble::Fields(db::FieldVisitor& v) {
    db::Field(v, "moveSpeed", moveSpeed);
    db::Field(v, "scaleChange", scaleChange);
    db::Field(v, "scaleDuration", scaleDuration);
    db::Field(v, "wobblers", wobblers);
    db::Field(v, "wobblerMargin", wobblerMargin);
    db::Field(v, "followSurface", followSurface);
}

void WaterWobble::Start() {
    trans = &GetTransform();
    baseScale = trans->LocalScale();
    basePos = trans->Position();
    for (auto& w : wobblers)
        if (w) w->Owner().SetActive(true);
}

void WaterWobble::Update() {
    if (followSurface)
        if (ProgressionHandler* progression = ProgressionHandler::Instance()) {
            glm::vec3 p = trans->LocalPosition();
            p.y = std::min(basePos.y, progression->CurrentDepth());
            trans->SetLocalPosition(p);
        }
    float dt = GetScene().GetTime().DeltaTime();
    for (auto& ref : wobblers) {
        db::Transform* w = ref.Get();
        if (!w) continue;
        w->Translate({moveSpeed * dt, 0.0f, 0.0f});
        glm::vec3 local = w->LocalPosition();
        // With a margin of 10, a tile at 5.1 goes to -4.9. Subtracting the margin keeps the
        // overshoot, so tiles hold their spacing.
        if (local.x > wobblerMargin / 2.0f) {
            local.x -= wobblerMargin;
            w->SetLocalPosition(local);
        }
    }
    float t = static_cast<float>(GetScene().GetTime().GameTime());
    // The sine repeats every 2 pi * scaleDuration seconds, about 12.6 for a duration of 2. A zero
    // duration means no pulse.
    float wave = scaleDuration != 0.0f ? std::sin(t / scaleDuration) * scaleChange : 0.0f;
    trans->SetLocalScale({baseScale.x + wave, baseScale.y, baseScale.z});
}

} // namespace deepbreath
