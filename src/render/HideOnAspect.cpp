/*
 * Switches two lists of objects on and off by the main camera's aspect, checked again on every
 * update so that a resized window takes effect.
 */
#include "render/HideOnAspect.h"

#include "platform/core/Fields.h"
#include "platform/gfx/Camera.h"

namespace deepbreath {

void HideOnAspect::Fields(db::FieldVisitor& v) {
    db::Field(v, "threshold", threshold);
    db::Field(v, "show", show);
    db::Field(v, "hide", hide);
}

void HideOnAspect::Run() {
    db::Camera* cam = db::Camera::Main();
    if (!cam) return;
    // An aspect equal to the threshold counts as tall.
    bool wide = cam->Aspect() > threshold;
    for (auto& o : show)
        if (o) o->SetActive(wide);
    for (auto& o : hide)
        if (o) o->SetActive(!wide);
}

} // namespace deepbreath
