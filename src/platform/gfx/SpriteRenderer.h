#pragma once
// Draws a sprite at its object's transform: the pivot sits at the object's position, the
// sprite's world size follows its pixels per unit and the transform's scale. `color`
// tints it (multiplied, alpha included); flipX and flipY mirror it about the pivot.
#include "platform/core/Color.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Sprite.h"

namespace db {

class SpriteRenderer : public Renderer {
public:
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    const Sprite* GetSprite() const { return sprite.Get(); }
    void SetSprite(const Sprite* s);

    // The four corners in world units, counter-clockwise from bottom-left (before flips).
    void WorldCorners(glm::vec2 (&corners)[4]) const;

    void Submit(RenderQueue& queue) override;
    void Fields(FieldVisitor& v) override;

private:
    AssetRef<Sprite> sprite;
};

} // namespace db
