/*
 * Keeps one process-wide library of parsed template JSON and turns templates, or live objects of a
 * scene, into new object trees. The Instantiate overloads share one path: an ObjectBuilder builds
 * the tree, the root is placed if need be, and Commit then binds references and runs the creation
 * callbacks. Copying a scene object goes through the same path by first writing it out as JSON.
 */
#include "platform/data/Template.h"

#include <filesystem>
#include <map>

#include "platform/core/Asset.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/JsonWriter.h"
#include "platform/data/ObjectBuilder.h"

namespace db {

namespace {
std::map<std::string, std::unique_ptr<Template>, std::less<>>& Library() {
    static std::map<std::string, std::unique_ptr<Template>, std::less<>> library;
    return library;
}
} // namespace

void Templates::RegisterAssetKind() {
    Assets::RegisterKind(Template::kAssetKind, [](std::string_view name) -> void* {
        return const_cast<Template*>(Find(std::string(name)));
    });
}

// Only successful lookups are kept, so a name without a file is looked for on disk again at each
// call, and a file added later is still found.
const Template* Templates::Find(const std::string& name) {
    auto& lib = Library();
    auto it = lib.find(name);
    if (it != lib.end()) return it->second.get();
    // Names are plain file names; anything that could leave the folder is no template.
    if (!AssetPaths::IsPlainName(name))
        return nullptr;
    std::string file = AssetPaths::Resolve("templates/" + name + ".json");
    if (!std::filesystem::exists(file)) return nullptr;
    Json root = ReadJsonFile(file);
    // An unnamed template's instances go by the template's name, which paths inside it use.
    if (root.is_object() && !root.contains("name")) root["name"] = name;
    // The map holds the template by pointer, so the address returned here stays good while other
    // templates are added.
    return lib.emplace(name, std::make_unique<Template>(name, file, std::move(root))).first->second.get();
}

const Template& Templates::Add(const std::string& name, Json root) {
    if (root.is_object() && !root.contains("name")) root["name"] = name;
    // Adding a name again destroys the earlier template, and pointers to it that Find or Add gave
    // out dangle.
    auto& slot = Library()[name];
    slot = std::make_unique<Template>(name, "template " + name, std::move(root));
    return *slot;
}

void Templates::Clear() { Library().clear(); }

GameObject& Instantiate(Scene& scene, const Template& t, GameObject* parent) {
    ObjectBuilder builder(scene);
    GameObject& root = builder.Build(t.Root(), t.File(), "", parent);
    builder.Commit();
    return root;
}

GameObject& Instantiate(const Template& t, const glm::vec3& position, GameObject* parent) {
    Scene& scene = parent ? parent->GetScene() : *Scene::Current();
    ObjectBuilder builder(scene);
    GameObject& root = builder.Build(t.Root(), t.File(), "", parent);
    // Set before Commit, so creation callbacks already see the final position; it replaces any
    // position the template's own data gives the root.
    root.GetTransform().SetPosition(position);
    builder.Commit();
    return root;
}

Json SerializeObject(const GameObject& object) {
    const GameObject* treeRoot = &object;
    // The lambda takes itself as a parameter because it cannot name itself while recursing;
    // treeRoot stays the top of the whole copy at every depth.
    auto write = [treeRoot](auto& self, const GameObject& o) -> Json {
        Json j = Json::object();
        j["name"] = o.Name();
        if (!o.Tag().empty()) j["tag"] = o.Tag();
        if (!o.ActiveSelf()) j["active"] = false;
        const Transform& t = o.GetTransform();
        glm::vec3 p = t.LocalPosition(), e = t.LocalEulerAngles(), s = t.LocalScale();
        j["position"] = {p.x, p.y, p.z};
        j["rotation"] = {e.x, e.y, e.z};
        j["scale"] = {s.x, s.y, s.z};
        Json comps = Json::array();
        for (const auto& c : o.Components()) {
            if (c->TypeName().empty()) continue; // engine-internal helpers are not data
            Json cj = {{"type", std::string(c->TypeName())}};
            if (!c->Enabled()) cj["enabled"] = false;
            JsonWriter writer(cj, treeRoot);
            c->Fields(writer);
            comps.push_back(std::move(cj));
        }
        if (!comps.empty()) j["components"] = std::move(comps);
        Json children = Json::array();
        // A destroyed child can still hang on its parent, and writing it would bring it back in
        // the copy.
        for (Transform* child : t.Children())
            if (!child->Owner().IsDestroyed()) children.push_back(self(self, child->Owner()));
        if (!children.empty()) j["children"] = std::move(children);
        return j;
    };
    return write(write, object);
}

GameObject& Instantiate(const GameObject& original, GameObject* parent) {
    Scene& scene = original.GetScene();
    // The JSON is complete before the builder adds anything, so copying an object under itself
    // does not make the copy contain itself.
    Json copy = SerializeObject(original);
    ObjectBuilder builder(scene);
    GameObject* where = parent ? parent : original.Parent();
    GameObject& root = builder.Build(copy, "copy of " + original.Path(), "", where);
    // With a parent given, the local values from the JSON stand: a local position of (1, 0, 0)
    // stays (1, 0, 0) under the new parent.
    if (!parent) {
        // A copy beside the original keeps its world placement.
        root.GetTransform().SetPosition(original.GetTransform().Position());
        root.GetTransform().SetRotation(original.GetTransform().Rotation());
    }
    builder.Commit();
    return root;
}

} // namespace db
