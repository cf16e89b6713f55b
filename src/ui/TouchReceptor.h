#pragma once
// The full-screen surface of touch play: a button (usually a transparent image) that, after
// its own press handling, tells the swimmer a finger went down or up, so the swimmer swims
// towards the touch (Zunn::Touch).
#include "platform/ui/Button.h"

namespace deepbreath {

class TouchReceptor : public db::Button {
public:
    void OnPointerDown(const db::PointerEventData& e) override;
    void OnPointerUp(const db::PointerEventData& e) override;
};

} // namespace deepbreath
