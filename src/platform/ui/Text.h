#pragma once
// A user-interface text: a UTF-8 string in a font at a size in canvas units, aligned in its
// rectangle and wrapped to its width (or left to overflow). The glyphs are rendered into a
// coverage bitmap at the screen's pixel size, kept until the string, the font, the size or
// the wrapping width changes; colour and alpha changes cost no redraw.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Fields.h"
#include "platform/gfx/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace db {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };

template <> struct EnumTraits<TextAnchor> { static std::span<const EnumEntry> Entries(); };
template <> struct EnumTraits<HorizontalWrapMode> { static std::span<const EnumEntry> Entries(); };

class Text : public Graphic {
public:
    std::string text;
    AssetRef<Font> font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1.0f;

    void Fields(FieldVisitor& v) override;

    const std::string& GetText() const { return text; }
    // Copied into the storage the text already has, so that showing a text no longer than
    // one shown before (or reserved) takes no heap.
    void SetText(std::string_view s) { text.assign(s); }
    void ReserveText(std::size_t bytes) { text.reserve(bytes); }
    Font* GetFont() const { return font.Get(); }
    void SetFont(Font* f);

    // Renders the bitmap if anything it depends on changed; returns it (empty without a
    // usable font or text). `pixelScale` is screen pixels per canvas unit.
    const TextBitmap& Bitmap(float pixelScale);
    // The bitmap as a white texture with the coverage as alpha, remade when it changes.
    const Texture* GetTexture(float pixelScale);
    // The lines of the last rendering.
    const std::vector<TextLine>& Lines() const { return lines; }
    // How often the bitmap was rendered (to check the cache).
    int RenderCount() const { return renderCount; }

    void Draw(UiDrawList& list) override;

private:
    struct Key {
        std::string text;
        const Font* font = nullptr;
        int pixelSize = 0;
        int wrapWidth = 0;
        float lineSpacing = 0;
    };
    Key rendered;
    TextBitmap bitmap;
    std::unique_ptr<Texture> texture;
    unsigned textureVersion = 0;
    std::vector<TextLine> lines;
    int renderCount = 0;
};

} // namespace db
