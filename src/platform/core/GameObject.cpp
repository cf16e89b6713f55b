/*
 * Maintains an object's place in the tree and turns changes of its active state into component
 * callbacks. SetActive and AttachToParent lead to PropagateActive, which updates
 * activeInHierarchy, has DeliverActivation call the components, and then goes down to the
 * children. Adopt gives a component added to a live object the same Prepare, Awake, OnEnable
 * sequence. Callbacks may change state in the middle of this, so conditions are tested again after
 * them.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace db {

GameObject::GameObject(Scene& s, ObjectId i, std::string n) : scene(s), id(i), name(std::move(n)) {}

GameObject::~GameObject() = default;

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    transform.SetParent(parent ? &parent->transform : nullptr, worldPositionStays);
}

GameObject* GameObject::FindChild(std::string_view path) const {
    Transform* t = transform.Find(path);
    return t ? &t->owner : nullptr;
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const GameObject* p = Parent(); p; p = p->Parent()) path = p->name + "/" + path;
    return path;
}

// Looks for the object in the list its current parent implies, so it must run before
// transform.parent changes, and AttachToParent after.
void GameObject::DetachFromParent() {
    if (transform.parent) {
        auto& list = transform.parent->children;
        list.erase(std::remove(list.begin(), list.end(), &transform), list.end());
    } else {
        auto& list = scene.roots;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void GameObject::AttachToParent() {
    if (transform.parent)
        transform.parent->children.push_back(&transform);
    else
        scene.roots.push_back(this);
    // A root has no parent to hold it back, so it counts as having an active one.
    PropagateActive(!transform.parent || transform.parent->owner.activeInHierarchy);
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    PropagateActive(!transform.parent || transform.parent->owner.activeInHierarchy);
}

void GameObject::PropagateActive(bool parentActive) {
    bool now = parentActive && activeSelf;
    // With no change here the children's inherited state is unchanged too, so the walk stops.
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    DeliverActivation(now);
    // A callback may have changed this object's state again; children follow what is now.
    for (size_t i = 0; i < transform.children.size(); ++i)
        transform.children[i]->owner.PropagateActive(activeInHierarchy);
}

void GameObject::DeliverActivation(bool nowActive) {
    if (scene.Building()) return;
    // Indexed, with the component's pointer taken out first, because a callback may add components
    // and reallocate the vector.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (nowActive) {
            // An earlier component's callback may have deactivated the object; the remaining ones
            // then wait for the next activation.
            if (!activeInHierarchy) return;
            // Awake runs even for a disabled component; only OnEnable depends on the setting.
            if (!c->awoken) {
                c->EnsurePrepared();
                c->awoken = true;
                c->Awake();
            }
            if (activeInHierarchy && c->enabled && !c->Is(Component::kEnableDelivered) && !c->Is(Component::kDestroyed)) {
                c->Set(Component::kEnableDelivered);
                c->OnEnable();
                scene.ComponentEnabled(*c);
            }
        } else {
            if (c->Is(Component::kEnableDelivered)) {
                // Cleared before OnDisable, so that a SetEnabled(false) inside the callback does
                // not deliver it again.
                c->Clear(Component::kEnableDelivered);
                scene.ComponentLeavesPasses();
                c->OnDisable();
            }
            // Done for disabled components as well, since SetEnabled does not itself stop their
            // routines.
            scene.routines.StopAll(c);
        }
    }
}

Component& GameObject::Adopt(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner = this;
    components.push_back(std::move(c));
    // Owner and registration come before Awake, so the callback can already reach its object and
    // scene.
    scene.RegisterComponent(ref);
    if (activeInHierarchy && !scene.Building()) {
        ref.EnsurePrepared();
        ref.awoken = true;
        ref.Awake();
        // If Awake switched the component off and on again, SetEnabled has already delivered
        // OnEnable, and the flag prevents a second call.
        if (activeInHierarchy && ref.enabled && !ref.Is(Component::kEnableDelivered)) {
            ref.Set(Component::kEnableDelivered);
            ref.OnEnable();
            scene.ComponentEnabled(ref);
        }
    }
    return ref;
}

// Starts with this object itself; an inactive object's components are skipped, but the walk
// continues to its parent.
void GameObject::SendMessageUpwards(std::string_view message) const {
    for (const GameObject* o = this; o; o = o->Parent())
        for (const auto& c : o->components)
            if (o->activeInHierarchy && !c->Is(Component::kDestroyed)) c->ReceiveMessage(message);
}

} // namespace db
