#pragma once
// A keyed float curve as authoring tools make them: cubic Hermite segments between keys
// with in/out tangents, and wrap modes that say what happens before the first and after the
// last key. An empty curve evaluates to 0.
#include <vector>

namespace db {

enum class WrapMode { Clamp, Loop, PingPong };

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys, WrapMode pre = WrapMode::Clamp,
                   WrapMode post = WrapMode::Clamp);
    // A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Constant(float value);

    float Evaluate(float time) const;
    float LastKeyTime() const { return keys.empty() ? 0.0f : keys.back().time; }
    float FirstKeyTime() const { return keys.empty() ? 0.0f : keys.front().time; }

    std::vector<CurveKey> keys; // sorted by time
    WrapMode preWrap = WrapMode::Clamp;
    WrapMode postWrap = WrapMode::Clamp;

private:
    float EvaluateInside(float time) const;
};

} // namespace db
