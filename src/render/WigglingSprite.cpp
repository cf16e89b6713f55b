/*
 * Turns a decoration about its rest rotation by sines of game time, and works out when that turn
 * can be skipped. Start caches the transforms, periods, phases and reach before it registers with
 * the manager, and the per-frame methods depend on those values. The manager then drives
 * everything: CheckShowing stores a flag that it reads back before calling DoUpdate, while
 * SetVisibility switches the whole object on or off. OnDestroy takes the pointer out of the
 * manager's lists.
 */
#include "render/WigglingSprite.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/SpriteRenderer.h"
#include "render/WigglingSpriteManager.h"

namespace deepbreath {

void WigglingSprite::Fields(db::FieldVisitor& v) {
    db::Field(v, "maxAngleX", maxAngleX);
    db::Field(v, "maxAngleY", maxAngleY);
    db::Field(v, "maxAngleZ", maxAngleZ);
    db::Field(v, "durationX", durationX);
    db::Field(v, "durationY", durationY);
    db::Field(v, "durationZ", durationZ);
    db::Field(v, "optimise", optimise);
}

void WigglingSprite::Start() {
    trans = &GetTransform();
    go = &GetGameObject();
    db::Camera* cam = db::Camera::Main();
    camTrans = cam ? &cam->GetTransform() : nullptr;
    // An orthographic size of 5 keeps sprites active up to 20 units above or below the camera.
    camOffsetY = (cam ? cam->orthographicSize : 0.0f) + 15.0f;
    // All three use the x scale, so that larger sprites sway more slowly.
    float scaleX = trans->LocalScale().x;
    actualDurationX = durationX * scaleX;
    actualDurationY = durationY * scaleX;
    actualDurationZ = durationZ * scaleX;
    db::Random& random = db::Random::Shared();
    phaseZ = random.Value() * 2.0f * db::kPi;
    phaseX = random.Value() * 2.0f * db::kPi;
    phaseY = random.Value() * 2.0f * db::kPi;
    baseRot = trans->LocalRotation();
    // A child, or a component other than this one and a SpriteRenderer, may depend on the turn, so
    // either keeps the sway running out of view.
    onlyDrawn = trans->ChildCount() == 0;
    for (const auto& c : go->Components())
        if (c.get() != this && !db::ComponentCast<db::SpriteRenderer>(*c)) onlyDrawn = false;
    const db::SpriteRenderer* sprite = GetComponent<db::SpriteRenderer>();
    const db::Sprite* s = sprite ? sprite->GetSprite() : nullptr;
    if (!s) onlyDrawn = false;
    else {
        // The farthest corner from the pivot, which a sprite cropped to what it shows may
        // have outside its rectangle.
        const glm::vec2 pivot = s->Pivot();
        // A pivot of (0.5, 0) gives (0.5, 1); a 2 by 3 sprite at scale 1 then reaches sqrt(1 + 9),
        // about 3.16 units, whichever way it is turned in the plane.
        const glm::vec2 far{std::max(std::fabs(pivot.x), std::fabs(1.0f - pivot.x)),
                            std::max(std::fabs(pivot.y), std::fabs(1.0f - pivot.y))};
        reach = glm::length(far * s->WorldSize() * glm::abs(glm::vec2(trans->LossyScale())));
    }

    if (WigglingSpriteManager* manager = WigglingSpriteManager::Instance())
        manager->RegisterWiggler(*this);
}

void WigglingSprite::OnDestroy() {
    if (WigglingSpriteManager* manager = WigglingSpriteManager::Instance()) manager->Unregister(*this);
}

void WigglingSprite::DoUpdate(float t) {
    auto sway = [t](float phase, float duration, float maxAngle) {
        // A zero duration, which a zero x scale also produces, means no sway instead of a division
        // by zero.
        return duration != 0.0f && maxAngle != 0.0f ? std::sin((t + phase) / duration) * maxAngle : 0.0f;
    };
    float z = sway(phaseZ, actualDurationZ, maxAngleZ);
    // Most sway in the plane only; a turn about z alone is what the full Euler turn gives then.
    if (maxAngleX == 0.0f && maxAngleY == 0.0f) {
        // Each turn starts again from baseRot, so skipped passes and rounding never add up to a
        // drift.
        trans->SetLocalRotation(baseRot * db::RotationZ(z));
        return;
    }
    glm::vec3 euler(sway(phaseX, actualDurationX, maxAngleX), sway(phaseY, actualDurationY, maxAngleY), z);
    trans->SetLocalRotation(baseRot * db::FromEuler(euler));
}

void WigglingSprite::CheckShowing(float cameraY, float viewHalfHeight, float margin) {
    // With a half height of 5, a reach of 3 and a margin of 2, the sprite counts as showing up to
    // 10 units from cameraY.
    showing = !onlyDrawn || std::fabs(trans->Position().y - cameraY) <= viewHalfHeight + reach + margin;
}

void WigglingSprite::SetVisibility() {
    if (!optimise || !camTrans) return;
    float camY = camTrans->Position().y;
    float y = trans->Position().y;
    // The manager keeps inactive sprites in the list it calls this from, which is how they get
    // switched on again.
    go->SetActive(camY - camOffsetY <= y && y <= camY + camOffsetY);
}

} // namespace deepbreath
