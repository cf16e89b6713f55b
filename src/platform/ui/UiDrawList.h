#pragma once
// What the user interface wants drawn this frame, back to front, in screen pixels: plain
// or sprite-textured quads and text bitmaps, each with its final colour (tint and canvas
// group alpha applied). Building the list needs no GL, so layout and looks are testable
// headless; the renderer turns it into draw calls.
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/RectTransform.h"

namespace db {

class Sprite;
class GameObject;
struct TextBitmap;

struct UiQuad {
    UiRect rect;
    Color color;
    const Sprite* sprite = nullptr;    // null: a plain colour (unless text is set)
    const TextBitmap* text = nullptr;  // coverage bitmap of a text, tinted by color
    const GameObject* source = nullptr; // the element that asked for it
};

class Scene;

struct UiDrawList {
    std::vector<UiQuad> quads;
    void Clear() { quads.clear(); }
    // Fills the list with the scene's shown canvases: by sorting order, then each tree
    // depth-first, a parent before its children. Fully transparent quads are left out.
    void Build(Scene& scene);

private:
    std::vector<class Canvas*> canvases; // kept to avoid an allocation per frame
};

} // namespace db
