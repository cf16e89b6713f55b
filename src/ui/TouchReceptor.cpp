/*
 * Lets the base button handle each press or release first, then passes it to the swimmer if there
 * is one.
 */
#include "ui/TouchReceptor.h"

#include "player/Zunn.h"

namespace deepbreath {

void TouchReceptor::OnPointerDown(const db::PointerEventData& e) {
    db::Button::OnPointerDown(e);
    if (Zunn::instance) Zunn::instance->Touch(true);
}

void TouchReceptor::OnPointerUp(const db::PointerEventData& e) {
    db::Button::OnPointerUp(e);
    if (Zunn::instance) Zunn::instance->Touch(false);
}

} // namespace deepbreath
