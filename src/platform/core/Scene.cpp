#include "platform/core/Scene.h"

#include <algorithm>

namespace db {

namespace {
Scene* currentScene = nullptr;
}

Scene::Scene() : previousCurrent(currentScene) {
    currentScene = this;
    components.reserve(1024);
    for (auto& list : enabledComponents) list.reserve(512);
    startQueue.reserve(256);
}

Scene::~Scene() {
    // Teardown runs no callbacks: routines go first so that none resumes into freed objects.
    for (Component* c : components)
        if (c) routines.StopAll(c);
    slots.clear();
    if (currentScene == this) currentScene = previousCurrent;
}

Scene* Scene::Current() { return currentScene; }

GameObject& Scene::CreateObject(std::string_view name, GameObject* parent) {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.object = std::make_unique<GameObject>(*this, ObjectId{index, slot.generation},
                                               std::string(name));
    GameObject& object = *slot.object;
    ++liveObjects;
    object.transform.parent = parent ? &parent->transform : nullptr;
    object.AttachToParent();
    return object;
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyed) return;
    MarkDestroyed(object);
    destroyQueue.push_back(object.id);
}

void Scene::MarkDestroyed(GameObject& object) {
    object.destroyed = true;
    for (Transform* child : object.transform.children) MarkDestroyed(child->owner);
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const Slot& s : slots)
        if (s.object && !s.object->destroyed && s.object->activeInHierarchy && s.object->tag == tag)
            return s.object.get();
    return nullptr;
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (const Slot& s : slots)
        if (s.object && !s.object->destroyed && s.object->activeInHierarchy && s.object->tag == tag)
            out.push_back(s.object.get());
}

GameObject* Scene::Find(std::string_view path) const {
    if (!path.empty() && path[0] == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : roots) {
        if (root->destroyed || root->name != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::BeginBuild() { ++buildDepth; }

void Scene::EndBuild(GameObject& root) {
    pendingBuildRoots.push_back(&root);
    if (--buildDepth > 0) return;
    // Delivery may build more (a component instantiating in Awake); take the list first.
    std::vector<GameObject*> built;
    built.swap(pendingBuildRoots);
    // Every component of the trees, awake or asleep, first takes what its play will need.
    auto prepare = [](auto& self, GameObject& o) -> void {
        for (const auto& c : o.components) c->EnsurePrepared();
        for (size_t i = 0; i < o.transform.children.size(); ++i) self(self, o.transform.children[i]->owner);
    };
    for (GameObject* r : built)
        if (!r->destroyed) prepare(prepare, *r);
    // While building, active-in-hierarchy was kept up to date without callbacks, so every
    // object of the tree is already findable as it will be. Now the callbacks follow in
    // hierarchy order; an object that a callback deactivated is skipped with its subtree.
    auto deliver = [](auto& self, GameObject& o) -> void {
        if (o.destroyed || !o.activeInHierarchy) return;
        o.DeliverActivation(true);
        for (size_t i = 0; i < o.transform.children.size(); ++i) self(self, o.transform.children[i]->owner);
    };
    auto insideAnother = [&built](const GameObject* r) {
        for (const GameObject* other : built)
            if (other != r && r->transform.IsChildOf(other->transform)) return true;
        return false;
    };
    for (GameObject* r : built)
        if (!insideAnother(r)) deliver(deliver, *r);
}

void Scene::CancelBuild(GameObject* root) {
    if (buildDepth > 0) --buildDepth;
    if (root) Destroy(*root);
}

namespace {
template <class V> auto AfterOrder(V& list, std::uint64_t order) {
    return std::upper_bound(list.begin(), list.end(), order,
                            [](std::uint64_t o, const auto& e) { return o < e.order; });
}
template <class V> auto FromOrder(V& list, std::uint64_t order) {
    return std::lower_bound(list.begin(), list.end(), order,
                            [](const auto& e, std::uint64_t o) { return e.order < o; });
}
} // namespace

void Scene::RegisterComponent(Component& c) {
    c.order = nextOrder++;
    components.push_back(&c);
}

void Scene::ComponentEnabled(Component& c) {
    for (int pass = 0; pass < kPassCount; ++pass) {
        const auto bit = static_cast<std::uint8_t>(1u << pass);
        if ((c.listedIn & bit) || (c.state & SkipFlag(pass))) continue;
        c.listedIn |= bit;
        std::vector<Enabled>& list = enabledComponents[static_cast<size_t>(pass)];
        list.insert(AfterOrder(list, c.order), Enabled{c.order, &c});
        ++enabledVersion;
    }
    QueueStart(c);
}

void Scene::PruneEnabled() {
    if (!enabledNeedsPruning) return;
    enabledNeedsPruning = false;
    for (int pass = 0; pass < kPassCount; ++pass) {
        const auto bit = static_cast<std::uint8_t>(1u << pass);
        auto gone = [pass, bit](const Enabled& e) {
            if (!e.component) return true;
            if (Listable(*e.component, pass)) return false;
            e.component->listedIn &= static_cast<std::uint8_t>(~bit);
            return true;
        };
        std::vector<Enabled>& list = enabledComponents[static_cast<size_t>(pass)];
        list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
    }
}

void Scene::QueueStart(Component& c) {
    if (c.Is(Component::kStarted) || c.queuedForStart) return;
    c.queuedForStart = true;
    startQueue.push_back(&c);
}

void Scene::RunPendingStarts() {
    // Starts may enable more components; they join the same pass.
    for (size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = startQueue[i];
        if (!c) continue;
        c->queuedForStart = false;
        if (c->Is(Component::kDestroyed) || c->Is(Component::kStarted) || !c->IsActiveAndEnabled()) continue;
        c->Set(Component::kStarted);
        c->Start();
    }
    startQueue.clear();
}

template <class F> void Scene::ForEachComponent(int pass, F&& f) {
    // Components added during the pass wait for the next one. A callback may enable others
    // (an insertion): the pass then goes on after the one it called, found by its order.
    // Every entry of the list at the start joined the scene before the pass, and those that
    // join during it sort after them, so the pass ends at a count rather than testing each
    // entry's order.
    const std::uint64_t limit = nextOrder;
    const std::vector<Enabled>& list = enabledComponents[static_cast<size_t>(pass)];
    // Only an insertion changes the list while a pass walks it, and it moves the version on:
    // until then the list's start and length hold, and are not read again after every call.
    // (No entry is null here: the sweep's nulls are pruned before any pass runs again.)
    const Enabled* entries = list.data();
    size_t count = list.size();
    size_t i = 0;
    while (i < count) {
        Component& c = *entries[i].component;
        if (Runs(c, pass)) {
            const std::uint64_t version = enabledVersion;
            f(c);
            if (version != enabledVersion) {
                entries = list.data();
                count = static_cast<size_t>(FromOrder(list, limit) - list.begin());
                i = static_cast<size_t>(AfterOrder(list, c.order) - list.begin());
                continue;
            }
        }
        ++i;
    }
}

void Scene::Frame(float realDelta) {
    currentScene = this;
    time.BeginFrame(realDelta);
    RunPendingStarts();
    while (time.TakeFixedStep()) {
        time.BeginFixedStep();
        RunPendingStarts();
        ForEachComponent(kFixedPass, [](Component& c) { c.FixedUpdate(); });
        for (SceneSystem* s : systems) s->FixedStep(*this);
        time.EndFixedStep();
    }
    RunPendingStarts();
    ForEachComponent(kUpdatePass, [](Component& c) { c.Update(); });
    routines.ResumeAll();
    ForEachComponent(kLatePass, [](Component& c) { c.LateUpdate(); });
    for (SceneSystem* s : systems) s->EndFrame(*this);
    SweepDestroyed();
    PruneEnabled();
}

void Scene::SweepDestroyed() {
    while (!destroyQueue.empty()) {
        GameObject* object = Resolve(destroyQueue.back());
        destroyQueue.pop_back();
        if (!object) continue; // already swept with its parent
        if (object->activeInHierarchy) {
            object->activeSelf = false;
            object->PropagateActive(object->Parent() ? object->Parent()->activeInHierarchy : true);
        }
        // Children first, so that each object's OnDestroy still sees its parent.
        std::vector<GameObject*> doomed;
        auto collect = [&doomed](auto& self, GameObject& o) -> void {
            for (Transform* child : o.transform.children) self(self, child->owner);
            doomed.push_back(&o);
        };
        collect(collect, *object);
        for (GameObject* o : doomed)
            for (auto& c : o->components) {
                routines.StopAll(c.get());
                c->Set(Component::kDestroyed);
                if (c->awoken) c->OnDestroy();
                componentsDirty = true;
            }
        object->DetachFromParent();
        for (GameObject* o : doomed) {
            for (auto& c : o->components) {
                for (int pass = 0; pass < kPassCount; ++pass) {
                    if (!(c->listedIn & (1u << pass))) continue;
                    std::vector<Enabled>& list = enabledComponents[static_cast<size_t>(pass)];
                    auto it = AfterOrder(list, c->order);
                    if (it != list.begin() && (--it)->component == c.get()) it->component = nullptr;
                    enabledNeedsPruning = true;
                }
                std::replace(components.begin(), components.end(), c.get(),
                             static_cast<Component*>(nullptr));
                std::replace(startQueue.begin(), startQueue.end(), c.get(),
                             static_cast<Component*>(nullptr));
            }
            Slot& slot = slots[o->id.index];
            ++slot.generation;
            o->transform.children.clear();
            freeSlots.push_back(o->id.index);
            --liveObjects;
            slot.object.reset();
        }
    }
    if (componentsDirty) {
        components.erase(std::remove(components.begin(), components.end(), nullptr),
                         components.end());
        componentsDirty = false;
    }
}

void Scene::RemoveSystem(SceneSystem& system) {
    systems.erase(std::remove(systems.begin(), systems.end(), &system), systems.end());
}

void Scene::BroadcastFocus(bool focused) {
    ForEachComponent(kAllPass, [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Scene::BroadcastPause(bool paused) {
    ForEachComponent(kAllPass, [paused](Component& c) { c.OnApplicationPause(paused); });
}

} // namespace db
