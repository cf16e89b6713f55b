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

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    Effect e;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->Enabled()) continue;
        e.alpha *= g->alpha;
        e.interactable = e.interactable && g->interactable;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
        if (g->ignoreParentGroups) break;
    }
    return e;
}

} // namespace db
