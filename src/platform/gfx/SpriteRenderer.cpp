#include "platform/gfx/SpriteRenderer.h"

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/gfx/RenderQueue.h"

namespace db {

void SpriteRenderer::SetSprite(const Sprite* s) {
    if (s == sprite.Get()) return;
    if (!s) {
        // Emptied in place: the name keeps its room for the next sprite an animation sets.
        sprite.Bind({});
        return;
    }
    // Bound by name, so that copies of the object (templates, Instantiate) keep the sprite;
    // animations set frames every few frames, so the name is not looked up each time.
    if (s->FoundByName())
        sprite.BindFound(s->Name(), s);
    else
        sprite = AssetRef<Sprite>(const_cast<Sprite*>(s));
}

void SpriteRenderer::WorldCorners(glm::vec2 (&corners)[4]) const {
    const Sprite* s = sprite.Get();
    glm::vec2 size = s ? s->WorldSize() : glm::vec2(0.0f);
    glm::vec2 pivot = s ? s->Pivot() : glm::vec2(0.5f);
    glm::vec2 lo = -pivot * size, hi = (glm::vec2(1.0f) - pivot) * size;
    // Mirroring about the pivot: the far edge comes to the near side.
    if (flipX) {
        float l = lo.x;
        lo.x = -hi.x;
        hi.x = -l;
    }
    if (flipY) {
        float l = lo.y;
        lo.y = -hi.y;
        hi.y = -l;
    }
    glm::mat4 m = GetTransform().LocalToWorld();
    const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (int i = 0; i < 4; ++i) corners[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
}

void SpriteRenderer::Submit(RenderQueue& queue) {
    const Sprite* s = sprite.Get();
    if (!s || color.a <= 0.0f) return;
    glm::vec2 corners[4];
    WorldCorners(corners);
    // Most of the level's scenery is out of view at any time.
    if (!queue.InView(glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3])),
                      glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]))))
        return;
    glm::vec4 uv = s->UVRect();
    // The sprite's own frame before mirroring, so effects placed in the art follow it.
    glm::vec2 size = s->WorldSize();
    glm::vec2 lo = -s->Pivot() * size, hi = (glm::vec2(1.0f) - s->Pivot()) * size;
    lo = (lo - glm::vec2(localFrame)) / glm::vec2(localFrame.z, localFrame.w);
    hi = (hi - glm::vec2(localFrame)) / glm::vec2(localFrame.z, localFrame.w);
    glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    if (flipX) {
        std::swap(uv.x, uv.z);
        std::swap(local[0], local[1]);
        std::swap(local[2], local[3]);
    }
    if (flipY) {
        std::swap(uv.y, uv.w);
        std::swap(local[0], local[3]);
        std::swap(local[1], local[2]);
    }
    queue.Begin(*this, DrawMaterial(), s->GetTexture());
    queue.AddQuad(corners, local, uv, color.ToVec4(), vertexParams);
}

void SpriteRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    Field(v, "sprite", sprite);
    Field(v, "color", color);
    Field(v, "flipX", flipX);
    Field(v, "flipY", flipY);
}

} // namespace db
