/*
 * Restarts a running shake from authored settings and computes its camera offset for a given game
 * time. StartFrom stamps the start time, and Offset turns the time since then into progress that
 * drives both envelopes.
 */
#include "progression/ScreenShake.h"

#include <cmath>

#include "platform/core/Random.h"

namespace deepbreath {

void ScreenShake::StartFrom(ScreenShake& running, const ScreenShake& settings, double gameTime) {
    running.startTime = static_cast<float>(gameTime);
    // Offset multiplies both of its terms by this, so the shake adds nothing until a strength is
    // set after StartFrom.
    running.magnitude = 0.0f;
    running.duration = settings.duration;
    running.hardPower = settings.hardPower;
    running.hardOverTime = settings.hardOverTime;
    running.softPower = settings.softPower;
    running.softSpeed = settings.softSpeed;
    running.softOverTime = settings.softOverTime;
}

glm::vec3 ScreenShake::Offset(double gameTime) const {
    const float now = static_cast<float>(gameTime);
    // Started at 10 with duration 2, time 11 gives 0.5 and time 13 gives 1.5, which the curves
    // receive as it is.
    const float p = (now - startTime) / duration; // progress, deliberately not clamped
    db::Random& random = db::Random::Shared();
    glm::vec3 hard;
    hard.x = random.Range(-hardPower.x, hardPower.x);
    hard.y = random.Range(-hardPower.y, hardPower.y);
    hard.z = random.Range(-hardPower.z, hardPower.z);
    const glm::vec3 soft(std::sin(now * softSpeed.x) * softPower.x, std::sin(now * softSpeed.y) * softPower.y,
                         std::sin(now * softSpeed.z) * softPower.z);
    return hard * hardOverTime.Evaluate(p) * magnitude + soft * softOverTime.Evaluate(p) * magnitude;
}

void ScreenShake::Fields(db::FieldVisitor& v) {
    db::Field(v, "duration", duration);
    db::Field(v, "hardPower", hardPower);
    db::Field(v, "hardOverTime", hardOverTime);
    db::Field(v, "softPower", softPower);
    db::Field(v, "softSpeed", softSpeed);
    db::Field(v, "softOverTime", softOverTime);
}

} // namespace deepbreath
