#pragma once
// Loads reflected fields from a JSON object. Absent fields keep their defaults; a field of
// the wrong type, an unknown enum name, an unknown asset or a key that names no field is a
// DataError with the file and the JSON pointer. References are collected, not bound: the
// builder binds them once every object of the file exists.
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/data/JsonFile.h"

namespace db {

struct PendingReference {
    RefField field;
    std::string path;
    std::string pointer;
    std::string file;               // filled in by the builder
    GameObject* context = nullptr;  // the template instance that relative paths start from
    std::string contextName;        // its name as the template knows it (instances get renamed)
};

class JsonReader final : public FieldVisitor {
public:
    // `ignoredKeys` are keys of the top object that the caller handles itself.
    JsonReader(const Json& object, std::string file, std::string pointer,
               std::vector<PendingReference>& references, std::vector<std::string> ignoredKeys = {});
    // Reports keys that no field claimed. Call after the fields were visited.
    void Finish();

    void Value(const char* name, bool& v) override;
    void Value(const char* name, int& v) override;
    void Value(const char* name, float& v) override;
    void Value(const char* name, std::string& v) override;
    void Value(const char* name, glm::vec2& v) override;
    void Value(const char* name, glm::vec3& v) override;
    void Value(const char* name, glm::vec4& v) override;
    void Value(const char* name, Color& v) override;
    void Value(const char* name, Curve& v) override;
    void Enum(const char* name, int& v, std::span<const EnumEntry> entries) override;
    void Reference(const char* name, RefField ref) override;
    void Asset(const char* name, AssetRefBase& ref) override;
    bool BeginRecord(const char* name) override;
    void EndRecord() override;
    bool BeginList(const char* name, std::size_t& size) override;
    void EndList() override;

    // Shared parsers, also used for an object's own transform keys.
    static glm::vec4 ReadVector(const Json& node, int minSize, int maxSize, const std::string& file,
                                const std::string& pointer);
    static Color ReadColor(const Json& node, const std::string& file, const std::string& pointer);
    static Curve ReadCurve(const Json& node, const std::string& file, const std::string& pointer);

private:
    struct Frame {
        const Json* node;
        std::string pointer;
        bool list = false;
        std::size_t next = 0;
        std::vector<std::string> seen;
    };
    // The child for a field (or the next list element), or nullptr when absent.
    const Json* Child(const char* name, std::string& pointer);
    [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const;
    void CheckUnknownKeys(const Frame& frame) const;

    std::string file;
    std::vector<Frame> frames;
    std::vector<PendingReference>& references;
    std::vector<std::string> ignored;
};

} // namespace db
