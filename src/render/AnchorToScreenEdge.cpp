#include "render/AnchorToScreenEdge.h"

#include "platform/core/Transform.h"
#include "platform/gfx/Camera.h"

std::span<const db::EnumEntry> db::EnumTraits<deepbreath::AnchorToScreenEdge::Mode>::Entries() {
    static const db::EnumEntry entries[] = {{"left", 0}, {"right", 1}};
    return entries;
}

namespace deepbreath {

void AnchorToScreenEdge::Fields(db::FieldVisitor& v) {
    db::Field(v, "mode", mode);
    db::Field(v, "offset", offset);
}

void AnchorToScreenEdge::Update() {
    db::Camera* cam = db::Camera::Main();
    if (!cam) return;
    float halfWidth = cam->orthographicSize * cam->Aspect();
    float x = cam->GetTransform().Position().x + (mode == Mode::right ? halfWidth : -halfWidth) + offset;
    // The view sinks, it does not pan: while the edge and everything placing this object
    // stay as they were, it is where it was put, and the trip up the parent chain and back
    // would only cost time.
    if (x == placedX && GetTransform().UnchangedSince(placedStamp)) return;
    Place(x);
}

void AnchorToScreenEdge::Place(float x) {
    db::Transform& t = GetTransform();
    glm::vec3 p = t.Position();
    if (p.x != x) t.SetPosition({x, p.y, p.z});
    placedX = x;
    placedStamp = t.ChainStamp();
}

} // namespace deepbreath
