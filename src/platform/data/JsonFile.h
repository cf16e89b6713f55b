#pragma once
// Reading JSON data files. Comments are allowed, as hand-edited data needs them; a file
// that cannot be read or parsed is a DataError naming the file, line and column.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace db {

using Json = nlohmann::json;

Json ReadJsonFile(const std::string& path);
Json ParseJson(std::string_view text, const std::string& fileForErrors);
// The text of a whole file; DataError when it cannot be read.
std::string ReadTextFile(const std::string& path);
// Escapes a key for use inside a JSON pointer.
std::string PointerToken(std::string_view key);

} // namespace db
