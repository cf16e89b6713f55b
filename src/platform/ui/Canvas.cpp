#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/gfx/Camera.h"
#include "platform/ui/UiChanges.h"

namespace db {

std::vector<Canvas*>& Canvas::Live() {
    static std::vector<Canvas*> live;
    return live;
}

void Canvas::Fields(FieldVisitor& v) {
    Field(v, "sortingOrder", sortingOrder);
    Field(v, "referenceResolution", referenceResolution);
    Field(v, "matchWidthOrHeight", matchWidthOrHeight);
    Field(v, "scaleFactor", scaleFactor);
}

// The list is kept across scenes; a scene torn down without callbacks still destroys its
// components, so the destructor takes the canvas out as well.
Canvas::~Canvas() { OnDisable(); }

void Canvas::OnEnable() {
    Live().push_back(this);
    UiChanges::Mark();
}

void Canvas::OnDisable() {
    UiChanges::Mark();
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

float Canvas::ScaleFactor() const {
    if (!IsRootCanvas()) return RootCanvas().ScaleFactor();
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // Blend in log space so that halving one side and doubling the other cancel out.
    float logWidth = std::log2(ScreenSize().x / referenceResolution.x);
    float logHeight = std::log2(ScreenSize().y / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

UiRect Canvas::CanvasRect() const { return {glm::vec2(0.0f), ScreenSize() / ScaleFactor()}; }

bool Canvas::IsRootCanvas() const {
    const GameObject* parent = GetGameObject().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
    return *root;
}

bool Canvas::IsShown() const {
    if (!GetGameObject().ActiveInHierarchy() || !Enabled()) return false;
    for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (const Canvas* c = o->GetComponent<Canvas>(); c && !c->Enabled()) return false;
    return true;
}

glm::vec2 Canvas::ScreenSize() { return glm::vec2(Camera::RenderSize()); }

void Canvas::SortedRootCanvases(const Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Live())
        if (&c->GetScene() == &scene && c->IsRootCanvas() && c->IsShown()) out.push_back(c);
    // Insertion sort: stable like std::stable_sort, but without its temporary buffer (an
    // allocation every frame), and a scene has only a handful of canvases.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j - 1]->sortingOrder > out[j]->sortingOrder; --j) std::swap(out[j - 1], out[j]);
}

} // namespace db
