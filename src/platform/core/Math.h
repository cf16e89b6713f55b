#pragma once
// The numeric conventions every gameplay routine relies on: blends clamp their fraction,
// a zero vector normalises to zero, the sign of zero is +1 and rounding sends halves to the
// even neighbour. Keep gameplay maths in these helpers so that the rules hold everywhere.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace db {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// Bit for bit: a value kept to skip work counts as unchanged only where every result from
// it would be too (0 and -0 compare equal, but are not the same input).
// (By memcpy: the browser build's standard library has no std::bit_cast.)
inline bool SameBits(float a, float b) {
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
inline bool SameBits(const glm::vec2& a, const glm::vec2& b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }
inline bool SameBits(const glm::vec3& a, const glm::vec3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) {
    return a + (b - a) * Clamp01(t);
}
// Fraction of v between a and b, clamped; 0 when the range is empty.
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// Shortest-way angle blend in degrees.
float LerpAngle(float a, float b, float t);
float DeltaAngle(float from, float to);
float MoveTowards(float current, float target, float maxDelta);
glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDelta);

inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline float RoundHalfEven(float v) { return v - std::remainder(v, 1.0f); }
// Out-of-range values saturate and NaN gives 0, rather than the undefined conversion.
inline int RoundToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v < -2147483648.0f) return INT32_MIN;
    return static_cast<int>(RoundHalfEven(v));
}

inline glm::vec2 Normalized(const glm::vec2& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec2(0.0f);
}
inline glm::vec3 Normalized(const glm::vec3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}
inline glm::vec2 ClampMagnitude(const glm::vec2& v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0.0f ? v * (maxLength / len) : v;
}
// Signed angle in degrees from a to b, counter-clockwise positive.
float SignedAngle(const glm::vec2& a, const glm::vec2& b);
// Unsigned angle in degrees between two directions; 0 when either is zero.
float Angle(const glm::vec2& a, const glm::vec2& b);

// Rotation about z by the given degrees (inline: swaying decorations ask for dozens a frame).
inline glm::quat RotationZ(float degrees) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::vec3(0.0f, 0.0f, 1.0f));
}
// Euler angles in degrees (applied z, then x, then y, as authoring tools do) and back.
glm::quat FromEuler(const glm::vec3& degrees);
glm::vec3 ToEuler(const glm::quat& q);
// ToEuler(q).z, the same value, without the other two angles (the 2D turn is asked for often).
float ToEulerZ(const glm::quat& q);
// Rotation that turns +x into the given direction about z (identity for a zero direction).
glm::quat LookRotation2D(const glm::vec2& direction);

} // namespace db
