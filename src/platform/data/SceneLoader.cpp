#include "platform/data/SceneLoader.h"

#include <fmt/format.h>

#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"
#include "platform/data/ObjectBuilder.h"

namespace db {

void LoadScene(Scene& scene, const std::string& file) {
    Json root = ReadJsonFile(file);
    if (!root.is_object()) throw DataError(file, "", "expected a scene {\"objects\": [...]}");
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "objects")
            throw DataError(file, "/" + PointerToken(it.key()), fmt::format("unknown scene key \"{}\"", it.key()));
    if (!root.contains("objects") || !root["objects"].is_array())
        throw DataError(file, "/objects", "expected an array of objects");
    ObjectBuilder builder(scene);
    const Json& objects = root["objects"];
    for (size_t i = 0; i < objects.size(); ++i) builder.Build(objects[i], file, fmt::format("/objects/{}", i));
    builder.Commit();
}

} // namespace db
