/*
 * Supplies the steps that frogs and jellyfish share: component lookup, reset for reuse, the view
 * test, turning and a late fix of the pose. NiceTurn rebuilds the scale on each call and keeps the
 * facing in the sign of its x, which SetFlip writes too. LateUpdate flattens the rotation to the z
 * axis.
 */
#include "creatures/Enemy.h"

#include "boss/Boss.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/physics/Rigidbody2D.h"

namespace deepbreath {

void Enemy::Awake() {
    anim = GetComponent<db::Animator>();
    rb = GetComponent<db::Rigidbody2D>();
    sprite = GetComponent<db::SpriteRenderer>();
}

void Enemy::Fields(db::FieldVisitor& v) {
    db::Field(v, "scale", scale);
}

void Enemy::Restart() {
    GetGameObject().SetActive(true);
    StopAllRoutines();
    dontRemove = false;
    dead = false;
}

// A negative margin shrinks the view: with half height 5 and margin -1, a point 4.5 above the
// centre already counts as outside.
bool Enemy::Offscreen(const db::Transform& t, float margin) {
    const db::Camera* cam = db::Camera::Main();
    if (!cam) return false; // without a view nothing can be outside it
    const glm::vec3 c = cam->GetTransform().Position();
    const float h = cam->orthographicSize;
    const float w = cam->Aspect() * h;
    const glm::vec3 p = t.Position();
    return p.y > c.y + h + margin || p.y < c.y - h - margin || p.x > c.x + w + margin ||
           p.x < c.x - w - margin;
}

void Enemy::NiceTurn(glm::vec3 dir, float speed, float instantThreshold, bool mirror) {
    db::Transform& t = GetTransform();
    float s = dir.x;
    if (!stunned && dir != glm::vec3(0.0f)) {
        dir.z = t.Position().z;
        dir = db::Normalized(dir);
        const glm::vec3 up = t.Up();
        // With a threshold of 0.3 the creature snaps round once the dot product is below -0.7,
        // roughly 134 degrees, because blending nearly opposite axes passes close to a zero
        // vector.
        if (glm::dot(up, dir) < instantThreshold - 1.0f)
            t.SetUp(dir);
        else
            t.SetUp(db::Lerp(up, dir, GetScene().GetTime().DeltaTime() * speed));
        s = dir.x;
    }
    // Without sideways travel, or without mirroring, the creature keeps the side it already faces.
    if (s == 0.0f || !mirror) s = t.LocalScale().x;
    const float g = s >= 0.0f ? 1.0f : -1.0f;
    const glm::vec3 b(g * scale, scale, scale);
    t.SetLocalScale(b + db::Normalized(b) * scaleFX);
}

void Enemy::SetFlip(bool flipped) {
    db::Transform& t = GetTransform();
    glm::vec3 s = t.LocalScale();
    s.x = (flipped ? -1.0f : 1.0f) * std::abs(s.x);
    t.SetLocalScale(s);
}

void Enemy::LateUpdate() {
    db::Transform& t = GetTransform();
    t.SetRotation(db::RotationZ(db::ToEulerZ(t.Rotation())));
    // Dead frogs are left out because they float up instead of sinking.
    if (!dead || AsFrog()) return;
    const glm::vec3 p = t.Position();
    const float floor = Boss::SeaFloor(p.x);
    if (p.y <= floor) {
        t.SetPosition({p.x, floor, p.z});
        voluntarySpeed = glm::vec2(0.0f);
        involuntarySpeed = glm::vec2(0.0f);
    }
}

} // namespace deepbreath
