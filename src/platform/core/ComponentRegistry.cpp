/*
 * Holds two tables that Add fills together: name to factory, which Create uses, and type to name,
 * which NameOf uses.
 */
#include "platform/core/ComponentRegistry.h"

#include <map>
#include <typeindex>
#include <unordered_map>

#include "platform/core/ComponentCast.h"

namespace db {

namespace {
struct Registry {
    std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    std::unordered_map<std::type_index, std::string> names;
};
Registry& Get() {
    static Registry registry;
    return registry;
}
} // namespace

void ComponentRegistry::Add(std::string_view name, const std::type_info& type, Factory factory) {
    Registry& r = Get();
    NumberComponentType(type);
    // A repeated name replaces its factory. A type added under two names can be created by both,
    // but NameOf reports the later one.
    r.factories[std::string(name)] = std::move(factory);
    r.names[std::type_index(type)] = std::string(name);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    Registry& r = Get();
    auto it = r.factories.find(name);
    return it == r.factories.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) {
    return Get().factories.count(name) > 0;
}

std::string_view ComponentRegistry::NameOf(const Component& component) {
    Registry& r = Get();
    // typeid gives the dynamic type, so an unregistered subclass of a registered class is not
    // found. The view returned below points into the table's own string.
    auto it = r.names.find(typeid(component));
    return it == r.names.end() ? std::string_view{} : std::string_view(it->second);
}

} // namespace db
