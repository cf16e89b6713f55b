/*
 * Makes the renderer's components and assets known to the shared registries by name, which has to
 * happen before data that uses them is loaded.
 */
#include "platform/gfx/GfxModule.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Light.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/TrailRenderer.h"

namespace db {

void RegisterGfxTypes() {
    // These strings are the names the types are looked up by, so changing one breaks data written
    // with it.
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<LineRenderer>("LineRenderer");
    ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<Light>("Light");
    Sprites::RegisterAssetKind();
    Materials::RegisterAssetKind();
}

} // namespace db
