/*
 * Pairs each language's name with its enum value; a language added to the enum needs an entry here
 * too.
 */
#include "localization/Language.h"

namespace {
constexpr db::EnumEntry kLanguages[] = {
    {"English", 0}, {"French", 1}, {"Italian", 2}, {"German", 3},   {"Spanish", 4},
    {"Swedish", 5}, {"Japanese", 6}, {"Chinese", 7}, {"Russian", 8}, {"Portuguese", 9},
};
} // namespace

std::span<const db::EnumEntry> db::EnumTraits<deepbreath::Language>::Entries() { return kLanguages; }
