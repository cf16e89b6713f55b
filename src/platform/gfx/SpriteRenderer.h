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
    // Values of this sprite's own that its shader reads per vertex (lit sprites: x how
    // see-through a TRANSLUCENT body is, y a white flash), so that sprites differing only
    // in them share their material, its lights and fog, and batch.
    glm::vec2 vertexParams{0.0f};
    // The frame the vertices' `local` is given in: (local - xy) / zw, local being world
    // units from the pivot before mirroring (a TRANSLUCENT body's hollow: centre, half size).
    glm::vec4 localFrame{0.0f, 0.0f, 1.0f, 1.0f};

    const Sprite* GetSprite() const { return sprite.Get(); }
    void SetSprite(const Sprite* s);
    // Room for sprite names up to `bytes` long, so that an animation setting frames takes
    // no heap in play (the name is kept, for copies of the object).
    void ReserveSpriteName(std::size_t bytes) { sprite.ReserveName(bytes); }

    // The four corners in world units, counter-clockwise from bottom-left (before flips).
    void WorldCorners(glm::vec2 (&corners)[4]) const;

    void Submit(RenderQueue& queue) override;
    void Fields(FieldVisitor& v) override;

private:
    AssetRef<Sprite> sprite;
};

} // namespace db
