#pragma once
// Behaviour attached to a game object. The scene calls the callbacks below in the frame
// order of the engine: created (Awake) and enabled when the object first becomes active,
// Start once before the component's first fixed step or frame, then FixedUpdate, Update and
// LateUpdate every step and frame while the component is enabled and its object active.
// Each component lists its data fields for loading, saving and copying in Fields().
#include <string_view>

#include "platform/core/Routine.h"

namespace db {

class Collider;
class FieldVisitor;
class GameObject;
class Scene;
class Transform;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    template <class T> T* GetComponent() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool enable);
    bool IsActiveAndEnabled() const;
    bool Started() const { return started; }
    // The name under which the type is registered, for data files and messages.
    std::string_view TypeName() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    virtual void Fields(FieldVisitor& visitor);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void ReceiveMessage(std::string_view /*message*/) {}

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;
    GameObject* owner = nullptr;
    int runningRoutines = 0;
    bool enabled = true;
    bool awoken = false;
    bool enableDelivered = false; // OnEnable called without its OnDisable yet
    bool started = false;
    bool queuedForStart = false;
    bool destroyed = false;
};

} // namespace db

#include "platform/core/GameObject.h"

template <class T> T* db::Component::GetComponent() const { return owner->GetComponent<T>(); }
