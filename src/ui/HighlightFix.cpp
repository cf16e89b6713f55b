/*
 * Routes selection changes through the event system. OnEnable only raises a flag, which the next
 * Update clears before taking the selection, while a hover selects at once.
 */
#include "ui/HighlightFix.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "player/Zunn.h"

namespace deepbreath {

void HighlightFix::Fields(db::FieldVisitor& v) {
    db::Field(v, "defaultChoice", defaultChoice);
    db::Field(v, "constantSelection", constantSelection);
    db::Field(v, "highlightNextUpdate", highlightNextUpdate);
}

void HighlightFix::OnEnable() {
    // Without a swimmer the default entry is still highlighted; only a swimmer with
    // keyboardControl off prevents it.
    if (defaultChoice && (!Zunn::instance || Zunn::instance->keyboardControl)) highlightNextUpdate = true;
}

void HighlightFix::Update() {
    // The flag works once, but constantSelection takes the selection back every frame.
    if (!highlightNextUpdate && !constantSelection) return;
    highlightNextUpdate = false;
    TakeSelection();
}

void HighlightFix::OnPointerEnter(const db::PointerEventData& /*e*/) {
    db::EventSystem* events = db::EventSystem::Current();
    // A hover that arrives during another selection change is dropped, so changes do not nest.
    if (events && !events->AlreadySelecting()) events->SetSelectedGameObject(&GetGameObject());
}

void HighlightFix::OnDeselect() {
    if (db::Selectable* selectable = GetComponent<db::Selectable>()) selectable->OnPointerExit(db::PointerEventData{});
}

void HighlightFix::TakeSelection() {
    if (db::EventSystem* events = db::EventSystem::Current()) events->SetSelectedGameObject(&GetGameObject());
}

} // namespace deepbreath
