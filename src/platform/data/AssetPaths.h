#pragma once
// Where the game's data lives. The app sets the root at start-up (from --assets, next to
// the executable, or the install prefix); loaders build their paths from it.
#include <string>
#include <string_view>

namespace db::AssetPaths {

void SetRoot(std::string root);
const std::string& Root();
// Root joined with a relative path such as "templates/Frog.json".
std::string Resolve(const std::string& relative);
// A name that data may use for an asset file: not empty, and nothing that could leave its
// folder (no '/', '\' or "..").
bool IsPlainName(std::string_view name);

} // namespace db::AssetPaths
