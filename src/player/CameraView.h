#pragma once
// The main camera's view in world units, which every screen limit of the game is read
// from: the centre (cx, cy), the half height h (the orthographic size) and the half width
// w = h × aspect. With no main camera everything is zero.
namespace db {
class Camera;
}

namespace deepbreath {

struct CameraView {
    float cx = 0.0f;
    float cy = 0.0f;
    float h = 0.0f;
    float w = 0.0f;

    static CameraView Main();
    // Main().cy + Main().h alone, for the many objects that only look above the view.
    static float MainTop();
};

} // namespace deepbreath
