/*
 * Works out a graphic's final colour and whether it is drawn, and marks the interface as changed
 * when it is enabled or disabled, so that a remembered hit test is redone.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiChanges.h"

namespace db {

void Graphic::OnEnable() { UiChanges::Mark(); }
void Graphic::OnDisable() { UiChanges::Mark(); }

void Graphic::Fields(FieldVisitor& v) {
    Field(v, "color", color);
    Field(v, "raycastTarget", raycastTarget);
}

Color Graphic::FinalColor() const {
    Color c = color * tint;
    // Alphas multiply: colour 0.8, tint 0.5 and groups 0.5 give 0.2.
    c.a *= CanvasGroup::EffectOn(GetGameObject()).alpha;
    return c;
}

RectTransform* Graphic::Rect() const { return GetComponent<RectTransform>(); }

bool Graphic::IsDrawn() const {
    if (!IsActiveAndEnabled()) return false;
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    return canvas && canvas->IsShown();
}

} // namespace db
