#pragma once
// Where the game's data lives. The app sets the root at start-up (from --assets, next to
// the executable, or the install prefix); loaders build their paths from it.
#include <string>

namespace db::AssetPaths {

void SetRoot(std::string root);
const std::string& Root();
// Root joined with a relative path such as "templates/Frog.json".
std::string Resolve(const std::string& relative);

} // namespace db::AssetPaths
