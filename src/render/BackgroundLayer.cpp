#include "render/BackgroundLayer.h"

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/gfx/Camera.h"

namespace deepbreath {

namespace {
db::Ref<db::Transform> la;
} // namespace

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
    glm::vec3 p{-(c.x * speed.x), -(c.y * speed.y), -depth};
    // While the camera rests (most of a wave's fight) the layer stays where it was put:
    // placed again, it would only have every sprite on it worked out anew. Compared bit for
    // bit, so that a zero's sign is put as given.
    db::Transform& t = GetTransform();
    if (db::SameBits(p, placedAt) && t.UnchangedSince(placedStamp)) return;
    t.SetPosition(p);
    placedAt = p;
    placedStamp = t.ChainStamp();
}

} // namespace deepbreath
