#pragma once
// The base of everything that draws in the world: sprites, lines, trails, particles. It
// holds the sorting layer, the order in layer and the material. SharedMaterial() is the
// material asset (shared with every renderer that names it); GetMaterial() makes and
// returns the renderer's own copy, which is then what it draws with. Enabled renderers of
// active objects submit their geometry each frame through Submit().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/gfx/Material.h"

namespace db {

class RenderQueue;

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    // What the renderer draws with: its own copy when it has one, else the asset.
    Material* SharedMaterial() const;
    // Draws with this shared material and drops the own copy.
    void SetSharedMaterial(Material* material);
    // The renderer's own copy of its material, made on the first call.
    Material* GetMaterial();
    // Draws with an own copy of `material` (the renderer's material assignment).
    void SetMaterial(const Material* material);
    bool HasOwnMaterial() const { return ownMaterial != nullptr; }

    int SortingLayerIndex() const;
    // Creation order, the last tie-breaker of the draw order.
    std::uint64_t Serial() const { return serial; }

    virtual void Submit(RenderQueue& queue) = 0;

    // Enabled renderers on active objects, in no particular order.
    static const std::vector<Renderer*>& Active();

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The material to submit with: never null.
    const Material& DrawMaterial() const;

private:
    AssetRef<Material> material;
    std::unique_ptr<Material> ownMaterial;
    std::uint64_t serial;
};

} // namespace db
