#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace db {

void Random::Seed(uint64_t seed) {
    state = 0;
    increment = (seed << 1u) | 1u;
    NextUInt();
    state += 0x853c49e6748fea9bULL ^ seed;
    NextUInt();
}

uint32_t Random::NextUInt() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + increment;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
    // This form gives a and b exactly at the ends (a + (b - a) * 1 often misses b by an ulp);
    // the clamp keeps rounding in between from stepping outside.
    float t = Value();
    return std::clamp(a * (1.0f - t) + b * t, std::min(a, b), std::max(a, b));
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps the distribution even for spans that do not divide 2^32.
    uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    uint32_t r;
    do {
        r = NextUInt();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

glm::vec2 Random::InsideUnitCircle() {
    float angle = Range(0.0f, 6.2831853f);
    float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

} // namespace db
