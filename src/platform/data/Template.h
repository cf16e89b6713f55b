#pragma once
// Templates: object trees described in assets/templates/<name>.json, read once and then
// instantiated as often as wanted. Instantiating makes a deep copy with every component and
// field value; references inside the template point into the copy. Objects of the scene
// can be copied the same way.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "platform/data/JsonFile.h"

namespace db {

class GameObject;
class Scene;

class Template {
public:
    static constexpr const char* kAssetKind = "template";
    Template(std::string name, std::string file, Json root)
        : name(std::move(name)), file(std::move(file)), root(std::move(root)) {}
    const std::string& Name() const { return name; }
    const std::string& File() const { return file; }
    const Json& Root() const { return root; }

private:
    std::string name;
    std::string file;
    Json root;
};

namespace Templates {
// Makes templates resolvable by name from data files (kind "template").
void RegisterAssetKind();
// The template of that name, read on first use; nullptr when there is no such file.
// A file that is not valid JSON is a DataError.
const Template* Find(const std::string& name);
// Adds a template from memory (tests, tools).
const Template& Add(const std::string& name, Json root);
void Clear();
} // namespace Templates

// A new instance under `parent` (or at the root of the scene).
GameObject& Instantiate(Scene& scene, const Template& t, GameObject* parent = nullptr);
GameObject& Instantiate(const Template& t, const glm::vec3& position, GameObject* parent = nullptr);
// A deep copy of an object of the scene, placed beside it or under `parent`.
GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
// The object tree as JSON, in the form templates use.
Json SerializeObject(const GameObject& object);

} // namespace db
