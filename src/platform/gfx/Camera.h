#pragma once
// The orthographic camera. Its view is centred on the camera's world position, is
// 2 × orthographicSize world units high and Aspect() times as wide; the aspect follows the
// render size (the window's drawable or the headless --size). The projections between world,
// viewport (0..1, origin bottom-left) and screen pixels (origin bottom-left) need no GL, so
// game code and tests use them headless. Camera::Main() is the enabled camera tagged
// "MainCamera", or failing that the first enabled camera.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace db {

class Camera : public Component {
public:
    float orthographicSize = 5.0f;
    // Kept for data that sizes a perspective view too; the orthographic view ignores it.
    float fieldOfView = 60.0f;
    Color backgroundColor{0.02f, 0.05f, 0.1f, 1.0f};
    // Lower values draw first when several cameras are enabled.
    int depth = 0;

    // Inline while the answer holds (it is asked for many times a frame): until a camera is
    // enabled or disabled or a tag changes.
    static Camera* Main() {
        return mainCache.valid && mainCache.tagChanges == GameObject::TagChanges() ? mainCache.camera : FindMain();
    }
    // The size in pixels that every camera renders at.
    static void SetRenderSize(glm::ivec2 pixels);
    static glm::ivec2 RenderSize();

    float Aspect() const { return float(renderSize.x) / float(renderSize.y); }
    glm::vec2 PixelSize() const;
    // Half the view's width and height in world units.
    glm::vec2 HalfExtents() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;

    // World to clip space for drawing.
    glm::mat4 ViewProjection() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    struct MainCache {
        bool valid;
        unsigned long tagChanges;
        Camera* camera;
    };
    static inline MainCache mainCache{false, 0, nullptr};
    static inline glm::ivec2 renderSize{720, 1280};
    static Camera* FindMain();
    static void Forget(Camera* c);
};

// World to viewport points for many points in one frame, each the same as the camera's
// WorldToViewportPoint gives: the camera's own part is read once, for a camera without a
// parent (a parented one is asked for each point). A view neither turned nor scaled needs
// the offset alone for a finite point: turning it by the identity adds only zeros, which can
// change no more than the sign of a zero coordinate, and adding a half to the quotient gives
// the same either way.
class ViewportMapping {
public:
    explicit ViewportMapping(const Camera* camera); // none: every point maps to the origin
    // Inline: it is asked for each light of every frame. The same sums in the same order as
    // WorldToViewportPoint's.
    glm::vec2 operator()(const glm::vec3& world) const {
        if (!direct) return camera ? glm::vec2(camera->WorldToViewportPoint(world)) : glm::vec2(0.0f);
        const glm::vec3 d = world - position;
        if (plain && std::isfinite(d.x + d.y + d.z)) return {d.x / width + 0.5f, d.y / height + 0.5f};
        const glm::vec3 local = (inverseRotation * d) / scale;
        return {local.x / width + 0.5f, local.y / height + 0.5f};
    }

private:
    const Camera* camera;
    bool direct = false, plain = false;
    glm::vec3 position{0.0f}, scale{1.0f};
    glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float width = 1.0f, height = 1.0f;
};

} // namespace db
