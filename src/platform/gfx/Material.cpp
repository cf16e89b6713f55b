/*
 * Stores shader property values and keywords by name, and loads shared materials from JSON into a
 * library on first use. Property setters go through Slot, which finds or adds the entry and raises
 * the version, even if the value stays the same. Materials::Find checks the library, then reads
 * the file through LoadMaterial, which may call Find again for the material named by "drawsWith".
 * Bad data throws a DataError carrying the file and the path of the value inside it. The library
 * and the list of names being read are shared by the whole program.
 */
#include "platform/gfx/Material.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/core/Asset.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"

namespace db {

namespace {
// Has to start above 0, which MaterialFloat uses for "no material yet".
std::uint64_t nextMaterialId = 1;
}

Material::Material(std::string name, std::string shader)
    : name(std::move(name)), shader(std::move(shader)), id(nextMaterialId++) {}

Material Material::InstanceOf(const Material& source) {
    Material copy = source;
    copy.name = source.name + " (Instance)";
    copy.version = 1;
    // With the source's id, a cached place such as MaterialFloat's could not tell the two
    // materials apart once their property lists differ.
    copy.id = nextMaterialId++;
    return copy;
}

void Material::SetShaderName(std::string s) {
    shader = std::move(s);
    ++version;
}

Material::Property* Material::Find(std::string_view property) {
    for (Property& p : properties)
        if (p.name == property) return &p;
    return nullptr;
}

const Material::Property* Material::Find(std::string_view property) const {
    for (const Property& p : properties)
        if (p.name == property) return &p;
    return nullptr;
}

// The reference holds only until another property is added, as the vector may then move its
// entries. Changing the type of an existing property leaves its old value and array in place until
// the caller overwrites them.
Material::Property& Material::Slot(std::string_view property, PropertyType type) {
    ++version;
    if (Property* p = Find(property)) {
        p->type = type;
        return *p;
    }
    properties.push_back(Property{std::string(property), type, glm::vec4(0.0f), {}});
    return properties.back();
}

void Material::SetFloat(std::string_view property, float value) {
    Slot(property, PropertyType::Float).value = glm::vec4(value, 0, 0, 0);
}

void Material::SetColor(std::string_view property, const Color& value) {
    Slot(property, PropertyType::Vector).value = value.ToVec4();
}

void Material::SetVector(std::string_view property, const glm::vec4& value) {
    Slot(property, PropertyType::Vector).value = value;
}

void Material::SetVectorArray(std::string_view property, std::span<const glm::vec4> values) {
    Property& p = Slot(property, PropertyType::VectorArray);
    // Assigning reuses the array's storage, so it allocates only when there are more values than
    // it has room for.
    p.array.assign(values.begin(), values.end());
}

size_t Material::PropertyPlace(std::string_view property, PropertyType type) {
    return static_cast<size_t>(&Slot(property, type) - properties.data());
}

void Material::SetFloatAt(size_t place, float value) {
    ++version;
    // The place is not checked against the list, and the property's type stays as it was.
    properties[place].value = glm::vec4(value, 0, 0, 0);
}

void Material::SetVectorAt(size_t place, const glm::vec4& value) {
    ++version;
    properties[place].value = value;
}

void Material::SetVectorArrayAt(size_t place, std::span<const glm::vec4> values) {
    ++version;
    properties[place].array.assign(values.begin(), values.end());
}

float Material::GetFloat(std::string_view property) const {
    const Property* p = Find(property);
    // The type is not checked: a vector property gives its first component.
    return p ? p->value.x : 0.0f;
}

Color Material::GetColor(std::string_view property) const {
    const Property* p = Find(property);
    return p ? Color::FromVec4(p->value) : Color::Black();
}

glm::vec4 Material::GetVector(std::string_view property) const {
    const Property* p = Find(property);
    return p ? p->value : glm::vec4(0.0f);
}

std::span<const glm::vec4> Material::GetVectorArray(std::string_view property) const {
    const Property* p = Find(property);
    if (!p) return {};
    return std::span<const glm::vec4>(p->array.data(), p->array.size());
}

bool Material::HasProperty(std::string_view property) const { return Find(property) != nullptr; }

void Material::EnableKeyword(std::string_view keyword) {
    // The binary search relies on the list being sorted, and inserting at the place it finds keeps
    // it so: "B" lands between "A" and "C". A keyword that is already on returns early and leaves
    // the version alone.
    auto it = std::lower_bound(keywords.begin(), keywords.end(), keyword,
                               [](const std::string& a, std::string_view b) { return a < b; });
    if (it != keywords.end() && *it == keyword) return;
    keywords.insert(it, std::string(keyword));
    ++version;
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::find(keywords.begin(), keywords.end(), keyword);
    if (it == keywords.end()) return;
    // Erasing keeps the remaining keywords in order, which EnableKeyword's search needs.
    keywords.erase(it);
    ++version;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

namespace {
// Each material has its own allocation, so pointers handed out stay valid while others are added.
// The transparent comparison lets a string_view be looked up without building a string.
std::map<std::string, std::unique_ptr<Material>, std::less<>>& Library() {
    static std::map<std::string, std::unique_ptr<Material>, std::less<>> library;
    return library;
}

glm::vec4 ReadVector(const Json& j, const std::string& file, const std::string& where) {
    if (j.is_string()) {
        if (auto c = Color::FromHex(j.get<std::string>())) return c->ToVec4();
        throw DataError(file, where, "a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    if (!j.is_array() || j.size() < 2 || j.size() > 4) throw DataError(file, where, "an array of 2 to 4 numbers");
    // Components that are not given stay 0, except the fourth of a three-number array: [1, 0.5]
    // becomes (1, 0.5, 0, 0), but [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    glm::vec4 v(0.0f);
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) throw DataError(file, where + "/" + std::to_string(i), "a number");
        v[int(i)] = j[i].get<float>();
    }
    if (j.size() == 3) v.w = 1.0f; // [r, g, b] is an opaque colour
    return v;
}

BlendMode ReadBlend(const Json& j, const std::string& file) {
    static const std::pair<const char*, BlendMode> modes[] = {
        {"alpha", BlendMode::Alpha}, {"additive", BlendMode::Additive},
        {"multiply", BlendMode::Multiply}, {"opaque", BlendMode::Opaque}};
    if (j.is_string())
        for (const auto& [n, m] : modes)
            if (j.get<std::string>() == n) return m;
    throw DataError(file, "/blend", "one of \"alpha\", \"additive\", \"multiply\", \"opaque\"");
}

// Names of the materials being read, innermost last: a material drawing with one of them
// would draw with itself.
std::vector<std::string>& Loading() {
    static std::vector<std::string> loading;
    return loading;
}
// Holds a name in Loading() for the length of a scope. The destructor also runs when a DataError
// passes through, so a failed load leaves no name behind to block a later one.
struct ReadingMaterial {
    explicit ReadingMaterial(const std::string& name) { Loading().push_back(name); }
    ~ReadingMaterial() { Loading().pop_back(); }
    ReadingMaterial(const ReadingMaterial&) = delete;
    ReadingMaterial& operator=(const ReadingMaterial&) = delete;
};

// The material named by "drawsWith": it must exist, be alpha blended and draw itself.
const Material& ReadHost(const Json& j, const std::string& file) {
    if (!j.is_string()) throw DataError(file, "/drawsWith", "the name of the material to draw with");
    const std::string& name = j.get_ref<const std::string&>();
    // This has to come before Find, because a material enters the library only once it is read. If
    // A draws with B and B with A, the list holds A and B when B names A; without the check, Find
    // would start reading A again, without end.
    if (std::find(Loading().begin(), Loading().end(), name) != Loading().end())
        throw DataError(file, "/drawsWith", "a material that draws with none itself");
    const Material* host = Materials::Find(name);
    if (!host) throw DataError(file, "/drawsWith", "no material \"" + name + "\"");
    // Keeps the chain one step long, so Drawn() needs to follow only a single pointer.
    if (host->DrawsWith()) throw DataError(file, "/drawsWith", "a material that draws with none itself");
    if (host->blend != BlendMode::Alpha || host->grabScreen)
        throw DataError(file, "/drawsWith", "an alpha blended material that grabs no screen");
    // The caller stores this address, so the host must stay in the library as long as a material
    // draws with it.
    return *host;
}

// { "shader": "SpriteLit", "blend": "alpha", "grabScreen": false,
//   "properties": { "_MaxLight": 4, "_OverlayColor": [0,0,0,0], "_Lights": [[...], ...] },
//   "keywords": ["MANYLIGHTS"] }
// or { "drawsWith": "JellyBody", "blend": "additive", "properties": { "_Lighting": 0 } }
Material LoadMaterial(const std::string& name, const std::string& file) {
    Json root = ReadJsonFile(file);
    if (!root.is_object()) throw DataError(file, "", "an object");
    // Unknown keys are refused, so a misspelt optional key is reported instead of silently leaving
    // the default.
    for (const auto& [key, value] : root.items())
        if (key != "shader" && key != "blend" && key != "grabScreen" && key != "properties" && key != "keywords" &&
            key != "drawsWith")
            throw DataError(file, "/" + PointerToken(key),
                            "no such key (shader, blend, grabScreen, properties, keywords, drawsWith)");
    const Material* host = nullptr;
    if (root.contains("drawsWith")) {
        // These come from the host, so giving them here is an error, not an override.
        for (const char* own : {"shader", "grabScreen", "keywords"})
            if (root.contains(own))
                throw DataError(file, std::string("/") + own,
                                std::string("nothing: a material that draws with another takes its ") + own);
        host = &ReadHost(root["drawsWith"], file);
    } else if (!root.contains("shader") || !root["shader"].is_string()) {
        throw DataError(file, "/shader", "the shader's name");
    }
    Material m(name, host ? host->ShaderName() : root["shader"].get<std::string>());
    m.SetDrawsWith(host);
    if (root.contains("blend")) m.blend = ReadBlend(root["blend"], file);
    // Checked on the final blend, which is alpha when the file names none.
    if (host && m.blend != BlendMode::Alpha && m.blend != BlendMode::Additive)
        throw DataError(file, "/blend", "\"alpha\" or \"additive\" in a material that draws with another");
    if (root.contains("grabScreen")) {
        if (!root["grabScreen"].is_boolean()) throw DataError(file, "/grabScreen", "true or false");
        m.grabScreen = root["grabScreen"].get<bool>();
    }
    if (root.contains("properties")) {
        const Json& props = root["properties"];
        if (!props.is_object()) throw DataError(file, "/properties", "an object of property values");
        for (const auto& [key, value] : props.items()) {
            std::string where = "/properties/" + PointerToken(key);
            // The JSON form picks the type. A number is a float, an array that starts with an
            // array is a vector array, and the rest goes to ReadVector, which takes colour strings
            // and 2 to 4 numbers and throws on anything else, an empty array included. So [[1, 2],
            // [3, 4, 5]] is stored as (1, 2, 0, 0) and (3, 4, 5, 1).
            if (value.is_number()) {
                m.SetFloat(key, value.get<float>());
            } else if (value.is_array() && !value.empty() && value[0].is_array()) {
                std::vector<glm::vec4> array;
                for (std::size_t i = 0; i < value.size(); ++i)
                    array.push_back(ReadVector(value[i], file, where + "/" + std::to_string(i)));
                m.SetVectorArray(key, array);
            } else {
                m.SetVector(key, ReadVector(value, file, where));
            }
        }
    }
    if (root.contains("keywords")) {
        const Json& kw = root["keywords"];
        if (!kw.is_array()) throw DataError(file, "/keywords", "an array of keyword names");
        for (std::size_t i = 0; i < kw.size(); ++i) {
            if (!kw[i].is_string()) throw DataError(file, "/keywords/" + std::to_string(i), "a keyword name");
            // The file may list keywords in any order or twice; EnableKeyword sorts them and drops
            // repeats.
            m.EnableKeyword(kw[i].get<std::string>());
        }
    }
    return m;
}
} // namespace

void Materials::RegisterAssetKind() {
    Assets::RegisterKind(Material::kAssetKind, [](std::string_view name) -> void* { return Find(name); });
}

Material* Materials::Find(std::string_view name) {
    auto& lib = Library();
    auto it = lib.find(name);
    if (it != lib.end()) return it->second.get();
    // Names are plain file names; anything that could leave the folder is no material.
    if (!AssetPaths::IsPlainName(name))
        return nullptr;
    std::string key(name);
    std::string file = AssetPaths::Resolve("materials/" + key + ".json");
    // A missing file is not remembered, so the next call looks on disk again.
    if (!std::filesystem::exists(file)) return nullptr;
    std::unique_ptr<Material> m;
    {
        // The name is listed only while the file is being read. If reading throws, nothing is
        // added to the library, and a later Find starts afresh.
        ReadingMaterial reading(key);
        m = std::make_unique<Material>(LoadMaterial(key, file));
    }
    return lib.emplace(key, std::move(m)).first->second.get();
}

Material& Materials::Default() {
    static Material fallback("Sprites-Default", "Sprite");
    // Looked up on each call, so a material of this name added later takes over. The fallback is
    // not in the library and outlasts Clear.
    if (Material* m = Find("Sprites-Default")) return *m;
    return fallback;
}

Material& Materials::Add(Material material) {
    auto& slot = Library()[material.Name()];
    // Replacing in place keeps the renderers that point at the old one valid.
    if (slot)
        *slot = std::move(material);
    else
        slot = std::make_unique<Material>(std::move(material));
    return *slot;
}

// Pointers and references into the library end here, including the hosts that other materials draw
// with.
void Materials::Clear() { Library().clear(); }

} // namespace db
