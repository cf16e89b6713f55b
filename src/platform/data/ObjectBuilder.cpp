/*
 * Turns JSON descriptions into game objects in two phases. Build may be called several times; it
 * creates the objects, sets their fields through JsonReader and queues their references. Commit
 * then resolves and binds the queued references, when objects from every Build call exist, and
 * ends the build of each root. An object made from a template gets the template's description
 * first and its own on top, as an override. Until Commit succeeds the trees are provisional, and
 * the destructor cancels them.
 */
#include "platform/data/ObjectBuilder.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/data/DataError.h"
#include "platform/data/Template.h"

namespace db {

namespace {
// Apply rejects any key not listed here, so a new key needs an entry as well as its handling
// there.
const char* const kObjectKeys[] = {"name",  "tag",      "active",     "position", "rotation",
                                   "scale", "template", "components", "children"};

// Far deeper than any authored tree; it stops a template that contains itself.
constexpr int kMaxDepth = 100;

std::string Sub(const std::string& pointer, std::string_view key) {
    return pointer + "/" + PointerToken(key);
}
} // namespace

ObjectBuilder::ObjectBuilder(Scene& s) : scene(s) {}

ObjectBuilder::~ObjectBuilder() {
    // Still false when Commit was not called or threw while binding, so a failed load leaves none
    // of its roots behind.
    if (committed) return;
    for (GameObject* root : roots) scene.CancelBuild(root);
}

GameObject& ObjectBuilder::Build(const Json& object, const std::string& file,
                                 const std::string& pointer, GameObject* parent) {
    scene.BeginBuild();
    GameObject* root = nullptr;
    // Both are reset for each call: a throw skips the decrement at the end of BuildTree, and the
    // root must be this call's own.
    buildingRoot = nullptr;
    depth = 0;
    try {
        root = &BuildTree(object, file, pointer, parent, nullptr);
    } catch (...) {
        // What was made of the bad tree goes away without a single callback.
        scene.CancelBuild(buildingRoot);
        // `root` is assigned only when the whole tree succeeds, so BuildTree records the first
        // object in `buildingRoot` for this cancel. It is null when the fault came before any
        // object was made.
        throw;
    }
    roots.push_back(root);
    return *root;
}

GameObject& ObjectBuilder::BuildTree(const Json& j, const std::string& file,
                                     const std::string& pointer, GameObject* parent,
                                     GameObject* context) {
    if (!j.is_object()) throw DataError(file, pointer, "expected an object description");
    // Counts the levels open at once, not the objects: siblings reuse a level through the
    // decrement below. Level 100 is accepted and level 101 throws.
    if (++depth > kMaxDepth)
        throw DataError(file, pointer,
                        fmt::format("objects nested deeper than {} levels (a template that contains itself?)",
                                    kMaxDepth));
    GameObject* made;
    auto templ = j.find("template");
    if (templ != j.end()) {
        if (!templ->is_string())
            throw DataError(file, Sub(pointer, "template"), "expected the name of a template");
        const Template* t = Templates::Find(templ->get<std::string>());
        if (!t)
            throw DataError(file, Sub(pointer, "template"),
                            fmt::format("unknown template \"{}\"", templ->get<std::string>()));
        const Json& root = t->Root();
        if (!root.is_object()) throw DataError(t->File(), "", "expected an object description");
        auto name = root.find("name");
        made = &scene.CreateObject(name != root.end() && name->is_string() ? name->get<std::string>() : t->Name(),
                                   parent);
        // Only the first object made in a Build call is recorded; nested calls find it set and
        // leave it.
        if (!buildingRoot) buildingRoot = made;
        // The template pass has the new object itself as context, so paths inside the template
        // start from this instance, and its errors name the template's file. The second pass uses
        // the outer context, since its paths were written outside the template. In the reverse
        // order the template would overwrite the instance's own values.
        Apply(*made, root, t->File(), "", made, false);
        Apply(*made, j, file, pointer, context, true);
    } else {
        made = &scene.CreateObject("", parent);
        if (!buildingRoot) buildingRoot = made;
        Apply(*made, j, file, pointer, context, false);
    }
    --depth;
    return *made;
}

void ObjectBuilder::Apply(GameObject& o, const Json& j, const std::string& file,
                          const std::string& pointer, GameObject* context, bool isOverride) {
    if (!j.is_object()) throw DataError(file, pointer, "expected an object description");
    // All keys are checked before the object is changed.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), it.key()) == std::end(kObjectKeys))
            throw DataError(file, Sub(pointer, it.key()),
                            fmt::format("unknown object key \"{}\"", it.key()));
    auto str = [&](const char* key) {
        const Json& v = j[key];
        if (!v.is_string()) throw DataError(file, Sub(pointer, key), "expected a string");
        return v.get<std::string>();
    };
    if (j.contains("name")) o.SetName(str("name"));
    if (j.contains("tag")) o.SetTag(str("tag"));
    if (j.contains("active")) {
        if (!j["active"].is_boolean())
            throw DataError(file, Sub(pointer, "active"), "expected true or false");
        o.SetActive(j["active"].get<bool>());
    }
    Transform& t = o.GetTransform();
    if (j.contains("position")) {
        // With two numbers z becomes 0, in an override as well: [3, 4] does not keep the
        // template's z.
        glm::vec4 p = JsonReader::ReadVector(j["position"], 2, 3, file, Sub(pointer, "position"));
        t.SetLocalPosition(glm::vec3(p));
    }
    if (j.contains("rotation")) {
        const Json& r = j["rotation"];
        // A single number is a turn about z; an array must hold all three angles, in degrees.
        if (r.is_number())
            t.SetLocalRotation(RotationZ(r.get<float>()));
        else
            t.SetLocalEulerAngles(glm::vec3(JsonReader::ReadVector(r, 3, 3, file, Sub(pointer, "rotation"))));
    }
    if (j.contains("scale")) {
        const Json& s = j["scale"];
        if (s.is_number()) {
            t.SetLocalScale(glm::vec3(s.get<float>()));
        } else {
            glm::vec4 v = JsonReader::ReadVector(s, 2, 3, file, Sub(pointer, "scale"));
            // ReadVector leaves a missing z at 0, which would flatten the object, so [2, 3]
            // becomes (2, 3, 1).
            t.SetLocalScale({v.x, v.y, s.size() == 3 ? v.z : 1.0f});
        }
    }
    if (j.contains("components")) {
        const Json& list = j["components"];
        std::string lp = Sub(pointer, "components");
        if (!list.is_array()) throw DataError(file, lp, "expected an array of components");
        // Lives for one pass over the list, so that each entry is matched with a different
        // component.
        std::vector<const Component*> overridden;
        for (size_t i = 0; i < list.size(); ++i)
            ApplyComponent(o, list[i], file, fmt::format("{}/{}", lp, i), context, isOverride, overridden);
    }
    if (j.contains("children")) {
        const Json& list = j["children"];
        std::string lp = Sub(pointer, "children");
        if (!list.is_array()) throw DataError(file, lp, "expected an array of objects");
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& child = list[i];
            std::string cp = fmt::format("{}/{}", lp, i);
            // An override entry edits a child in place when it has that child's name and no
            // "template" key. Any other entry, or a name that finds no child, adds a new object.
            GameObject* existing = nullptr;
            if (isOverride && child.is_object() && child.contains("name") && child["name"].is_string() &&
                !child.contains("template"))
                existing = o.FindChild(child["name"].get<std::string>());
            if (existing)
                Apply(*existing, child, file, cp, context, true);
            else
                BuildTree(child, file, cp, &o, context);
        }
    }
}

void ObjectBuilder::ApplyComponent(GameObject& o, const Json& j, const std::string& file,
                                   const std::string& pointer, GameObject* context,
                                   bool isOverride, std::vector<const Component*>& overridden) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        throw DataError(file, pointer, "expected a component {\"type\": \"Name\", ...}");
    std::string type = j["type"].get<std::string>();
    Component* target = nullptr;
    // With two components of one type on the object, the first override entry of that type changes
    // the first, the second entry the second, and a third entry adds a new component.
    if (isOverride)
        for (const auto& c : o.Components())
            if (c->TypeName() == type &&
                std::find(overridden.begin(), overridden.end(), c.get()) == overridden.end()) {
                target = c.get();
                break;
            }
    if (!target) {
        std::unique_ptr<Component> made = ComponentRegistry::Create(type);
        if (!made)
            throw DataError(file, Sub(pointer, "type"), fmt::format("unknown component type \"{}\"", type));
        target = &o.AddComponent(std::move(made));
    }
    // Newly added components are noted too, so a later entry of the same type does not change this
    // one.
    overridden.push_back(target);
    if (j.contains("enabled")) {
        if (!j["enabled"].is_boolean())
            throw DataError(file, Sub(pointer, "enabled"), "expected true or false");
        target->SetEnabled(j["enabled"].get<bool>());
    }
    // `references` is shared by all components, so the size before reading marks where this
    // component's own entries begin. An index is used because the vector may reallocate as the
    // reader adds to it.
    size_t firstRef = references.size();
    JsonReader reader(j, file, pointer, references, {"type", "enabled"});
    target->Fields(reader);
    reader.Finish();
    for (size_t i = firstRef; i < references.size(); ++i) {
        references[i].context = context;
        // The name is copied now, while the template pass is running, because the override pass
        // may rename the instance afterwards and the template's paths still use the old name.
        if (context) references[i].contextName = context->Name();
    }
}

GameObject* ObjectBuilder::ResolvePath(const PendingReference& r) const {
    std::string_view path = r.path;
    // A leading '/' means a path from the scene's top, so neither the context nor the new roots
    // are tried.
    if (!path.empty() && path[0] == '/') return scene.Find(path);
    size_t slash = path.find('/');
    // Without a slash the whole path is the first name and the rest is empty, so `descend` returns
    // the base itself.
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto descend = [&](GameObject* base) -> GameObject* {
        return rest.empty() ? base : base->FindChild(rest);
    };
    // In an instance of "Frog" renamed "Frog2", the template's path "Frog/Eye" still matches here
    // and finds "Eye" below that instance. A matching first name settles the result: if the rest
    // is not found, nothing else is searched.
    if (r.context && r.contextName == first) return descend(r.context);
    // Roots may share a name, so the search moves on when one of them lacks the rest of the path.
    // They are tried in the order they were built.
    for (GameObject* root : roots)
        if (root->Name() == first)
            if (GameObject* found = descend(root)) return found;
    return scene.Find(path);
}

void ObjectBuilder::Commit() {
    // All references are bound before any build ends, so no root is finished while a later
    // reference could still fail.
    for (const PendingReference& r : references) {
        GameObject* target = ResolvePath(r);
        if (!target) throw DataError(r.file, r.pointer, fmt::format("no object at \"{}\"", r.path));
        if (!r.field.bind(r.field.ref, target))
            throw DataError(r.file, r.pointer,
                            fmt::format("the object at \"{}\" lacks the component this field needs", r.path));
    }
    // Set before the calls to EndBuild, so from here on the destructor leaves every root alone,
    // even if one of those calls throws.
    committed = true;
    for (GameObject* root : roots) scene.EndBuild(*root);
}

} // namespace db
