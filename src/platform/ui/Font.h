#pragma once
// A typeface for user-interface texts, named in assets/fonts/fonts.json and read from the
// system's font files (Debian's fonts packages) on first use. One font file is opened once
// per pixel size. SDL2_ttf has no fallback between fonts, so each language needs a font
// that covers its script; HasGlyph lets callers (and tests) check coverage.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace db {

// A coverage bitmap (one byte per pixel, 255 = fully inside a glyph), rows from the top.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> coverage;
    // Changes whenever the pixels change, so the renderer knows to upload them again.
    unsigned version = 0;

    unsigned char At(int x, int y) const { return coverage[static_cast<size_t>(y) * width + x]; }
};

class Font {
public:
    static constexpr const char* kAssetKind = "font";

    Font(std::string name, std::string path, int faceIndex);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return name; }
    const std::string& Path() const { return path; }
    int FaceIndex() const { return faceIndex; }
    // False when the file cannot be opened (the reason is logged once).
    bool Usable() const;

    // Horizontal advance of a UTF-8 run, in pixels at the size.
    int Width(std::string_view utf8, int pixelSize) const;
    // Distance between baselines of consecutive lines at the size.
    int LineSkip(int pixelSize) const;
    int Ascent(int pixelSize) const;
    bool HasGlyph(char32_t codepoint) const;
    // Adds the glyph coverage of a single line to `into` with its top-left at (x, y);
    // pixels outside the bitmap are clipped.
    void DrawLine(std::string_view utf8, int pixelSize, TextBitmap& into, int x, int y) const;

private:
    _TTF_Font* AtSize(int pixelSize) const;

    std::string name;
    std::string path;
    int faceIndex;
    mutable std::map<int, _TTF_Font*> sizes;
    mutable bool failed = false;
};

namespace Fonts {
// Reads the font list (name -> file path and face index) and makes fonts resolvable by
// name from data files (kind "font"). A bad list is a DataError naming the file.
void LoadManifest(const std::string& file);
// Makes the kind "font" resolve from assets/fonts/fonts.json, read on first use.
void RegisterAssetKind();
// The font of that name, or nullptr.
Font* Find(std::string_view name);
void Clear();
} // namespace Fonts

} // namespace db
