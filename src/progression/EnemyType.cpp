/*
 * Maps each EnemyType name to its stored integer, so that scene data can use names; the static
 * array keeps the returned span valid.
 */
#include "progression/EnemyType.h"

#include <array>

std::span<const db::EnumEntry> db::EnumTraits<deepbreath::EnemyType>::Entries() {
    static constexpr std::array<db::EnumEntry, 10> entries{{
        {"Frog", 0},
        {"Moose", 1},
        {"PoisonMoose", 2},
        {"Jelly", 3},
        {"PoisonJelly", 4},
        {"Flash", 5},
        {"LowMoose", 6},
        {"LowPoisonMoose", 7},
        {"FastMoose", 8},
        {"FastPMoose", 9},
    }};
    return entries;
}
