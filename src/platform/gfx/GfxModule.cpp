#include "platform/gfx/GfxModule.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/SpriteRenderer.h"

namespace db {

void RegisterGfxTypes() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    Sprites::RegisterAssetKind();
    Materials::RegisterAssetKind();
}

} // namespace db
