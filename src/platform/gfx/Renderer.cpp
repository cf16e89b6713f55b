/*
 * Keeps the list of enabled renderers and decides which material each draws with: its own
 * instance, else the shared one, else the default. Enabling adds a renderer to the list; disabling
 * or destroying removes it.
 */
#include "platform/gfx/Renderer.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/gfx/SortingLayers.h"

namespace db {

namespace {
std::vector<Renderer*>& ActiveList() {
    static std::vector<Renderer*> list;
    return list;
}

// Fills the gap with the last entry, so the list's order is not kept. A renderer not listed is
// ignored, which lets the destructor run after OnDisable.
void Forget(Renderer* r) {
    auto& list = ActiveList();
    auto it = std::find(list.begin(), list.end(), r);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

std::uint64_t nextSerial = 1;
} // namespace

Renderer::Renderer() : serial(nextSerial++) {}

Renderer::~Renderer() { Forget(this); }

const std::vector<Renderer*>& Renderer::Active() { return ActiveList(); }

Material* Renderer::SharedMaterial() const { return ownMaterial ? ownMaterial.get() : material.Get(); }

void Renderer::SetSharedMaterial(Material* m) {
    // An own instance would hide the shared material, so it goes first.
    ownMaterial.reset();
    // Bound by name when it is a library material, so that copies of the object keep it.
    if (!m || !material.Bind(m->Name()) || material.Get() != m) material = AssetRef<Material>(m);
}

Material* Renderer::GetMaterial() {
    // Copies the material on the first call, so changes through the result touch this renderer
    // alone.
    if (!ownMaterial) ownMaterial = std::make_unique<Material>(Material::InstanceOf(DrawMaterial()));
    return ownMaterial.get();
}

void Renderer::SetMaterial(const Material* m) {
    if (!m) {
        SetSharedMaterial(nullptr);
        return;
    }
    // Assigning into the existing instance keeps pointers from GetMaterial valid.
    if (ownMaterial)
        *ownMaterial = Material::InstanceOf(*m);
    else
        ownMaterial = std::make_unique<Material>(Material::InstanceOf(*m));
}

const Material& Renderer::DrawMaterial() const {
    if (const Material* m = SharedMaterial()) return *m;
    return Materials::Default();
}

int Renderer::SortingLayerIndex() const { return SortingLayers::IndexOf(sortingLayer); }

void Renderer::Fields(FieldVisitor& v) {
    Field(v, "sortingLayer", sortingLayer);
    Field(v, "sortingOrder", sortingOrder);
    Field(v, "material", material);
}

void Renderer::OnEnable() {
    // Removing first prevents a double entry.
    Forget(this);
    ActiveList().push_back(this);
}

void Renderer::OnDisable() { Forget(this); }

} // namespace db
