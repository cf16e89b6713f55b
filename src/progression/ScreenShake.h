#pragma once
// One camera shake: a random jitter and a sine sway per axis, each shaped by an envelope
// over the shake's progress 0..1 and scaled by the strength it was started with. Shake
// descriptions are authored on whatever starts a shake; ProgressionHandler::ShakeScreen
// runs a copy of one, and the copy remembers the game time at which it was made.
#include <glm/glm.hpp>

#include "platform/core/Curve.h"
#include "platform/core/Fields.h"

namespace deepbreath {

class ScreenShake {
public:
    ScreenShake() = default;
    // Makes `running` a copy of `settings` that starts now (curves are copied by value, into
    // the storage `running` already has where it suffices).
    static void StartFrom(ScreenShake& running, const ScreenShake& settings, double gameTime);

    // The camera offset this shake adds at `gameTime`; draws its jitter from the shared
    // random source in the order x, y, z.
    glm::vec3 Offset(double gameTime) const;

    void Fields(db::FieldVisitor& v);

    float startTime = 0.0f;
    float magnitude = 0.0f;
    float duration = 0.0f;
    glm::vec3 hardPower{0.0f};
    db::Curve hardOverTime;
    glm::vec3 softPower{0.0f};
    glm::vec3 softSpeed{0.0f};
    db::Curve softOverTime;
};

} // namespace deepbreath
