#pragma once
// What one entry of a wave list brings into play. The values are stored in scene data as
// 32-bit integers (or by name), so they never change; the boss's waves use the same list.
#include <cstdint>
#include <span>

#include "platform/core/Fields.h"

namespace deepbreath {

enum class EnemyType : int32_t {
    Frog = 0,
    Moose = 1,
    PoisonMoose = 2,
    Jelly = 3,
    PoisonJelly = 4,
    Flash = 5,
    LowMoose = 6,
    LowPoisonMoose = 7,
    FastMoose = 8,
    FastPMoose = 9,
};

} // namespace deepbreath

template <> struct db::EnumTraits<deepbreath::EnemyType> {
    static std::span<const db::EnumEntry> Entries();
};
