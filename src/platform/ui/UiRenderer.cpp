/*
 * Rebuilds the draw list on each Submit and passes its quads to the overlay queue, all with one
 * shared material.
 */
#include "platform/ui/UiRenderer.h"

#include "platform/gfx/Material.h"
#include "platform/gfx/RenderQueue.h"

namespace db {

namespace {
const Material& UiMaterial() {
    static Material material("UI", "Sprite");
    return material;
}
} // namespace

void UiRenderer::Submit(Scene& scene, RenderQueue& overlay) {
    list.Build(scene);
    const Material& material = UiMaterial();
    // Numbers the quads 0, 1, 2 and so on, carrying the list's order into the queue.
    int order = 0;
    for (const UiQuad& q : list.quads) {
        overlay.Begin(material, q.texture, 0, order++);
        overlay.AddQuad(q.corners, q.uv, q.color.ToVec4());
    }
}

} // namespace db
