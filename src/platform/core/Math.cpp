/*
 * Angle, stepping and rotation helpers that take and return degrees, converting to radians only
 * around the trigonometric calls. The Euler readers undo FromEuler by picking its terms out of the
 * rotation matrix, so its multiplication order and their matrix indices must change together.
 */
#include "platform/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace db {

float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    // From 350 to 10 the remainder is -340, which becomes 20; exactly 180 or -180 keeps its sign.
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDelta) {
    glm::vec2 d = target - current;
    float len = glm::length(d);
    // The zero test matters when maxDelta is negative: it avoids dividing by a zero length.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

float SignedAngle(const glm::vec2& a, const glm::vec2& b) {
    float unsignedAngle = Angle(a, b);
    float cross = a.x * b.y - a.y * b.x;
    return cross >= 0.0f ? unsignedAngle : -unsignedAngle;
}

float Angle(const glm::vec2& a, const glm::vec2& b) {
    float denom = glm::length(a) * glm::length(b);
    if (denom < 1e-12f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would give NaN.
    return std::acos(Clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

glm::quat FromEuler(const glm::vec3& degrees) {
    glm::quat qx = glm::angleAxis(degrees.x * kDeg2Rad, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(degrees.y * kDeg2Rad, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(degrees.z * kDeg2Rad, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

namespace {
float WrapDegrees(float radians) {
    float d = std::fmod(radians * kRad2Deg, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}
} // namespace

glm::vec3 ToEuler(const glm::quat& q) {
    // Inverse of FromEuler (y * x * z), returned in 0..360 like authoring tools show it.
    glm::mat3 m = glm::mat3_cast(q);
    float sx = Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90, y and z turn about the same axis, so y takes the whole turn: (90,
        // 50, 20) reads back as (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(x), WrapDegrees(y), WrapDegrees(z)};
}

float ToEulerZ(const glm::quat& q) {
    // ToEuler's z alone, by the same steps.
    glm::mat3 m = glm::mat3_cast(q);
    float sx = Clamp(-m[2][1], -1.0f, 1.0f);
    // The threshold must match ToEuler's, or the two would disagree near the poles.
    return WrapDegrees(std::fabs(sx) < 0.9999f ? std::atan2(m[0][1], m[1][1]) : 0.0f);
}

glm::quat LookRotation2D(const glm::vec2& direction) {
    if (glm::length(direction) < 1e-6f) return glm::quat(1, 0, 0, 0);
    return RotationZ(std::atan2(direction.y, direction.x) * kRad2Deg);
}

} // namespace db
