#pragma once
// The named sorting layers, back to front, as listed in assets/render/SortingLayers.json.
// Renderers draw by layer, then by order in layer, then by a stable rule (grouped by
// material and texture, then the order in which they were made); never by z. An unknown name sorts as "Default".
#include <string>
#include <string_view>
#include <vector>

namespace db::SortingLayers {

// The position of the layer in the list; "Default" when the name is not listed.
int IndexOf(std::string_view layer);
const std::vector<std::string>& Names();
// Replaces the list (tests, or the data file read on first use).
void Set(std::vector<std::string> names);

} // namespace db::SortingLayers
