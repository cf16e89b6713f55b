#pragma once
// Methods of components that data can wire to buttons and sliders by name ("SetLanguage"
// on a LocalizationManager). Each component type registers the methods it offers with its
// registration function; registering a method of a base class serves every derived type. The argument comes from
// the call's data (or a slider's value).
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/ui/UiEvent.h"

namespace db {

class Component;

class UiMethods {
public:
    // Returns false when the component is not of the type the method belongs to.
    using Invoker = std::function<bool(Component&, const UiArgument&)>;

    // Registering the same method of the same type again replaces it.
    static void Add(std::string_view method, std::type_index type, Invoker invoker);

    template <class T> static void Register(std::string_view method, void (T::*fn)()) {
        Add(method, typeid(T), [fn](Component& c, const UiArgument&) { return Call<T>(c, [&](T& t) { (t.*fn)(); }); });
    }
    template <class T> static void Register(std::string_view method, void (T::*fn)(int)) {
        Add(method, typeid(T), [fn](Component& c, const UiArgument& a) {
            return Call<T>(c, [&](T& t) { (t.*fn)(a.intValue); });
        });
    }
    template <class T> static void Register(std::string_view method, void (T::*fn)(float)) {
        Add(method, typeid(T), [fn](Component& c, const UiArgument& a) {
            return Call<T>(c, [&](T& t) { (t.*fn)(a.floatValue); });
        });
    }
    template <class T> static void Register(std::string_view method, void (T::*fn)(bool)) {
        Add(method, typeid(T), [fn](Component& c, const UiArgument& a) {
            return Call<T>(c, [&](T& t) { (t.*fn)(a.boolValue); });
        });
    }
    template <class T> static void Register(std::string_view method, void (T::*fn)(const std::string&)) {
        Add(method, typeid(T), [fn](Component& c, const UiArgument& a) {
            return Call<T>(c, [&](T& t) { (t.*fn)(a.stringValue); });
        });
    }
    // Any other signature: a function of the component and the argument.
    template <class T>
    static void RegisterWith(std::string_view method, std::function<void(T&, const UiArgument&)> fn) {
        Add(method, typeid(T), [fn](Component& c, const UiArgument& a) { return Call<T>(c, [&](T& t) { fn(t, a); }); });
    }

    // Runs the method on the component; false when no registered method fits it.
    static bool Invoke(Component& component, std::string_view method, const UiArgument& argument);
    static void Clear();

private:
    template <class T, class F> static bool Call(Component& c, F&& f) {
        T* t = dynamic_cast<T*>(&c);
        if (!t) return false;
        f(*t);
        return true;
    }
};

} // namespace db
