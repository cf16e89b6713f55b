/*
 * Folds the enabled groups from an object up through its parents into one effect, either in a
 * single walk or from a list gathered earlier. Both ways apply AddTo to the nearest group first.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Fields.h"
#include "platform/ui/UiChanges.h"

namespace db {

void CanvasGroup::Fields(FieldVisitor& v) {
    Field(v, "alpha", alpha);
    Field(v, "interactable", interactable);
    Field(v, "blocksRaycasts", blocksRaycasts);
    Field(v, "ignoreParentGroups", ignoreParentGroups);
}

// The alpha alone does not change what the pointer hits, but blocking does.
void CanvasGroup::OnEnable() { UiChanges::Mark(); }
void CanvasGroup::OnDisable() { UiChanges::Mark(); }

bool CanvasGroup::AddTo(Effect& e) const {
    // Alphas multiply, so 0.5 inside 0.5 gives 0.25, while the two flags can only turn off. This
    // group's share counts even when it ends the walk.
    e.alpha *= alpha;
    e.interactable = e.interactable && interactable;
    e.blocksRaycasts = e.blocksRaycasts && blocksRaycasts;
    return ignoreParentGroups;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    Effect e;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (g && g->Enabled() && g->AddTo(e)) break;
    }
    return e;
}

void CanvasGroup::GroupsOn(const GameObject& object, std::vector<const CanvasGroup*>& groups) {
    groups.clear();
    for (const GameObject* o = &object; o; o = o->Parent())
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->Enabled()) groups.push_back(g);
}

// Enabled() is not checked again here, so the list must be gathered anew after a group is
// switched, removed or moved.
CanvasGroup::Effect CanvasGroup::EffectOf(std::span<const CanvasGroup* const> groups) {
    Effect e;
    for (const CanvasGroup* g : groups)
        if (g->AddTo(e)) break;
    return e;
}

} // namespace db
