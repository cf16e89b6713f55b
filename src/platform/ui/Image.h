#pragma once
// A user-interface picture: a sprite stretched over the element's rectangle, or a plain
// colour when it has no sprite. `preserveAspect` fits the sprite inside the rectangle
// without distorting it.
#include "platform/core/Asset.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/Graphic.h"

namespace db {

class Image : public Graphic {
public:
    AssetRef<Sprite> sprite;
    bool preserveAspect = false;

    void Fields(FieldVisitor& v) override;

    const Sprite* GetSprite() const { return sprite.Get(); }
    void SetSprite(const Sprite* s);

    void Draw(UiDrawList& list) override;
};

} // namespace db
