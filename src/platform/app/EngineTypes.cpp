/*
 * Calls the registration function of each engine module in turn, so that one call makes the whole
 * set known.
 */
#include "platform/app/EngineTypes.h"

#include "platform/anim/AnimModule.h"
#include "platform/data/Template.h"
#include "platform/gfx/GfxModule.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/ui/UiModule.h"

namespace db {

void RegisterEngineTypes() {
    Templates::RegisterAssetKind();
    RegisterPhysicsTypes();
    RegisterGfxTypes();
    RegisterAnimTypes();
    RegisterUiTypes();
}

}  // namespace db
