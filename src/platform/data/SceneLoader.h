#pragma once
// Loads a scene file, {"objects": [object, ...]}, into a scene: every object is built and
// every reference bound before the first creation callback runs.
#include <string>

namespace db {

class Scene;

void LoadScene(Scene& scene, const std::string& file);

} // namespace db
