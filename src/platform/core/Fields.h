#pragma once
// Field reflection. A component (or a plain record) lists its data fields by their code
// names in a Fields(FieldVisitor&) function, calling Field(visitor, "name", member) for
// each. The same list serves loading from JSON, writing back and copying an object tree.
// Supported: bool, int, float, std::string, glm vectors, Color, Curve, enums with
// EnumTraits, Ref<T>, AssetRef<T>, std::vector of any of these, and records that have a
// Fields() member of their own.
#include <cstddef>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/Curve.h"
#include "platform/core/Ref.h"

namespace db {

struct EnumEntry {
    const char* name;
    int value;
};

// Specialise with `static std::span<const EnumEntry> Entries()` for each enum in data.
template <class E> struct EnumTraits;

// A type-erased handle on a Ref<T> field so that visitors need no template per type.
struct RefField {
    void* ref;
    GameObject* (*object)(const void* ref);
    bool (*bind)(void* ref, GameObject* target);
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, int& v) = 0;
    virtual void Value(const char* name, float& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, glm::vec2& v) = 0;
    virtual void Value(const char* name, glm::vec3& v) = 0;
    virtual void Value(const char* name, glm::vec4& v) = 0;
    virtual void Value(const char* name, Color& v) = 0;
    virtual void Value(const char* name, Curve& v) = 0;
    virtual void Enum(const char* name, int& v, std::span<const EnumEntry> entries) = 0;
    virtual void Reference(const char* name, RefField ref) = 0;
    virtual void Asset(const char* name, AssetRefBase& ref) = 0;
    // A nested record; false skips it (absent in the data).
    virtual bool BeginRecord(const char* name) = 0;
    virtual void EndRecord() = 0;
    // A list; `size` comes in as the current size and goes out as the size to use.
    virtual bool BeginList(const char* name, std::size_t& size) = 0;
    virtual void EndList() = 0;
};

template <class T> struct IsStdVector : std::false_type {};
template <class T, class A> struct IsStdVector<std::vector<T, A>> : std::true_type {};

template <class T, class = void> struct HasFields : std::false_type {};
template <class T>
struct HasFields<T, std::void_t<decltype(std::declval<T&>().Fields(std::declval<FieldVisitor&>()))>>
    : std::true_type {};

template <class T> void Field(FieldVisitor& v, const char* name, T& value) {
    if constexpr (std::is_enum_v<T>) {
        int i = static_cast<int>(value);
        v.Enum(name, i, EnumTraits<T>::Entries());
        value = static_cast<T>(i);
    } else if constexpr (IsRef<T>::value) {
        v.Reference(name, RefField{&value,
                                   [](const void* r) { return static_cast<const T*>(r)->Object(); },
                                   [](void* r, GameObject* o) { return static_cast<T*>(r)->Bind(o); }});
    } else if constexpr (std::is_base_of_v<AssetRefBase, T>) {
        v.Asset(name, value);
    } else if constexpr (IsStdVector<T>::value) {
        static_assert(!std::is_same_v<typename T::value_type, bool>, "use std::vector<int> for flags");
        std::size_t size = value.size();
        if (!v.BeginList(name, size)) return;
        value.resize(size);
        for (auto& element : value) Field(v, nullptr, element);
        v.EndList();
    } else if constexpr (HasFields<T>::value) {
        if (!v.BeginRecord(name)) return;
        value.Fields(v);
        v.EndRecord();
    } else {
        v.Value(name, value);
    }
}

} // namespace db
