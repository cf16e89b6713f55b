/*
 * Enters three component classes in the registry; each name is a separate string, so renaming a
 * class does not change its registered name.
 */
#include "player/RegisterPlayer.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/gfx/Material.h"
#include "player/OffscreenArrow.h"
#include "player/Surface.h"
#include "player/Zunn.h"

namespace deepbreath {

void RegisterPlayerComponents() {
    db::ComponentRegistry::Register<Zunn>("Zunn");
    db::ComponentRegistry::Register<Surface>("Surface");
    db::ComponentRegistry::Register<OffscreenArrow>("OffscreenArrow");
}

} // namespace deepbreath
