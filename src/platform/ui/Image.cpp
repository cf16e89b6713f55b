#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"

namespace db {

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
        glm::vec2 natural{s->TextureRect().z, s->TextureRect().w};
        if (natural.x > 0 && natural.y > 0 && area.size.x > 0 && area.size.y > 0) {
            float scale = std::min(area.size.x / natural.x, area.size.y / natural.y);
            glm::vec2 size = natural * scale;
            area = {area.Center() - size * 0.5f, size};
        }
    }
    UiQuad q{area};
    q.color = FinalColor();
    if (s) {
        q.texture = s->GetTexture();
        q.uv = s->UVRect();
    }
    q.source = &GetGameObject();
    list.Add(*r, q);
}

} // namespace db
