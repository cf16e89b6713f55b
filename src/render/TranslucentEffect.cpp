#include "render/TranslucentEffect.h"

#include "platform/core/Fields.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/Texture.h"
#include "render/ColorHandler.h"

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
    if (!rend) return;
    db::Material* own = rend->GetMaterial();
    if (ColorHandler* colors = ColorHandler::Instance()) {
        colors->AddMaterialToBrightnessControl(own);
        colors->AddToFogColorOverlay(own);
    }
}

void TranslucentEffect::SetEffectAmount(float amount) {
    effectAmount = amount;
    if (rend) rend->GetMaterial()->SetFloat("_EffectAmount", amount);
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

void TranslucentEffect::LateUpdate() {
    if (!rend) return;
    db::Material* m = rend->GetMaterial();
    m->SetVector("_Center", CenterValue());
    if (const db::Sprite* sprite = rend->GetSprite()) m->SetVector("_Rect", sprite->UVRect());
}

} // namespace deepbreath
