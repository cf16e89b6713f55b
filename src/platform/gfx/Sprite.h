#pragma once
// A sprite: a rectangle of a texture (usually an atlas page) with a pivot and a scale of
// pixels per world unit. Sprites are assets of kind "sprite", named by the art's group and
// file name ("creatures/jelly_bell_00"); the build packs assets/art into atlases and the
// table of rectangles is read on first use. "builtin/white" is a plain white unit square.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace db {

class Texture;

// A run of identical columns (or rows) of stretchable art that the atlas keeps once: the
// stored column `at` of the rectangle stands for `count` columns of the sprite as drawn (rows
// counted from the bottom). Only the interface's images draw such sprites.
struct SpriteRun {
    int at = 0;
    int count = 1;
};

class Sprite {
public:
    static constexpr const char* kAssetKind = "sprite";
    using Run = SpriteRun;

    Sprite(std::string name, const Texture* texture, glm::vec4 textureRect, glm::vec2 pivot,
           float pixelsPerUnit, Run columns = {}, Run rows = {});

    const std::string& Name() const { return name; }
    const Texture* GetTexture() const { return texture; }
    // x, y, width, height in texture pixels, origin bottom-left.
    const glm::vec4& TextureRect() const { return textureRect; }
    // (x min, y min, x max, y max) of the rectangle in 0..1 texture units.
    glm::vec4 UVRect() const;
    // 0..1 of the sprite, origin bottom-left.
    const glm::vec2& Pivot() const { return pivot; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    const Run& Columns() const { return columns; }
    const Run& Rows() const { return rows; }
    // Width and height in pixels as drawn: the stored rectangle with its runs stretched back.
    glm::vec2 PixelSize() const {
        return {textureRect.z + float(columns.count - 1), textureRect.w + float(rows.count - 1)};
    }
    // Width and height in world units.
    glm::vec2 WorldSize() const { return PixelSize() / pixelsPerUnit; }
    // Whether Sprites::Find gives this very sprite for its name. Looked up once: the library
    // keeps its sprites for good, and a sprite made outside it never becomes one of them.
    bool FoundByName() const;

private:
    std::string name;
    const Texture* texture;
    glm::vec4 textureRect;
    glm::vec2 pivot;
    float pixelsPerUnit;
    Run columns, rows;
    mutable signed char foundByName = -1; // -1: not looked up yet
};

namespace Sprites {
// Makes sprites resolvable by name from data files (kind "sprite").
void RegisterAssetKind();
// The sprite of that name, or nullptr. The atlas table is read on the first call.
const Sprite* Find(std::string_view name);
// Adds a sprite that lives outside the atlases (tests, generated art). Names are unique;
// adding a name again replaces the old one.
const Sprite& Add(const std::string& name, const Texture* texture, glm::vec4 textureRect,
                  glm::vec2 pivot, float pixelsPerUnit, Sprite::Run columns = {}, Sprite::Run rows = {});
// The folder where the atlas pages and their table are looked for.
std::string AtlasFolder();
// A frame's step of reading the atlas pages not yet drawn on other threads, largest first,
// and uploading them once read (Texture::ReadAhead, two at a time), so that no page's first
// draw waits for its file and no more than two decoded pages (13 MB at most) wait in memory.
// Called every frame of a windowed run: pages held back are read once they are asked for.
void ReadPagesAhead();
// Leaves the pages of an art group ("boss") out of the reading ahead until `Prepare` asks for
// them, for art shown only late in a game: its memory is then not taken before. Drawn before
// that, a page is read as it is first drawn, as any page not read yet.
void HoldBack(std::string_view group);
// Has a held-back group's pages read ahead from now on, a few seconds before they are shown.
void Prepare(std::string_view group);
} // namespace Sprites

} // namespace db
