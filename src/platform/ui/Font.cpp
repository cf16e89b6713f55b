/*
 * Keeps a table of named fonts, filled from a JSON manifest on the first lookup, and measures and
 * draws text with SDL_ttf. Opening is lazy: every measuring or drawing call goes through AtSize,
 * which opens the file for that pixel size and caches the handle. A font that cannot be opened
 * gives zero sizes and draws nothing instead of throwing, while a malformed manifest throws
 * DataError.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <filesystem>

#include <SDL_ttf.h>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"

namespace db {

namespace {
bool StartTtf() {
    // Decided once per process: a failed TTF_Init is remembered and not tried again.
    static bool started = TTF_WasInit() > 0 || TTF_Init() == 0;
    return started;
}

struct FontTable {
    std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
    bool manifestRead = false;
};
FontTable& Table() {
    static FontTable table;
    return table;
}
} // namespace

Font::Font(std::string n, std::string p, int face) : name(std::move(n)), path(std::move(p)), faceIndex(face) {}

// The handles given out by AtSize belong to the Font and end with it.
Font::~Font() {
    for (auto& [size, f] : sizes) TTF_CloseFont(f);
}

_TTF_Font* Font::AtSize(int pixelSize) const {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    if (auto it = sizes.find(pixelSize); it != sizes.end()) return it->second;
    // One failed open stops attempts at further sizes, which keeps the error to a single log line;
    // sizes already cached are still found above.
    if (failed || !StartTtf()) return nullptr;
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), pixelSize, faceIndex);
    if (!f) {
        Log::Error("font \"{}\": cannot open \"{}\" (face {}): {}", name, path, faceIndex, TTF_GetError());
        failed = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    sizes.emplace(pixelSize, f);
    return f;
}

bool Font::Usable() const { return AtSize(16) != nullptr; }

int Font::Width(std::string_view utf8, int pixelSize) const {
    TTF_Font* f = AtSize(pixelSize);
    if (!f || utf8.empty()) return 0;
    // SDL_ttf needs a terminated string and a string_view need not have an end mark, hence the
    // copy.
    std::string s(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

int Font::LineSkip(int pixelSize) const {
    TTF_Font* f = AtSize(pixelSize);
    return f ? TTF_FontLineSkip(f) : 0;
}

int Font::Ascent(int pixelSize) const {
    TTF_Font* f = AtSize(pixelSize);
    return f ? TTF_FontAscent(f) : 0;
}

bool Font::HasGlyph(char32_t codepoint) const {
    TTF_Font* f = AtSize(16);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codepoint)) != 0;
}

void Font::DrawLine(std::string_view utf8, int pixelSize, TextBitmap& into, int x, int y) const {
    TTF_Font* f = AtSize(pixelSize);
    if (!f || utf8.empty()) return;
    std::string s(utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return;
    // In RGBA32 the bytes lie in the order R, G, B, A on every platform, so the coverage is byte 3
    // of each pixel. Rows are stepped by pitch, which may exceed width * 4.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    const auto* pixels = static_cast<const unsigned char*>(rgba->pixels);
    for (int row = 0; row < rgba->h; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= into.height) continue;
        for (int col = 0; col < rgba->w; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= into.width) continue;
            unsigned char a = pixels[row * rgba->pitch + col * 4 + 3];
            unsigned char& dst = into.coverage[static_cast<size_t>(ty) * into.width + tx];
            // The larger value wins, so overlapping lines do not erase each other: 120 drawn over
            // 200 leaves 200.
            dst = std::max(dst, a);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

void Fonts::LoadManifest(const std::string& file) {
    Json root = ReadJsonFile(file);
    if (!root.is_object()) throw DataError(file, "", "expected an object of font names");
    for (auto& [fontName, entry] : root.items()) {
        std::string where = "/" + PointerToken(fontName);
        if (!entry.is_object() || !entry.contains("files") || !entry["files"].is_array())
            throw DataError(file, where, "expected {\"files\": [paths...], \"face\": index}");
        int face = 0;
        if (entry.contains("face")) {
            if (!entry["face"].is_number_integer()) throw DataError(file, where + "/face", "expected an integer");
            face = entry["face"].get<int>();
        }
        // The first file that exists wins: system fonts first, then copies beside the data.
        std::string chosen;
        // The loop runs on after a file is chosen so that a later entry of the wrong type is still
        // reported.
        for (size_t i = 0; i < entry["files"].size(); ++i) {
            const Json& candidate = entry["files"][i];
            if (!candidate.is_string())
                throw DataError(file, where + "/files/" + std::to_string(i), "expected a path");
            std::string p = candidate.get<std::string>();
            if (!p.empty() && p[0] != '/') p = AssetPaths::Resolve(p);
            if (chosen.empty() && std::filesystem::exists(p)) chosen = p;
        }
        if (chosen.empty()) {
            Log::Warning("font \"{}\" ({}): none of its files exists", fontName, file);
            // The font is registered even so: Find returns it, and the failure shows up when
            // AtSize tries to open the path.
            if (!entry["files"].empty()) chosen = entry["files"][0].get<std::string>();
        }
        // Loading a name again destroys its earlier Font, so pointers from Find must not be kept
        // across a load or Clear.
        Table().fonts[fontName] = std::make_unique<Font>(fontName, chosen, face);
    }
    Table().manifestRead = true;
}

void Fonts::RegisterAssetKind() {
    Assets::RegisterKind(Font::kAssetKind, [](std::string_view name) -> void* { return Find(name); });
}

Font* Fonts::Find(std::string_view name) {
    FontTable& t = Table();
    if (!t.manifestRead) {
        // Set before reading, so a missing or throwing manifest is not read again at each lookup;
        // Clear allows another try.
        t.manifestRead = true;
        std::string manifest = AssetPaths::Resolve("fonts/fonts.json");
        if (std::filesystem::exists(manifest)) LoadManifest(manifest);
    }
    auto it = t.fonts.find(name);
    return it == t.fonts.end() ? nullptr : it->second.get();
}

void Fonts::Clear() {
    Table().fonts.clear();
    Table().manifestRead = false;
}

} // namespace db
