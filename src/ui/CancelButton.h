#pragma once
// Lets "Cancel" (Escape, Backspace, the gamepad's east button) press a back button: every
// frame the action goes down, the button on the same object runs its click handlers as if
// clicked. Each enabled CancelButton answers, so a panel without one ignores "Cancel".
#include "platform/core/Component.h"

namespace db {
class Button;
}

namespace deepbreath {

class CancelButton : public db::Component {
public:
    db::Button* b = nullptr;

    void Start() override;
    void Update() override;
};

} // namespace deepbreath
