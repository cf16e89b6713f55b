#pragma once
// A reference to a game object, its transform or one of its components that knows when the
// object has been destroyed: Get() then gives nullptr instead of a dangling pointer.
// References own nothing.
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace db {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* target) { Set(target); } // NOLINT: a reference is made from a pointer freely
    Ref& operator=(T* target) {
        Set(target);
        return *this;
    }

    T* Get() const {
        if (!ptr) return nullptr;
        GameObject* o = scene->Resolve(id);
        return o && !o->IsDestroyed() ? ptr : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    // Binds to the target's T on the given object; false when the object has none.
    bool Bind(GameObject* object) {
        if (!object) {
            Set(nullptr);
            return true;
        }
        T* target = nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            target = object;
        else if constexpr (std::is_same_v<T, Transform>)
            target = &object->GetTransform();
        else
            target = object->GetComponent<T>();
        Set(target);
        return target != nullptr;
    }
    GameObject* Object() const {
        T* t = Get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return t;
        else if constexpr (std::is_same_v<T, Transform>)
            return &t->Owner();
        else
            return &t->GetGameObject();
    }

private:
    void Set(T* target) {
        ptr = target;
        if (!target) return;
        GameObject* o;
        if constexpr (std::is_same_v<T, GameObject>)
            o = target;
        else if constexpr (std::is_same_v<T, Transform>)
            o = &target->Owner();
        else
            o = &target->GetGameObject();
        scene = &o->GetScene();
        id = o->Id();
    }

    T* ptr = nullptr;
    Scene* scene = nullptr;
    ObjectId id;
};

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};

} // namespace db
