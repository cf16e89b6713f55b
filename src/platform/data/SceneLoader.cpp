#include "platform/data/SceneLoader.h"

#include <fmt/format.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"
#include "platform/data/ObjectBuilder.h"

namespace db {

namespace {
void LoadObjects(Scene& scene, const std::string& file) {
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

} // namespace

void LoadScene(Scene& scene, const std::string& file) {
    LoadObjects(scene, file);
#ifdef __GLIBC__
    // Loading frees many small blocks; glibc merges them on the first large allocation
    // after, which made the first frame ten times the cost of any other. Merge them now.
    malloc_trim(0);
#endif
}

} // namespace db
