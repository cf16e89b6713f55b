#pragma once
// Keeps the mouse's hover highlight and the keyboard/gamepad selection of a menu entry in
// step: hovering an entry selects it, losing the selection clears its hover tint, a menu's
// default entry is selected one frame after the menu opens (not in touch play, where a
// highlighted entry would only confuse), and a constant entry keeps the selection.
#include "platform/core/Component.h"
#include "platform/ui/UiEventHandlers.h"

namespace deepbreath {

class HighlightFix : public db::Component, public db::PointerEnterHandler, public db::DeselectHandler {
public:
    bool defaultChoice = false;
    bool constantSelection = false;
    bool highlightNextUpdate = false;

    void Fields(db::FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

    void OnPointerEnter(const db::PointerEventData& e) override;
    void OnDeselect() override;

private:
    void TakeSelection();
};

} // namespace deepbreath
