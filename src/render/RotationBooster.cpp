#include "render/RotationBooster.h"

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace deepbreath {

void rotationbooster::Fields(db::FieldVisitor& v) { db::Field(v, "boost", boost); }

void rotationbooster::LateUpdate() {
    db::Transform* parent = GetTransform().Parent();
    if (!parent) return;
    float b = db::DeltaAngle(0.0f, db::ToEulerZ(parent->LocalRotation()));
    db::Transform& t = GetTransform();
    // A tip turned about z alone, as tips are, has no other Euler angles to keep: the full
    // round trip through them gives this same turn (but for the sign of its zero terms).
    if (t.LocalRotation().x == 0.0f && t.LocalRotation().y == 0.0f) {
        t.SetLocalRotation(db::RotationZ(b * boost));
        return;
    }
    glm::vec3 e = t.LocalEulerAngles();
    t.SetLocalEulerAngles({e.x, e.y, b * boost});
}

} // namespace deepbreath
