/*
 * Tracks the enabled cameras, picks the main one and converts points between world, viewport and
 * screen space. The conversions rest on HalfExtents and the shared render size, with viewport
 * space as the step between world and screen.
 */
#include "platform/gfx/Camera.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace db {

namespace {
// Enabled cameras in the order they were enabled.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

// Also drops the cached main camera, which may be the one leaving.
void Camera::Forget(Camera* c) {
    auto& list = EnabledCameras();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    mainCache.valid = false;
}

Camera* Camera::FindMain() {
    const auto& list = EnabledCameras();
    Camera* found = list.empty() ? nullptr : list.front();
    for (Camera* c : list)
        if (c->GetGameObject().CompareTag("MainCamera")) {
            found = c;
            break;
        }
    // Storing the tag change count lets Main() notice a later tag change by comparing numbers; a
    // null result is cached as well.
    mainCache = {true, GameObject::TagChanges(), found};
    return found;
}

// At least one pixel each way, so Aspect() and ScreenToViewportPoint never divide by zero.
void Camera::SetRenderSize(glm::ivec2 pixels) { renderSize = glm::max(pixels, glm::ivec2(1)); }
glm::ivec2 Camera::RenderSize() { return renderSize; }

glm::vec2 Camera::PixelSize() const { return glm::vec2(renderSize); }
glm::vec2 Camera::HalfExtents() const { return {orthographicSize * Aspect(), orthographicSize}; }

// With orthographicSize 5 at 720 by 1280 the half extents are (2.8125, 5), so a local point (0, 5)
// maps to (0.5, 1), the middle of the top edge.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec3 local = GetTransform().InverseTransformPoint(world);
    glm::vec2 half = HalfExtents();
    return {local.x / (2.0f * half.x) + 0.5f, local.y / (2.0f * half.y) + 0.5f, local.z};
}

ViewportMapping::ViewportMapping(const Camera* camera) : camera(camera) {
    // Leaves `direct` false, so each point is passed to the camera, or maps to the origin when
    // there is none.
    if (!camera || camera->GetTransform().Parent()) return;
    const Transform& t = camera->GetTransform();
    // From here on the values are a snapshot; a camera that moves, turns or resizes afterwards
    // needs a new mapping.
    direct = true;
    position = t.LocalPosition();
    inverseRotation = glm::inverse(t.LocalRotation());
    scale = t.LocalScale();
    const glm::vec2 half = camera->HalfExtents();
    width = 2.0f * half.x;
    height = 2.0f * half.y;
    plain = inverseRotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && scale == glm::vec3(1.0f);
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    glm::vec2 half = HalfExtents();
    glm::vec3 local{(viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y, viewport.z};
    return GetTransform().TransformPoint(local);
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    return {v.x * float(renderSize.x), v.y * float(renderSize.y), v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    return {s.x / float(renderSize.x), s.y / float(renderSize.y), s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::mat4 Camera::ViewProjection() const {
    glm::vec2 half = HalfExtents();
    // Depth is unused (sprites sort by layer and order), so the z range is generous.
    glm::mat4 projection = glm::ortho(-half.x, half.x, -half.y, half.y, -1.0e6f, 1.0e6f);
    const Transform& t = GetTransform();
    // The inverse of the camera's placement moves the world into its view; only position and
    // rotation enter, not scale.
    glm::mat4 view = glm::inverse(glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation()));
    return projection * view;
}

void Camera::Fields(FieldVisitor& v) {
    Field(v, "orthographicSize", orthographicSize);
    Field(v, "fieldOfView", fieldOfView);
    Field(v, "backgroundColor", backgroundColor);
    Field(v, "depth", depth);
}

void Camera::OnEnable() {
    // Removing first keeps the camera from being listed twice and puts it at the end of the
    // enabling order.
    Forget(this);
    EnabledCameras().push_back(this);
    mainCache.valid = false;
}

void Camera::OnDisable() { Forget(this); }

// Covers a camera destroyed while still listed, which would leave a dangling pointer in the list
// and the cache.
Camera::~Camera() { Forget(this); }

} // namespace db
