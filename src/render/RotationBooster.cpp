#include "render/RotationBooster.h"

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace deepbreath {

void rotationbooster::Fields(db::FieldVisitor& v) { db::Field(v, "boost", boost); }

void rotationbooster::LateUpdate() {
    db::Transform* parent = GetTransform().Parent();
    if (!parent) return;
    float b = db::DeltaAngle(0.0f, db::ToEulerZ(parent->LocalRotation()));
    glm::vec3 e = GetTransform().LocalEulerAngles();
    GetTransform().SetLocalEulerAngles({e.x, e.y, b * boost});
}

} // namespace deepbreath
