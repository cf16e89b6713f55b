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
    int order = 0;
    for (const UiQuad& q : list.quads) {
        glm::vec2 lo = q.rect.min, hi = q.rect.Max();
        const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        overlay.Begin(material, q.texture, 0, order++);
        overlay.AddQuad(corners, q.uv, q.color.ToVec4());
    }
}

} // namespace db
