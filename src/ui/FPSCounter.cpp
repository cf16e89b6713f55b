/*
 * Shows the rate of the single frame on which the interval runs out, not an average over the
 * interval.
 */
#include "ui/FPSCounter.h"

#include <fmt/format.h>

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

namespace deepbreath {

void FPSCounter::Fields(db::FieldVisitor& v) {
    db::Field(v, "updateFreq", updateFreq);
}

void FPSCounter::Awake() { t = GetComponent<db::Text>(); }

void FPSCounter::Update() {
    const db::Time& time = GetScene().GetTime();
    float now = static_cast<float>(time.GameTime());
    if (!(lastUpdate + updateFreq < now)) return;
    lastUpdate = now;
    // A paused frame has no rate; showing "inf" would only be noise.
    if (t && time.DeltaTime() > 0.0f) t->text = "fps: " + FormatRate(1.0f / time.DeltaTime());
}

std::string FPSCounter::FormatRate(float rate) {
    // Two decimals guarantee a point, so stripping zeros cannot eat into the whole part: "60.00"
    // becomes "60." and then "60".
    std::string s = fmt::format("{:.2f}", rate);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative rate such as -0.001 is formatted as "-0.00" and stripped to "-0".
    if (s == "-0") s = "0";
    return s;
}

} // namespace deepbreath
