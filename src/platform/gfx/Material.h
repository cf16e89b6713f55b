#pragma once
// A material: a shader and the values of its named properties (floats, colours, vectors
// and arrays of vectors) and keywords. Materials are assets of kind "material", defined in
// assets/materials/<name>.json; every renderer that names one shares it, so setting a
// property on a shared material changes all of them. Renderer::GetMaterial() gives a
// renderer its own copy instead. Property and keyword names are the shaders' uniform and
// #define names ("_Lights", "_GlobalBrightness", "MANYLIGHTS"...). Setting a property that
// exists already does not allocate, so per-frame updates are free of heap traffic.
// A material may draw with another ("drawsWith"): it takes that one's shader, keywords,
// blending and every value the shader reads as a uniform, and gives only the values the
// shader takes per vertex (its "//@vertex" list) and whether it adds its light (blend
// "additive", drawn as premultiplied colour with alpha 0). So sprites that look different
// in those values alone share the draw calls of the material they draw with.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Color.h"

namespace db {

enum class BlendMode { Alpha, Additive, Multiply, Opaque };

class Material {
public:
    static constexpr const char* kAssetKind = "material";

    enum class PropertyType { Float, Vector, VectorArray };
    struct Property {
        std::string name;
        PropertyType type = PropertyType::Float;
        glm::vec4 value{0.0f}; // Float uses x
        std::vector<glm::vec4> array;
    };

    Material(std::string name, std::string shader);
    // A copy with every property and keyword, named "<name> (Instance)".
    static Material InstanceOf(const Material& source);

    const std::string& Name() const { return name; }
    const std::string& ShaderName() const { return shader; }
    void SetShaderName(std::string s);

    void SetFloat(std::string_view property, float value);
    void SetColor(std::string_view property, const Color& value);
    void SetVector(std::string_view property, const glm::vec4& value);
    void SetVectorArray(std::string_view property, std::span<const glm::vec4> values);
    // A property's place in Properties(), made as Set* would make it when it is not set
    // yet. Places never move, so what sets the same properties every frame finds them once.
    size_t PropertyPlace(std::string_view property, PropertyType type);
    void SetFloatAt(size_t place, float value);
    void SetVectorAt(size_t place, const glm::vec4& value);
    void SetVectorArrayAt(size_t place, std::span<const glm::vec4> values);
    // 0, black or (0,0,0,0), empty when the property is not set.
    float GetFloat(std::string_view property) const;
    Color GetColor(std::string_view property) const;
    glm::vec4 GetVector(std::string_view property) const;
    std::span<const glm::vec4> GetVectorArray(std::string_view property) const;
    bool HasProperty(std::string_view property) const;
    const std::vector<Property>& Properties() const { return properties; }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // Sorted, so that equal sets compare equal.
    const std::vector<std::string>& Keywords() const { return keywords; }

    // The material this one draws with (see above), or nullptr.
    const Material* DrawsWith() const { return drawsWith; }
    void SetDrawsWith(const Material* host) { drawsWith = host; }
    // What draws this material's items: its program, uniforms and blending.
    const Material& Drawn() const { return drawsWith ? *drawsWith : *this; }

    BlendMode blend = BlendMode::Alpha;
    // The material reads what has been drawn so far ("_GrabTexture"), for screen distortion.
    bool grabScreen = false;

    // Rises with every change, so that the renderer uploads only what changed.
    std::uint64_t Version() const { return version; }
    // Creation order of materials (an own copy is a new material), for a draw order that
    // is the same from run to run.
    std::uint64_t Id() const { return id; }

private:
    Property* Find(std::string_view property);
    const Property* Find(std::string_view property) const;
    Property& Slot(std::string_view property, PropertyType type);

    std::string name;
    std::string shader;
    std::vector<Property> properties;
    std::vector<std::string> keywords;
    const Material* drawsWith = nullptr;
    std::uint64_t version = 1;
    std::uint64_t id;
};

// A float property one owner sets on its material every frame: its place is looked up by
// name once per material (again only when given another, or one copied over it), as places
// never move.
class MaterialFloat {
public:
    explicit MaterialFloat(std::string_view property) : property(property) {}
    void Set(Material& m, float value) {
        if (placeOf != m.Id()) {
            place = m.PropertyPlace(property, Material::PropertyType::Float);
            placeOf = m.Id();
        }
        m.SetFloatAt(place, value);
    }

private:
    std::string_view property; // a name that outlives the owner (a literal)
    std::uint64_t placeOf = 0; // the id of the material `place` is in; ids start at 1
    size_t place = 0;
};

namespace Materials {
// Makes materials resolvable by name from data files (kind "material").
void RegisterAssetKind();
// The shared material of that name, read from assets/materials/<name>.json on first use;
// nullptr when there is no such file. A malformed file is a DataError.
Material* Find(std::string_view name);
// The material of renderers that name none: the plain sprite shader, alpha blended.
Material& Default();
// Adds a shared material from memory (tests); replaces one of the same name.
Material& Add(Material material);
void Clear();
} // namespace Materials

} // namespace db
