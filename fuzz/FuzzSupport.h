#pragma once
// What every fuzz target shares: the game's types registered once, logging swallowed, and
// a scratch folder for targets whose input is a file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

void RegisterEverythingOnce();
std::string_view AsText(const uint8_t* data, size_t size);
// Writes the bytes to <scratch>/<name> and returns the folder.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);

} // namespace fuzz
