/*
 * Reapplies the scale on enabling and every frame, so a change of the camera's aspect is followed
 * while the panel is open.
 */
#include "ui/ScaleOnAspect.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/gfx/Camera.h"

namespace deepbreath {

void ScaleOnAspect::Fields(db::FieldVisitor& v) {
    db::Field(v, "threshold", threshold);
    db::Field(v, "wideScale", wideScale);
}

void ScaleOnAspect::Apply() {
    const db::Camera* cam = db::Camera::Main();
    if (!cam) return;
    // An aspect exactly at the threshold still gets scale 1.
    const float scale = cam->Aspect() > threshold ? wideScale : 1.0f;
    GetTransform().SetLocalScale({scale, scale, 1.0f});
}

} // namespace deepbreath
