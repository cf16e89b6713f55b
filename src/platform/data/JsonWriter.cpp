/*
 * Builds a JSON tree from the visitor calls of an object's fields, through a stack of pointers to
 * the open containers. Put adds to the top one: under the field's name in an object, at the end in
 * an array. Each Begin must be matched by its End, or later fields land in the wrong container.
 */
#include "platform/data/JsonWriter.h"

#include <cmath>

namespace db {

JsonWriter::JsonWriter(Json& object, const GameObject* treeRoot) : root(treeRoot) {
    // An existing object keeps its other keys; anything else is replaced by an empty object.
    if (!object.is_object()) object = Json::object();
    stack.push_back(&object);
}

void JsonWriter::Put(const char* name, Json value) {
    Json& top = *stack.back();
    if (top.is_array())
        top.push_back(std::move(value));
    else
        top[name] = std::move(value);
}

void JsonWriter::Value(const char* name, float& v) {
    // JSON has no words for these; the reader takes the same strings back.
    if (std::isnan(v))
        Put(name, "NaN");
    else if (std::isinf(v))
        Put(name, v > 0 ? "Infinity" : "-Infinity");
    else
        Put(name, v);
}

void JsonWriter::Value(const char* name, Curve& v) {
    Json keys = Json::array();
    // The order of the four numbers is the one ReadCurve expects.
    for (const CurveKey& k : v.keys) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    auto wrap = [](WrapMode m) {
        return m == WrapMode::Loop ? "loop" : m == WrapMode::PingPong ? "pingPong" : "clamp";
    };
    // Each inner pair starts with a string, so the library makes an object of the list, not an
    // array.
    Put(name, Json{{"keys", keys}, {"preWrap", wrap(v.preWrap)}, {"postWrap", wrap(v.postWrap)}});
}

void JsonWriter::Enum(const char* name, int& v, std::span<const EnumEntry> entries) {
    for (const EnumEntry& e : entries)
        if (e.value == v) {
            Put(name, e.name);
            return;
        }
    Put(name, v);
}

std::string JsonWriter::PathFor(const GameObject& target, const GameObject* treeRoot) {
    if (treeRoot && target.GetTransform().IsChildOf(treeRoot->GetTransform())) {
        std::string path;
        // Climbs from the target, putting each name in front: for C in B in the root A, "/C" grows
        // to "/B/C" and then "A/B/C".
        for (const GameObject* o = &target; o != treeRoot; o = o->Parent()) {
            path.insert(0, o->Name());
            path.insert(0, 1, '/');
        }
        return path.insert(0, treeRoot->Name());
    }
    std::string path = target.Path();
    path.insert(path.begin(), '/');
    return path;
}

void JsonWriter::Reference(const char* name, RefField ref) {
    GameObject* target = ref.object(ref.ref);
    Put(name, target ? Json(PathFor(*target, root)) : Json(nullptr));
}

void JsonWriter::Asset(const char* name, AssetRefBase& ref) {
    Put(name, ref.Name().empty() ? Json(nullptr) : Json(ref.Name()));
}

bool JsonWriter::BeginRecord(const char* name) {
    Json& top = *stack.back();
    Json* child = top.is_array() ? &top.emplace_back(Json::object()) : &(top[name] = Json::object());
    // The pointer stays valid because the parent takes no new element, which could move its array,
    // until this child is popped.
    stack.push_back(child);
    return true;
}

void JsonWriter::EndRecord() { stack.pop_back(); }

// The size is not needed, as the array grows with each element put.
bool JsonWriter::BeginList(const char* name, std::size_t&) {
    Json& top = *stack.back();
    Json* child = top.is_array() ? &top.emplace_back(Json::array()) : &(top[name] = Json::array());
    stack.push_back(child);
    return true;
}

void JsonWriter::EndList() { stack.pop_back(); }

} // namespace db
