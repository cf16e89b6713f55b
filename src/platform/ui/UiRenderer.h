#pragma once
// Hands the user interface to the renderer: each frame it builds the draw list of the
// scene's canvases and adds it to the renderer's screen-pixel overlay queue, in drawing
// order, with a material of its own (the plain sprite shader, untouched by the game's
// brightness and fog settings on the world's materials).
#include "platform/ui/UiDrawList.h"

namespace db {

class RenderQueue;
class Scene;

class UiRenderer {
public:
    void Submit(Scene& scene, RenderQueue& overlay);
    const UiDrawList& LastList() const { return list; }

private:
    UiDrawList list;
};

} // namespace db
