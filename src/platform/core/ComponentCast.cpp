#include "platform/core/ComponentCast.h"

#include <algorithm>
#include <typeinfo>

namespace db {

namespace {
// One number per dynamic type of component, in the order they are first seen. Two records
// of one type (from two libraries) would only get two numbers, each with a right answer.
std::vector<const std::type_info*>& SeenTypes() {
    static std::vector<const std::type_info*> types;
    return types;
}
} // namespace

std::uint32_t NumberComponentType(const std::type_info& type) {
    std::vector<const std::type_info*>& types = SeenTypes();
    std::uint32_t i = 0;
    while (i < types.size() && types[i] != &type) ++i;
    if (i == types.size()) types.push_back(&type);
    return i;
}

std::uint32_t Component::FindTypeIndex() const {
    typeIndex = NumberComponentType(typeid(*this));
    return typeIndex;
}

void* ComponentCastCache::Learn(Component& c, std::uint32_t index, void* (*probe)(Component&)) {
    // Room for every type numbered so far (all registered ones), not just this one: a cache
    // then takes its storage once, at its first cast, instead of again for each new type.
    if (index >= offsets.size()) offsets.resize(std::max<std::size_t>(index + 1, SeenTypes().size()), kUnknown);
    void* cast = probe(c);
    offsets[index] = cast ? static_cast<char*>(cast) - reinterpret_cast<char*>(&c) : kNone;
    return cast;
}

} // namespace db
