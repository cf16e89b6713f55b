#pragma once
// Owns every game object at a stable address and runs the frame: pending Start callbacks,
// the fixed steps asked for by the accumulated game time (each: FixedUpdate, then the
// systems' fixed step, where physics steps and delivers contacts), Update, the timed
// routines, LateUpdate, the systems' end of frame, and finally the deferred destruction.
// Objects made while a scene file or template is being built get their creation callbacks
// only once the whole tree exists, so references between them are already in place.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace db {

class Scene;

// Engine services that take part in the frame (physics, audio, rendering bookkeeping).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void FixedStep(Scene& /*scene*/) {}
    virtual void EndFrame(Scene& /*scene*/) {}
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene whose frame is running (the last one made, outside a frame).
    static Scene* Current();

    GameObject& CreateObject(std::string_view name, GameObject* parent = nullptr);
    // Marks the object and its descendants; they go away at the end of the frame.
    void Destroy(GameObject& object);
    // Inline: handles are resolved dozens of times a frame.
    GameObject* Resolve(ObjectId id) const {
        if (id.index >= slots.size()) return nullptr;
        const Slot& s = slots[id.index];
        return s.generation == id.generation ? s.object.get() : nullptr;
    }

    const std::vector<GameObject*>& Roots() const { return roots; }
    // The first active object with the tag, in creation order.
    GameObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    // An object by its path of names from a root, active or not.
    GameObject* Find(std::string_view path) const;
    template <class T> T* FindComponent(bool includeInactive = false) const {
        for (GameObject* root : roots)
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    size_t ObjectCount() const { return liveObjects; }

    // Building: callbacks wait until the outermost build has ended.
    void BeginBuild();
    void EndBuild(GameObject& root);
    // Ends a build whose data was bad: the tree is removed without callbacks.
    void CancelBuild(GameObject* root);
    bool Building() const { return buildDepth > 0; }

    // One frame after input was polled, with the real seconds since the previous frame.
    void Frame(float realDelta);

    void AddSystem(SceneSystem& system) { systems.push_back(&system); }
    void RemoveSystem(SceneSystem& system);
    template <class T> T* GetSystem() const {
        for (SceneSystem* s : systems)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    void BroadcastFocus(bool focused);
    void BroadcastPause(bool paused);

    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    RoutineScheduler& Routines() { return routines; }

private:
    friend class GameObject;
    friend class Component;
    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };

    void RegisterComponent(Component& c);
    // OnEnable was delivered: the component takes part in the frame (once started).
    void ComponentEnabled(Component& c);
    // OnDisable was delivered to some component, or one was found to keep a pass's default
    // callback; the lists drop it at the end of the frame.
    void ComponentLeavesPasses() { enabledNeedsPruning = true; }
    void QueueStart(Component& c);
    void PruneEnabled();
    void RunPendingStarts();
    void SweepDestroyed();
    void MarkDestroyed(GameObject& object);
    // The frame's passes; each has its own list of enabled components that take part in it.
    enum Pass { kAllPass, kFixedPass, kUpdatePass, kLatePass, kPassCount };
    // The state bit that says the component's class keeps the pass's default callback.
    static constexpr std::uint8_t SkipFlag(int pass) {
        switch (pass) {
        case kFixedPass: return Component::kNoFixedUpdate;
        case kUpdatePass: return Component::kNoUpdate;
        case kLatePass: return Component::kNoLateUpdate;
        default: return 0;
        }
    }
    // The pass's list keeps the component: OnEnable delivered, not destroyed, and its class
    // overrides the pass's callback.
    static bool Listable(const Component& c, int pass) {
        return (c.state & (Component::kEnableDelivered | Component::kDestroyed | SkipFlag(pass))) ==
               Component::kEnableDelivered;
    }
    // A listed component is called once it has also started.
    static bool Runs(const Component& c, int pass) {
        constexpr std::uint8_t wanted = Component::kEnableDelivered | Component::kStarted;
        return (c.state & (wanted | Component::kDestroyed | SkipFlag(pass))) == wanted;
    }
    template <class F> void ForEachComponent(int pass, F&& f);

    Time time;
    RoutineScheduler routines{time};
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<GameObject*> roots;
    std::vector<Component*> components; // creation order; nullptr once destroyed
    // Per pass, the components whose OnEnable was delivered, in creation order (by
    // Component::order), so that a pass visits only those and not every sleeping pooled
    // creature, nor components that keep the pass's default callback. Disabled ones stay
    // until the end of the frame; destroyed ones become null there, and are pruned at once.
    struct Enabled {
        std::uint64_t order;
        Component* component;
    };
    std::array<std::vector<Enabled>, kPassCount> enabledComponents;
    std::uint64_t nextOrder = 0;
    std::uint64_t enabledVersion = 0; // changes when an entry is inserted
    bool enabledNeedsPruning = false;
    std::vector<Component*> startQueue;
    std::vector<GameObject*> pendingBuildRoots;
    std::vector<ObjectId> destroyQueue; // ids: an entry may go with an ancestor swept before it
    std::vector<SceneSystem*> systems;
    Scene* previousCurrent = nullptr;
    size_t liveObjects = 0;
    int buildDepth = 0;
    bool componentsDirty = false;
};

} // namespace db
