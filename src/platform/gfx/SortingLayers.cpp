/*
 * Turns layer names into draw positions through one shared list, which the first lookup fills from
 * the JSON file unless Set has already supplied one.
 */
#include "platform/gfx/SortingLayers.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"

namespace db {

namespace {
struct Layers {
    std::vector<std::string> names{"Default"};
    bool loaded = false;
};

Layers& State() {
    static Layers layers;
    return layers;
}

// assets/render/SortingLayers.json: {"layers": ["Background", "Default", ...]}, back to front.
void Load(Layers& l) {
    // Marked before reading, so a missing file leaves just "Default" and is not looked for again,
    // and after a DataError later lookups use the old list.
    l.loaded = true;
    std::string file = AssetPaths::Resolve("render/SortingLayers.json");
    if (AssetPaths::Root().empty() || !std::filesystem::exists(file)) return;
    Json root = ReadJsonFile(file);
    if (!root.is_object() || !root.contains("layers") || !root["layers"].is_array())
        throw DataError(file, "/layers", "an array of layer names, back to front");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < root["layers"].size(); ++i) {
        const Json& n = root["layers"][i];
        if (!n.is_string()) throw DataError(file, "/layers/" + std::to_string(i), "a layer name");
        names.push_back(n.get<std::string>());
    }
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        throw DataError(file, "/layers", "a list that includes \"Default\"");
    // Replaced only once every check has passed, so a throw above leaves the earlier names whole.
    l.names = std::move(names);
}

Layers& Loaded() {
    Layers& l = State();
    if (!l.loaded) Load(l);
    return l;
}
} // namespace

int SortingLayers::IndexOf(std::string_view layer) {
    const auto& names = Loaded().names;
    // With Background, Default, Front, an unlisted name gives 1; a list passed to Set without
    // "Default" gives 0.
    int fallback = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == layer) return int(i);
        if (names[i] == "Default") fallback = int(i);
    }
    return fallback;
}

// The reference is to the shared list itself, so a later Set changes what its holder sees.
const std::vector<std::string>& SortingLayers::Names() { return Loaded().names; }

void SortingLayers::Set(std::vector<std::string> names) {
    Layers& l = State();
    l.names = std::move(names);
    l.loaded = true;
}

} // namespace db
