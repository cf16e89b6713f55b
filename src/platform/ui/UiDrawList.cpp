/*
 * Collects the quads of a scene's canvases into one flat list. Build empties the list, asks Canvas
 * for the sorted roots and walks each tree; every enabled graphic on the way draws itself into the
 * list, and Add works out the corners of a quad.
 */
#include "platform/ui/UiDrawList.h"

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace db {

namespace {
void DrawTree(GameObject& object, UiDrawList& list) {
    // An inactive object or a disabled canvas cuts off its whole subtree, whereas a disabled
    // graphic below skips only its own quads and its children still draw.
    if (!object.ActiveInHierarchy()) return;
    if (const Canvas* c = object.GetComponent<Canvas>(); c && !c->Enabled()) return;
    if (Graphic* g = object.GetComponent<Graphic>(); g && g->Enabled()) {
        // Marks where this graphic's quads begin, so the alpha check below leaves earlier ones
        // alone. After an erase the index stays, because the next quad has slid into its place.
        size_t before = list.quads.size();
        g->Draw(list);
        // Invisible quads cost a draw and change nothing on screen.
        for (size_t i = before; i < list.quads.size();)
            if (list.quads[i].color.a <= 0.0f)
                list.quads.erase(list.quads.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
    }
    for (Transform* child : object.GetTransform().Children()) DrawTree(child->Owner(), list);
}
} // namespace

void UiDrawList::Add(const RectTransform& element, UiQuad q) {
    glm::vec2 lo = q.rect.min, hi = q.rect.Max();
    const glm::vec2 upright[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    bool turned = element.Turned();
    for (int i = 0; i < 4; ++i) q.corners[i] = turned ? element.TurnedPoint(upright[i]) : upright[i];
    quads.push_back(q);
}

void UiDrawList::Build(Scene& scene) {
    quads.clear();
    canvases.clear();
    Canvas::SortedRootCanvases(scene, canvases);
    for (Canvas* c : canvases) DrawTree(c->GetGameObject(), *this);
}

} // namespace db
