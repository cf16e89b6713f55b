#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/gfx/Texture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"

namespace db {

namespace {
// One stretch of a sprite along an axis: from `drawnFrom` to `drawnTo` of its pixels as drawn
// it shows `storedFrom` to `storedTo` of its stored rectangle.
struct Piece {
    float drawnFrom, drawnTo, storedFrom, storedTo;
};

// The pieces a run kept once cuts an axis of `drawn` pixels into: up to the middle of the
// run's stored column the pixels as they are, then that column's middle held over the run,
// then the rest. Where the picture was filtered between two columns of the run it is the
// run's colour, and elsewhere it reads the same texels as before, so nothing changes.
int Pieces(const Sprite::Run& run, float drawn, Piece out[3]) {
    if (run.count <= 1) {
        out[0] = {0.0f, drawn, 0.0f, drawn};
        return 1;
    }
    const float held = float(run.at) + 0.5f, end = held + float(run.count - 1);
    out[0] = {0.0f, held, 0.0f, held};
    out[1] = {held, end, held, held};
    out[2] = {end, drawn, held, drawn - float(run.count - 1)};
    return 3;
}
} // namespace

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    Field(v, "sprite", sprite);
    Field(v, "preserveAspect", preserveAspect);
}

void Image::SetSprite(const Sprite* s) {
    if (s == sprite.Get()) return;
    // Bound by name where possible, so that copies of the object keep the sprite.
    if (!s)
        sprite = AssetRef<Sprite>();
    else if (!sprite.Bind(s->Name()) || sprite.Get() != s)
        sprite = AssetRef<Sprite>(const_cast<Sprite*>(s));
}

void Image::Draw(UiDrawList& list) {
    const RectTransform* r = Rect();
    if (!r) return;
    UiRect area = r->ScreenRect();
    const Sprite* s = sprite.Get();
    if (s && preserveAspect) {
        // Fit inside the rectangle, centred, without distorting the picture.
        glm::vec2 natural = s->PixelSize();
        if (natural.x > 0 && natural.y > 0 && area.size.x > 0 && area.size.y > 0) {
            float scale = std::min(area.size.x / natural.x, area.size.y / natural.y);
            glm::vec2 size = natural * scale;
            area = {area.Center() - size * 0.5f, size};
        }
    }
    UiQuad q{area};
    q.color = FinalColor();
    q.source = &GetGameObject();
    if (s) {
        q.texture = s->GetTexture();
        q.uv = s->UVRect();
    }
    if (!s || (s->Columns().count <= 1 && s->Rows().count <= 1)) {
        list.Add(*r, q);
        return;
    }
    // Stretchable art stored with its middle run once: drawn piece by piece.
    const glm::vec2 drawn = s->PixelSize();
    const glm::vec4 rect = s->TextureRect();
    const glm::vec2 page = q.texture ? glm::vec2(q.texture->Size()) : glm::vec2(rect.z, rect.w);
    Piece across[3], up[3];
    const int nx = Pieces(s->Columns(), drawn.x, across), ny = Pieces(s->Rows(), drawn.y, up);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const Piece& a = across[i];
            const Piece& b = up[j];
            const glm::vec2 lo = area.min + glm::vec2(a.drawnFrom, b.drawnFrom) / drawn * area.size;
            const glm::vec2 hi = area.min + glm::vec2(a.drawnTo, b.drawnTo) / drawn * area.size;
            q.rect = {lo, hi - lo};
            q.uv = {(rect.x + a.storedFrom) / page.x, (rect.y + b.storedFrom) / page.y,
                    (rect.x + a.storedTo) / page.x, (rect.y + b.storedTo) / page.y};
            list.Add(*r, q);
        }
}

} // namespace db
