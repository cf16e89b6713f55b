#pragma once
// The languages of the interface. The values are stored in the settings ("Language") and
// are also the column order of the text table: key, then English ... Portuguese.
#include <cstdint>
#include <span>

#include "platform/core/Fields.h"

namespace deepbreath {

enum class Language : std::int32_t {
    English = 0,
    French = 1,
    Italian = 2,
    German = 3,
    Spanish = 4,
    Swedish = 5,
    Japanese = 6,
    Chinese = 7,
    Russian = 8,
    Portuguese = 9,
};

inline constexpr int kLanguageCount = 10;

inline bool IsLanguage(int value) { return value >= 0 && value < kLanguageCount; }

} // namespace deepbreath

template <> struct db::EnumTraits<deepbreath::Language> {
    static std::span<const db::EnumEntry> Entries();
};
