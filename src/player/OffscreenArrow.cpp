/*
 * Follows a target that has left the view and turns the arrow towards it. Start gathers the
 * sprite, the particles and the target; Update then either hides the marker or clamps the target's
 * position to the view and places the arrow there.
 */
#include "player/OffscreenArrow.h"

#include "creatures/Enemy.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/gfx/SpriteRenderer.h"
#include "player/CameraView.h"
#include "player/Zunn.h"
#include "progression/ProgressionHandler.h"

namespace deepbreath {

void OffscreenArrow::Start() {
    sprite = GetComponent<db::SpriteRenderer>();
    for (db::Transform* child : GetTransform().Children()) {
        particles = child->Owner().GetComponentInChildren<db::ParticleSystem>(true);
        if (particles) break;
    }
    // The parent must be read before the next line detaches the arrow, or the target would be
    // lost.
    target = GetTransform().Parent();
    GetTransform().SetParent(nullptr, true);
}

void OffscreenArrow::Update() {
    if (!target) return;
    bool completed = ProgressionHandler::instance && ProgressionHandler::instance->GameCompleted();
    if (!Enemy::Offscreen(*target, 0.0f) || completed) {
        if (particles) particles->emission.enabled = false;
        if (sprite) sprite->SetEnabled(false);
        return;
    }
    CameraView view = CameraView::Main();
    glm::vec3 targetPos = target->Position();
    // With the view's centre at 0 and a half height of 5, y stays between -4.5 and 4.5.
    float y = db::Clamp(targetPos.y, view.cy - view.h + 0.5f, view.cy + view.h - 0.5f);
    float x = db::Clamp(targetPos.x, view.cx - view.w + 0.5f, view.cx + view.w - 0.5f);
    if (particles) particles->emission.enabled = true;
    // With touch control only the particles mark the edge.
    if (sprite) sprite->SetEnabled(Zunn::instance && Zunn::instance->keyboardControl);
    glm::vec3 toTarget = targetPos - GetTransform().Position();
    // Dropping the depth difference keeps the arrow's direction in the screen plane.
    toTarget.z = 0.0f;
    GetTransform().SetRight(toTarget);
    GetTransform().SetPosition({x, y, targetPos.z});
}

} // namespace deepbreath
