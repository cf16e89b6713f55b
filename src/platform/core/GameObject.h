#pragma once
// A named, tagged node of the scene that carries a transform and components. Objects live
// at stable addresses owned by their Scene; Destroy() takes effect at the end of the frame.
// Active-self versus active-in-hierarchy follows the parents: enabling and disabling
// callbacks fire exactly when a component's reachability changes.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace db {

class Component;
class Scene;

class GameObject {
public:
    GameObject(Scene& scene, ObjectId id, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string t) {
        tag = std::move(t);
        ++tagChanges;
    }
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Counts every tag set on any object, so that what was found by tag can be kept until
    // a tag changes.
    static unsigned long TagChanges() { return tagChanges; }

    Scene& GetScene() const { return scene; }
    ObjectId Id() const { return id; }
    bool IsDestroyed() const { return destroyed; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    // Inline: physics and the UI walk up the parents of many objects every frame.
    GameObject* Parent() const { return transform.parent ? &transform.parent->owner : nullptr; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // A descendant by name or '/'-separated path.
    GameObject* FindChild(std::string_view path) const;
    // Scene path from the root, names joined with '/'.
    std::string Path() const;

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Adopt(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> c) { return Adopt(std::move(c)); }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    template <class T> T* GetComponent() const {
        for (const auto& c : components)
            if (T* t = ComponentCast<T>(*c)) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components)
            if (T* t = ComponentCast<T>(*c)) out.push_back(t);
    }
    // This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform.Children())
            if (T* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out,
                                                    bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return;
        GetComponents<T>(out);
        for (Transform* child : transform.Children())
            child->Owner().GetComponentsInChildren<T>(out, includeInactive);
    }
    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->Parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Delivers the named message to the components of this object and of its ancestors.
    void SendMessageUpwards(std::string_view message) const;

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    Component& Adopt(std::unique_ptr<Component> c);
    void DetachFromParent();
    void AttachToParent();
    // Recomputes active-in-hierarchy below a parent whose state is `parentActive`.
    void PropagateActive(bool parentActive);
    void DeliverActivation(bool nowActive);

    Scene& scene;
    ObjectId id;
    std::string name;
    std::string tag;
    static inline unsigned long tagChanges = 0;
    Transform transform{*this};
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = false; // set when the object enters the scene
    bool destroyed = false;
};

} // namespace db

// Components are complete wherever objects are used.
#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
