#pragma once
// Component types by the names that scene and template files use. The game registers its
// components at start-up (one registration point); the engine registers its own.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/Component.h"

namespace db {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T> static void Register(std::string_view name) {
        Add(name, typeid(T), [] { return std::make_unique<T>(); });
    }
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);
    // The registered name of a component's type, or "" for unregistered types.
    static std::string_view NameOf(const Component& component);

private:
    static void Add(std::string_view name, const std::type_info& type, Factory factory);
};

} // namespace db
