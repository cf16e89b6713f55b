#pragma once
// What the user interface wants drawn this frame, back to front, in screen pixels: plain,
// sprite-textured and text quads, each with its final colour (tint and canvas group alpha
// applied). Building the list needs no GL, so layout and looks are testable headless;
// UiRenderer turns it into the renderer's overlay geometry.
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Color.h"
#include "platform/ui/RectTransform.h"

namespace db {

class GameObject;
class Texture;
struct TextBitmap;

struct UiQuad {
    UiRect rect; // upright; `corners` are where it shows
    glm::vec2 corners[4]{};     // counter-clockwise from the lower left, after turns
    Color color;
    const Texture* texture = nullptr;   // null: plain colour
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f}; // x min, y min, x max, y max
    const TextBitmap* text = nullptr;   // set for texts: the glyph coverage drawn
    const GameObject* source = nullptr; // the element that asked for it
};

class Scene;

struct UiDrawList {
    std::vector<UiQuad> quads;
    void Clear() { quads.clear(); }
    // Adds a quad for the element's rectangle `rect` (upright layout), turned as it shows.
    void Add(const RectTransform& element, UiQuad quad);
    // Fills the list with the scene's shown canvases: by sorting order, then each tree
    // depth-first, a parent before its children. Fully transparent quads are left out.
    void Build(Scene& scene);

private:
    std::vector<class Canvas*> canvases; // kept to avoid an allocation per frame
};

} // namespace db
