#pragma once
// Casts a component to one of the types it may be (its class, a base, an interface) as
// dynamic_cast does, but looked up by the component's dynamic type: the first cast of each
// (type, target) pair asks dynamic_cast, later ones reuse its answer. For one complete type
// the place of every base inside the object is fixed, so the answer is an offset, or none.
// Components are looked up by type many times a frame; dynamic_cast walks the class tree and
// compares type names every time.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"

namespace db {

// The small number of a component type (Component::TypeIndex), given on first request. The
// registry asks for every registered type at start-up, so the numbers, and the size of
// every cache below, are known before the first component is made.
std::uint32_t NumberComponentType(const std::type_info& type);

class ComponentCastCache {
public:
    // The component as the target type, or null. `probe` does the real cast the first time
    // a component of its dynamic type comes by.
    void* Cast(Component& c, void* (*probe)(Component&)) {
        const std::uint32_t index = c.TypeIndex();
        if (index < offsets.size()) {
            const std::ptrdiff_t offset = offsets[index];
            if (offset == kNone) return nullptr;
            if (offset != kUnknown) return reinterpret_cast<char*>(&c) + offset;
        }
        return Learn(c, index, probe);
    }

private:
    void* Learn(Component& c, std::uint32_t index, void* (*probe)(Component&));
    static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN + 1;
    std::vector<std::ptrdiff_t> offsets; // by the component's type index
};

template <class T> T* ComponentCast(Component& c) {
    using U = std::remove_const_t<T>;
    static ComponentCastCache cache;
    return static_cast<U*>(cache.Cast(c, [](Component& x) -> void* { return dynamic_cast<U*>(&x); }));
}
template <class T> const T* ComponentCast(const Component& c) { return ComponentCast<T>(const_cast<Component&>(c)); }

} // namespace db
