#include "render/BackgroundLayer.h"

#include "platform/core/Fields.h"
#include "platform/gfx/Camera.h"

namespace deepbreath {

namespace {
db::Ref<db::Transform> la;
}

db::Transform* BackgroundLayer::LightAnchor() { return la.Get(); }
void BackgroundLayer::SetLightAnchor(db::Transform* anchor) { la = anchor; }

void BackgroundLayer::Fields(db::FieldVisitor& v) {
    db::Field(v, "speed", speed);
    db::Field(v, "depth", depth);
    db::Field(v, "tint", tint);
    db::Field(v, "lightAnchor", lightAnchor);
    db::Field(v, "useTintExceptions", useTintExceptions);
    db::Field(v, "tintExceptions", tintExceptions);
}

void BackgroundLayer::Start() {
    if (lightAnchor) la = &GetTransform();
    std::vector<db::SpriteRenderer*> renderers;
    GetGameObject().GetComponentsInChildren(renderers);
    for (db::SpriteRenderer* r : renderers)
        if (r->Enabled()) r->color = tint;
}

BackgroundLayer::~BackgroundLayer() {
    if (la.Get() == &GetTransform()) la = nullptr;
}

void BackgroundLayer::Update() {
    db::Camera* cam = db::Camera::Main();
    if (!cam) return;
    glm::vec3 c = cam->GetTransform().Position();
    GetTransform().SetPosition({-(c.x * speed.x), -(c.y * speed.y), -depth});
}

} // namespace deepbreath
