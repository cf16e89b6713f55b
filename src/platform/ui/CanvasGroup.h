#pragma once
// Shared state for a subtree of user-interface elements: `alpha` multiplies the opacity of
// everything below it (nested groups multiply); a non-interactable group disables the
// selectables below it; a group that does not block raycasts lets the pointer through its
// elements to whatever lies underneath.
#include <span>
#include <vector>

#include "platform/core/Component.h"

namespace db {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the multiplication at this group: groups above it do not count.
    bool ignoreParentGroups = false;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The alpha, interactable and blocking state that the groups above an object give it.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject& object);
    // The same in two steps, for code that asks every frame while the hierarchy stays put:
    // the enabled groups on the object and all its parents, nearest first (those beyond an
    // ignoreParentGroups too, since the flag may change), then the effect they give now.
    static void GroupsOn(const GameObject& object, std::vector<const CanvasGroup*>& groups);
    static Effect EffectOf(std::span<const CanvasGroup* const> groups);

private:
    // Adds this group's share to the effect; true when the groups above no longer count.
    bool AddTo(Effect& e) const;
};

} // namespace db
