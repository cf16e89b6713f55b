#pragma once
// Linear RGBA colour with components in 0..1 (values above 1 are allowed for glows).
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace db {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // "#rrggbb" or "#rrggbbaa"; nothing for anything else.
    static std::optional<Color> FromHex(std::string_view hex);
    std::string ToHex() const;

    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    friend Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend bool operator==(const Color& x, const Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};

// Component-wise blend; the fraction is clamped to 0..1.
Color Lerp(const Color& a, const Color& b, float t);

} // namespace db
