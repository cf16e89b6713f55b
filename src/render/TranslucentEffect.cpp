/*
 * Copies an effect amount and a hollow to the sprite renderer: the amount when it is set, the
 * hollow on each LateUpdate. CenterValue packs the hollow according to the rotation and
 * HollowFrame unpacks it, so their component orders must change together.
 */
#include "render/TranslucentEffect.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/gfx/SpriteRenderer.h"

std::span<const db::EnumEntry> db::EnumTraits<deepbreath::Jelly::Rotation>::Entries() {
    static const db::EnumEntry entries[] = {{"jelly", 0}, {"dragging", 1}, {"moose", 2}};
    return entries;
}

namespace deepbreath {

void TranslucentEffect::Fields(db::FieldVisitor& v) {
    db::Field(v, "hollowCenter", hollowCenter);
    db::Field(v, "hollowExtent", hollowExtent);
    db::Field(v, "rotation", rotation);
}

void TranslucentEffect::Awake() {
    rend = GetComponent<db::SpriteRenderer>();
    // Applies an amount that was set before the renderer was known.
    if (rend) rend->vertexParams.x = effectAmount;
}

void TranslucentEffect::SetEffectAmount(float amount) {
    effectAmount = amount;
    if (rend) rend->vertexParams.x = amount;
}

glm::vec4 TranslucentEffect::CenterValue() const {
    switch (rotation) {
    case Jelly::Rotation::jelly:
        return {hollowCenter.y, -hollowCenter.x, hollowExtent.y, hollowExtent.x};
    case Jelly::Rotation::dragging:
        return {hollowCenter.y, hollowCenter.x, hollowExtent.y, hollowExtent.x};
    default:
        return {hollowCenter.x, hollowCenter.y, hollowExtent.x, hollowExtent.y};
    }
}

glm::vec4 TranslucentEffect::HollowFrame() const {
    glm::vec4 c = CenterValue();
    // A hollow centre of (1, 2) comes out as (1, 2) for jelly, (-1, 2) for dragging and (-2, 1)
    // for the default case, whose extents also swap.
    return {-c.y, c.x, std::max(c.w, 1e-3f), std::max(c.z, 1e-3f)};
}

void TranslucentEffect::LateUpdate() {
    if (rend) rend->localFrame = HollowFrame();
}

} // namespace deepbreath
