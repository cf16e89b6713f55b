#pragma once
// The game's one seeded random source (PCG32). The same seed gives the same sequence on
// every compiler and platform, which the headless determinism relies on.
#include <cstdint>

#include <glm/vec2.hpp>

namespace db {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t NextUInt();
    // Uniform in [0, 1].
    float Value();
    // Uniform in [a, b]; either bound may come out.
    float Range(float a, float b);
    // Uniform in [a, b); a when the range is empty.
    int Range(int a, int b);
    glm::vec2 InsideUnitCircle();
    bool Chance(float probability) { return Value() < probability; }

    // The source that game code shares; the app seeds it from --seed.
    static Random& Shared();

private:
    uint64_t state = 0;
    uint64_t increment = 0;
};

} // namespace db
