/*
 * Registers the two component types itself and leaves each asset kind to the class that holds
 * those assets.
 */
#include "platform/anim/AnimModule.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"

namespace db {

void RegisterAnimTypes() {
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<Animation>("Animation");
    Clips::RegisterAssetKind();
    AnimatorControllers::RegisterAssetKind();
}

} // namespace db
