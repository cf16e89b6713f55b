#pragma once
// Behaviour attached to a game object. The scene calls the callbacks below in the frame
// order of the engine: created (Awake) and enabled when the object first becomes active,
// Start once before the component's first fixed step or frame, then FixedUpdate, Update and
// LateUpdate every step and frame while the component is enabled and its object active.
// Each component lists its data fields for loading, saving and copying in Fields().
#include <cstdint>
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
    inline Transform& GetTransform() const;
    inline Scene& GetScene() const;
    template <class T> T* GetComponent() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool enable);
    bool IsActiveAndEnabled() const;
    bool Started() const { return Is(kStarted); }
    // The name under which the type is registered, for data files and messages.
    std::string_view TypeName() const;
    // A small number for the component's dynamic type, the same for every component of it.
    std::uint32_t TypeIndex() const { return typeIndex != kNoTypeIndex ? typeIndex : FindTypeIndex(); }

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    virtual void Fields(FieldVisitor& visitor);

    // Once, before Awake, for every component of a tree built from a file or template,
    // whether its object is active or not (and for one added to a live object, just before
    // its Awake): the component takes the storage its play will need, judged from its own
    // fields and its tree. Nothing the game sees may change here, so that objects asleep
    // until late in the game (a panel, a dormant effect) allocate while the level loads.
    virtual void Prepare() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The defaults do nothing and tell the scene so: a component whose class does not
    // override one of these is not called for it again (so an override never calls them).
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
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
    static constexpr std::uint32_t kNoTypeIndex = UINT32_MAX;
    std::uint32_t FindTypeIndex() const;
    void EnsurePrepared() {
        if (prepared) return;
        prepared = true;
        Prepare();
    }
    GameObject* owner = nullptr;
    mutable std::uint32_t typeIndex = kNoTypeIndex; // found on first use, once fully built
    std::uint64_t order = 0; // when it joined its scene: the frame callbacks' order
    int runningRoutines = 0;
    bool enabled = true;
    bool prepared = false;
    bool awoken = false;
    bool queuedForStart = false;
    std::uint8_t listedIn = 0; // bits: the scene's passes that list it (left lazily on disabling)
    // The state a frame pass tests of every component it lists, kept in one byte so that
    // the pass tests it all with a single load and mask.
    enum StateFlag : std::uint8_t {
        kEnableDelivered = 1u << 0, // OnEnable called without its OnDisable yet
        kStarted = 1u << 1,
        kDestroyed = 1u << 2,
        // The frame callbacks the class leaves to the default, found on their first call.
        kNoFixedUpdate = 1u << 3,
        kNoUpdate = 1u << 4,
        kNoLateUpdate = 1u << 5,
    };
    bool Is(StateFlag flag) const { return (state & flag) != 0; }
    void Set(StateFlag flag) { state = static_cast<std::uint8_t>(state | flag); }
    void Clear(StateFlag flag) { state = static_cast<std::uint8_t>(state & ~flag); }
    void KeepsDefault(StateFlag flag);
    std::uint8_t state = 0;
};

} // namespace db

#include "platform/core/GameObject.h"

// Inline: components ask for their transform and scene all through every frame.
inline db::Transform& db::Component::GetTransform() const { return owner->GetTransform(); }
inline db::Scene& db::Component::GetScene() const { return owner->GetScene(); }
template <class T> T* db::Component::GetComponent() const { return owner->GetComponent<T>(); }
