#include "render/AnchorToScreenEdge.h"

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
    glm::vec3 p = GetTransform().Position();
    GetTransform().SetPosition({x, p.y, p.z});
}

} // namespace deepbreath
