/*
 * Pointer clicks and submits both go through Press, which invokes `onClick` only while the button
 * is active, enabled and interactable.
 */
#include "platform/ui/Button.h"

namespace db {

void Button::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    Field(v, "onClick", onClick.persistentCalls);
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }
void Button::OnSubmit() { Press(); }

} // namespace db
