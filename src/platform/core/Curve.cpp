/*
 * Evaluates a keyed curve in two steps: Evaluate maps a time outside the keys back into their
 * range by the wrap mode, then EvaluateInside blends the two keys around it. Both rely on keys
 * being in time order, which the constructor sets up and later changes to the public list must
 * keep.
 */
#include "platform/core/Curve.h"

#include <algorithm>
#include <cmath>

namespace db {

Curve::Curve(std::vector<CurveKey> k, WrapMode pre, WrapMode post)
    : keys(std::move(k)), preWrap(pre), postWrap(post) {
    // Stable, so keys at the same time keep their given order, which decides the values on either
    // side of a jump.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float value) { return Curve({{0.0f, value, 0.0f, 0.0f}}); }

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1) return keys[0].value;
    float first = keys.front().time, last = keys.back().time;
    float span = last - first;
    // The span test also keeps Loop and PingPong from dividing by zero.
    if ((time < first || time > last) && span > 0.0f) {
        WrapMode mode = time < first ? preWrap : postWrap;
        float rel = time - first;
        switch (mode) {
        case WrapMode::Clamp:
            time = time < first ? first : last;
            break;
        case WrapMode::Loop:
            // floor rounds down for negative times too: with keys from 0 to 4, time -1 gives -1 +
            // 4 = 3.
            time = first + (rel - span * std::floor(rel / span));
            break;
        case WrapMode::PingPong: {
            // A full cycle is there and back: with keys from 0 to 4, time 5 reflects to 8 - 5 = 3.
            float cycle = rel - 2.0f * span * std::floor(rel / (2.0f * span));
            time = first + (cycle <= span ? cycle : 2.0f * span - cycle);
            break;
        }
        }
    }
    return EvaluateInside(time);
}

float Curve::EvaluateInside(float time) const {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time, so among keys of equal time the last one starts the
    // segment.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& k1 = *next;
    const CurveKey& k0 = *(next - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    // Infinite tangents mean a step, as authoring tools store "constant" keys.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the 0..1 range of s. Halfway, the
    // values weigh 0.5 each and the scaled tangents 0.125 and -0.125.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

} // namespace db
