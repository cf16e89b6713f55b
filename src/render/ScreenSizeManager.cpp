#include "render/ScreenSizeManager.h"

#include <cmath>

#include "platform/core/Fields.h"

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
    float zoom = std::pow(c->Aspect(), zoomFactor);
    if (zoom <= 0.0f) return;
    c->orthographicSize = cameraSize / zoom;
    c->fieldOfView = cameraFov / zoom;
}

} // namespace deepbreath
