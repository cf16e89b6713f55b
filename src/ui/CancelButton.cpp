/*
 * Finds the button once in Start, then polls the input each frame and invokes the click handlers
 * directly.
 */
#include "ui/CancelButton.h"

#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace deepbreath {

void CancelButton::Start() { b = GetComponent<db::Button>(); }

void CancelButton::Update() {
    if (b && db::Input::GetButtonDown("Cancel")) b->onClick.Invoke();
}

} // namespace deepbreath
