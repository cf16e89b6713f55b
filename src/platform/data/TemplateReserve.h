#pragma once
// Instances of one template made ahead of need, while the level loads, so that a pool that
// runs dry mid-game takes one instead of building it from the template then. They are made
// asleep under a hidden holder (no callbacks), then woken a few at a time in quiet frames
// by WakeOne (Awake and OnEnable at the scene's root, then deactivated), so that neither
// building nor waking falls in a busy frame. A taken one is active at the root, as a fresh
// instance of the template would be; when the reserve is empty, Take makes a fresh instance.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Handle.h"

namespace db {

class GameObject;
class Scene;
class Template;

class TemplateReserve {
public:
    // Adds `count` sleeping instances of the template; the holder is made on first use.
    void Fill(Scene& scene, const Template& t, int count);
    // The same for a template field; one left unset fills nothing.
    void Fill(Scene& scene, const AssetRef<Template>& t, int count);
    // Wakes the next sleeping instance; false when none is left asleep.
    bool WakeOne(Scene& scene);
    // The oldest instance left, now active at the root, or a fresh one.
    GameObject& Take(Scene& scene, const Template& t);
    // Instances still waiting, asleep or awake.
    std::size_t Size() const { return entries.size() - next; }

private:
    struct Entry {
        ObjectId id;
        bool deactivated = false; // woken, then switched off by the reserve
    };
    ObjectId holder{};
    std::vector<Entry> entries; // in the order they were made
    std::size_t next = 0;       // the next to take
    std::size_t woken = 0;      // entries before this one are awake at the root
};

// Room in each of a pool's lists for `count` members (a negative count, a data fault, is
// none), so that the lists never grow in play; room already there is kept.
template <class... Lists>
void ReserveRoom(int count, Lists&... lists) {
    const std::size_t n = static_cast<std::size_t>(std::max(count, 0));
    (lists.reserve(std::max(lists.capacity(), n)), ...);
}

} // namespace db
