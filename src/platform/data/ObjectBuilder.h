#pragma once
// Turns JSON object descriptions (scene files and templates) into game objects:
// {"name", "tag", "active", "position", "rotation", "scale", "template", "components":
// [{"type": ..., "enabled": ..., fields...}], "children": [...]}. An object with
// "template" is an instance of it; its own keys override the template's, component entries
// of a type the template has change that component, children with a template child's name
// change that child. References are bound after every object exists; creation callbacks
// run only when the builder commits.
#include <string>
#include <vector>

#include "platform/data/JsonReader.h"

namespace db {

class GameObject;
class Scene;

class ObjectBuilder {
public:
    ObjectBuilder(Scene& scene);
    ~ObjectBuilder(); // a builder that was not committed removes what it built
    ObjectBuilder(const ObjectBuilder&) = delete;
    ObjectBuilder& operator=(const ObjectBuilder&) = delete;

    GameObject& Build(const Json& object, const std::string& file, const std::string& pointer,
                      GameObject* parent = nullptr);
    // Binds references and runs the creation callbacks of everything built.
    void Commit();

private:
    void Apply(GameObject& o, const Json& j, const std::string& file, const std::string& pointer,
               GameObject* context, bool isOverride);
    void ApplyComponent(GameObject& o, const Json& j, const std::string& file,
                        const std::string& pointer, GameObject* context, bool isOverride,
                        std::vector<const Component*>& overridden);
    GameObject& BuildTree(const Json& j, const std::string& file, const std::string& pointer,
                          GameObject* parent, GameObject* context);
    GameObject* ResolvePath(const PendingReference& r) const;

    Scene& scene;
    std::vector<GameObject*> roots;
    GameObject* buildingRoot = nullptr; // the first object of the Build() under way
    int depth = 0;
    std::vector<PendingReference> references;
    bool committed = false;
};

} // namespace db
