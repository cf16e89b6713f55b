/*
 * Detaches the object from its parent on enable, then rebuilds its world position each LateUpdate
 * from the remembered target and offset.
 */
#include "render/AdoptedChild.h"

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "render/BackgroundLayer.h"

namespace deepbreath {

void AdoptedChild::Fields(db::FieldVisitor& v) {
    db::Field(v, "updateRotation", updateRotation);
    db::Field(v, "anchorToBackground", anchorToBackground);
    db::Field(v, "offsetFromBackground", offsetFromBackground);
}

void AdoptedChild::OnEnable() {
    db::Transform& t = GetTransform();
    // Taken only before Start has run, so later enables keep the first offset.
    if (!hasStarted) offset = t.LocalPosition();
    // Re-enabled while detached (its own object was toggled): keep following the old target.
    if (t.Parent()) target = t.Parent();
    rotOffset = t.LocalEulerAngles();
    t.SetParent(nullptr, true);
}

void AdoptedChild::LateUpdate() {
    db::Transform* parent = target.Get();
    if (!parent) return;
    db::Transform& t = GetTransform();
    glm::vec3 p = parent->Position() + parent->Rotation() * offset;
    // Once under a hidden parent this object is inactive too and LateUpdate stops; when the parent
    // is shown again, OnEnable detaches it anew.
    if (!parent->Owner().ActiveInHierarchy()) t.SetParent(parent, true);
    if (anchorToBackground)
        if (db::Transform* anchor = BackgroundLayer::LightAnchor()) p.z = anchor->Position().z + offsetFromBackground;
    t.SetPosition(p);
    if (updateRotation) t.SetRotation(db::FromEuler(parent->EulerAngles() + rotOffset));
}

} // namespace deepbreath
