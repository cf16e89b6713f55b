/*
 * Draw asks GetTexture for the text at the current pixel scale, and GetTexture asks Bitmap, which
 * breaks the string into lines and draws them only when its stored key no longer matches. Each
 * rendering raises the bitmap's version, and GetTexture compares that number with the one its
 * texture was made from. Draw then places a quad of the bitmap's exact pixel size within the
 * element's screen rectangle.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"

namespace db {

namespace {
// The numbers must keep this row-by-row order, because the fractions below are computed from them.
constexpr EnumEntry kAnchors[] = {
    {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
    {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}};
constexpr EnumEntry kWrapModes[] = {{"Wrap", 0}, {"Overflow", 1}};

// 0 left/top, 0.5 centre, 1 right/bottom.
float HorizontalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// MiddleRight is 5: 5 / 3 = 1 gives 0.5 down, and 5 % 3 = 2 gives 1 across.
float VerticalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }
} // namespace

std::span<const EnumEntry> EnumTraits<TextAnchor>::Entries() { return kAnchors; }
std::span<const EnumEntry> EnumTraits<HorizontalWrapMode>::Entries() { return kWrapModes; }

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    Field(v, "text", text);
    Field(v, "font", font);
    Field(v, "fontSize", fontSize);
    Field(v, "alignment", alignment);
    Field(v, "horizontalOverflow", horizontalOverflow);
    Field(v, "lineSpacing", lineSpacing);
}

// If binding by name fails or leads to a different font, the reference holds the given pointer
// itself.
void Text::SetFont(Font* f) {
    if (f == font.Get()) return;
    // Bound by name where possible, so that copies of the object keep the font.
    if (!f)
        font = AssetRef<Font>();
    else if (!font.Bind(f->Name()) || font.Get() != f)
        font = AssetRef<Font>(f);
}

const TextBitmap& Text::Bitmap(float pixelScale) {
    const Font* f = font.Get();
    // Size 14 at 1.5 pixels per unit renders at 21 pixels; very small scales still give 1.
    int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
    // Zero tells BreakLines not to wrap, so a wrapping rectangle is kept at 1 or more, however
    // narrow it is.
    int wrapWidth = 0;
    if (horizontalOverflow == HorizontalWrapMode::Wrap)
        if (const RectTransform* r = Rect()) wrapWidth = std::max(1, static_cast<int>(r->ScreenRect().size.x));
    // Compared in place: an unchanged text must cost no copy (no allocation per frame).
    if (renderCount > 0 && rendered.text == text && rendered.font == f && rendered.pixelSize == pixelSize &&
        rendered.wrapWidth == wrapWidth && rendered.lineSpacing == lineSpacing)
        return bitmap;

    rendered = Key{text, f, pixelSize, wrapWidth, lineSpacing};
    ++renderCount;
    lines.clear();
    bitmap.width = bitmap.height = 0;
    bitmap.coverage.clear();
    // Raised even when the result stays empty, so that a texture made from an earlier rendering no
    // longer matches.
    ++bitmap.version;
    if (!f || text.empty()) return bitmap;

    int px = pixelSize;
    BreakLines(text, wrapWidth, [&](std::string_view s) { return f->Width(s, px); }, lines);
    // With a font line skip of 20 and a spacing of 1.5, lines start 30 apart and three of them
    // take 30 * 2 + 20 = 80. BreakLines gives at least one line for non-empty text, so size() - 1
    // below cannot wrap around.
    int skip = std::max(1, static_cast<int>(std::lround(f->LineSkip(px) * lineSpacing)));
    int widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, l.width);
    // The last line keeps its full glyph height even when the spacing is tight.
    int height = skip * static_cast<int>(lines.size() - 1) + f->LineSkip(px);
    if (widest <= 0 || height <= 0) return bitmap;
    bitmap.width = widest;
    bitmap.height = height;
    bitmap.coverage.assign(static_cast<size_t>(widest) * height, 0);
    float across = HorizontalFraction(alignment);
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = static_cast<int>(std::lround((widest - lines[i].width) * across));
        f->DrawLine(lines[i].text, px, bitmap, x, static_cast<int>(i) * skip);
    }
    return bitmap;
}

const Texture* Text::GetTexture(float pixelScale) {
    const TextBitmap& b = Bitmap(pixelScale);
    if (b.width == 0 || b.height == 0) return nullptr;
    if (!texture || textureVersion != b.version) {
        // Premultiplied white: every channel is the coverage. Texture rows run bottom-up.
        std::vector<std::uint8_t> rgba(static_cast<size_t>(b.width) * b.height * 4);
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                // In a bitmap 10 rows high, texture row 0 takes bitmap row 9.
                unsigned char c = b.At(x, b.height - 1 - y);
                std::uint8_t* px = &rgba[(static_cast<size_t>(y) * b.width + x) * 4];
                px[0] = px[1] = px[2] = px[3] = c;
            }
        texture = std::make_unique<Texture>(glm::ivec2(b.width, b.height), std::move(rgba));
        textureVersion = b.version;
    }
    return texture.get();
}

void Text::Draw(UiDrawList& list) {
    const RectTransform* r = Rect();
    if (!r) return;
    const Texture* t = GetTexture(r->PixelScale().y);
    // GetTexture has just brought this member up to date for the same scale.
    const TextBitmap& b = bitmap;
    if (!t) return;
    UiRect area = r->ScreenRect();
    glm::vec2 size{static_cast<float>(b.width), static_cast<float>(b.height)};
    float fx = HorizontalFraction(alignment);
    float fy = 1.0f - VerticalFraction(alignment); // screen y grows upwards
    // An 80 by 20 bitmap centred in a 200 by 100 rectangle at the origin lands at (60, 40). Text
    // larger than the rectangle makes the difference negative, so centred text spills over equally
    // on both sides.
    glm::vec2 at = area.min + (area.size - size) * glm::vec2(fx, fy);
    // Whole pixels keep the glyphs crisp.
    at = glm::floor(at + glm::vec2(0.5f));
    UiQuad q{UiRect{at, size}};
    q.color = FinalColor();
    q.texture = t;
    // The quad only points at the bitmap and texture, which this object owns, so both must stay
    // unchanged while the quad is in use.
    q.text = &b;
    q.source = &GetGameObject();
    list.Add(*r, q);
}

} // namespace db
