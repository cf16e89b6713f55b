#pragma once
// Zooms the camera with the screen's aspect ratio so that tall and wide screens show a
// comparable part of the water.
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/gfx/Camera.h"

namespace deepbreath {

class ScreenSizeManager : public db::Component {
public:
    static ScreenSizeManager* instance;

    float cameraSize = 5.0f;
    float zoomFactor = 3.0f;
    float cameraFov = 60.0f;
    db::Ref<db::Camera> cam;
    bool willRun = true;

    void Awake() override;
    // A scene torn down without callbacks must not leave a static pointing at freed memory.
    ~ScreenSizeManager() override;
    void Update() override { Run(); }
    void Fields(db::FieldVisitor& v) override;
    void Run();

private:
    // The zoom last worked out, and the aspect and factor it was worked out for (none at first).
    float zoom = 0.0f;
    float zoomAspect = std::numeric_limits<float>::quiet_NaN();
    float zoomOfFactor = std::numeric_limits<float>::quiet_NaN();
};

} // namespace deepbreath
