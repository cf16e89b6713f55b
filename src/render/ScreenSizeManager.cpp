/*
 * Divides the base orthographic size and field of view by the camera's aspect raised to
 * zoomFactor, once in Awake and again on each Update, so a changed screen shape or factor takes
 * effect by the next Update.
 */
#include "render/ScreenSizeManager.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace deepbreath {

ScreenSizeManager* ScreenSizeManager::instance = nullptr;

void ScreenSizeManager::Fields(db::FieldVisitor& v) {
    db::Field(v, "cameraSize", cameraSize);
    db::Field(v, "zoomFactor", zoomFactor);
    db::Field(v, "cameraFov", cameraFov);
    db::Field(v, "cam", cam);
}

void ScreenSizeManager::Awake() {
    instance = this;
    Run();
}

ScreenSizeManager::~ScreenSizeManager() {
    if (instance == this) instance = nullptr;
}

void ScreenSizeManager::Run() {
    db::Camera* c = cam.Get();
    if (!c) return;
    // The power is most of the cost, and the screen's shape and the factor seldom change.
    const float aspect = c->Aspect();
    if (!db::SameBits(aspect, zoomAspect) || !db::SameBits(zoomFactor, zoomOfFactor)) {
        zoom = std::pow(aspect, zoomFactor);
        zoomAspect = aspect;
        zoomOfFactor = zoomFactor;
    }
    // Keeps a zero zoom out of the divisions below. An aspect of 2 with factor 3 gives 8, so size
    // 5 becomes 0.625.
    if (zoom <= 0.0f) return;
    c->orthographicSize = cameraSize / zoom;
    c->fieldOfView = cameraFov / zoom;
}

} // namespace deepbreath
