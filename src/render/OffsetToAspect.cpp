/*
 * Places its object from the main camera's aspect at start and on every update.
 */
#include "render/OffsetToAspect.h"

#include "platform/core/Fields.h"
#include "platform/gfx/Camera.h"

namespace deepbreath {

void OffsetToAspect::Fields(db::FieldVisitor& v) {
    db::Field(v, "basePosition", basePosition);
    db::Field(v, "aspectSensitivity", aspectSensitivity);
    db::Field(v, "aspectOffset", aspectOffset);
    db::Field(v, "useScaleOverAspect", useScaleOverAspect);
    db::Field(v, "scaleOverAspect", scaleOverAspect);
}

void OffsetToAspect::Apply() {
    db::Camera* cam = db::Camera::Main();
    if (!cam) return;
    float aspect = cam->Aspect();
    // Worked out from basePosition, not from the current position, so repeated calls do not add
    // up. Aspect 2 with sensitivity 0.5 adds aspectOffset exactly once.
    GetTransform().SetLocalPosition(basePosition + aspectOffset * (aspect * aspectSensitivity));
    // Without curve keys the scale is left alone.
    if (useScaleOverAspect && !scaleOverAspect.keys.empty())
        GetTransform().SetLocalScale(glm::vec3(scaleOverAspect.Evaluate(aspect)));
}

} // namespace deepbreath
