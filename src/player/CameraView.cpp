/*
 * Reads the main camera's position and orthographic size afresh on each call.
 */
#include "player/CameraView.h"

#include "platform/gfx/Camera.h"

namespace deepbreath {

CameraView CameraView::Main() {
    CameraView v;
    const db::Camera* cam = db::Camera::Main();
    if (!cam) return v;
    glm::vec3 p = cam->GetTransform().Position();
    v.cx = p.x;
    v.cy = p.y;
    v.h = cam->orthographicSize;
    // Needs h set first: with a half height of 5 and an aspect of 1.6, w is 8.
    v.w = v.h * cam->Aspect();
    return v;
}

float CameraView::MainTop() {
    const db::Camera* cam = db::Camera::Main();
    return cam ? cam->GetTransform().Position().y + cam->orthographicSize : 0.0f;
}

} // namespace deepbreath
