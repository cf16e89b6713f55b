#pragma once
// Writes reflected fields into a JSON object, in the form JsonReader reads back. References
// inside the tree being written are written relative to its root; others as "/scene/path".
#include <vector>

#include "platform/core/Fields.h"
#include "platform/data/JsonFile.h"

namespace db {

class JsonWriter final : public FieldVisitor {
public:
    // `treeRoot` decides which references are written relative (may be nullptr).
    JsonWriter(Json& object, const GameObject* treeRoot);

    void Value(const char* name, bool& v) override { Put(name, v); }
    void Value(const char* name, int& v) override { Put(name, v); }
    void Value(const char* name, float& v) override;
    void Value(const char* name, std::string& v) override { Put(name, v); }
    void Value(const char* name, glm::vec2& v) override { Put(name, Json::array({v.x, v.y})); }
    void Value(const char* name, glm::vec3& v) override { Put(name, Json::array({v.x, v.y, v.z})); }
    void Value(const char* name, glm::vec4& v) override {
        Put(name, Json::array({v.x, v.y, v.z, v.w}));
    }
    void Value(const char* name, Color& v) override { Put(name, Json::array({v.r, v.g, v.b, v.a})); }
    void Value(const char* name, Curve& v) override;
    void Enum(const char* name, int& v, std::span<const EnumEntry> entries) override;
    void Reference(const char* name, RefField ref) override;
    void Asset(const char* name, AssetRefBase& ref) override;
    bool BeginRecord(const char* name) override;
    void EndRecord() override;
    bool BeginList(const char* name, std::size_t& size) override;
    void EndList() override;

    // The path under which JsonReader will find `target` again when `treeRoot` is rebuilt.
    static std::string PathFor(const GameObject& target, const GameObject* treeRoot);

private:
    void Put(const char* name, Json value);
    std::vector<Json*> stack;
    const GameObject* root;
};

} // namespace db
