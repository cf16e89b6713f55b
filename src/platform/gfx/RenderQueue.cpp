#include "platform/gfx/RenderQueue.h"

#include <algorithm>

#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture.h"

namespace db {

void RenderQueue::Clear() {
    vertices.clear();
    indices.clear();
    sortedIndices.clear();
    items.clear();
    batches.clear();
}

void RenderQueue::Begin(const Renderer& renderer, const Material& material, const Texture* texture) {
    Begin(material, texture, renderer.SortingLayerIndex(), renderer.sortingOrder);
    items.back().serial = renderer.Serial();
}

void RenderQueue::Begin(const Material& material, const Texture* texture, int layer, int order) {
    DrawItem item;
    item.material = &material;
    item.texture = texture;
    item.materialId = material.Id();
    item.textureId = texture ? texture->Id() : 0;
    item.layer = layer;
    item.order = order;
    item.firstIndex = std::uint32_t(indices.size());
    item.sequence = std::uint32_t(items.size());
    items.push_back(item);
    itemFirstVertex = std::uint32_t(vertices.size());
}

std::uint32_t RenderQueue::AddVertex(const Vertex& v) {
    vertices.push_back(v);
    return std::uint32_t(vertices.size()) - 1 - itemFirstVertex;
}

void RenderQueue::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(itemFirstVertex + a);
    indices.push_back(itemFirstVertex + b);
    indices.push_back(itemFirstVertex + c);
    items.back().indexCount += 3;
}

void RenderQueue::AddQuad(const glm::vec2 (&corners)[4], const glm::vec4& uv, const glm::vec4& color) {
    AddQuad(corners, corners, uv, color);
}

void RenderQueue::AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&local)[4], const glm::vec4& uv,
                          const glm::vec4& color) {
    std::uint32_t a = AddVertex({corners[0], {uv.x, uv.y}, color, local[0]});
    std::uint32_t b = AddVertex({corners[1], {uv.z, uv.y}, color, local[1]});
    std::uint32_t c = AddVertex({corners[2], {uv.z, uv.w}, color, local[2]});
    std::uint32_t d = AddVertex({corners[3], {uv.x, uv.w}, color, local[3]});
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void RenderQueue::Finish() {
    std::sort(items.begin(), items.end(), [](const DrawItem& x, const DrawItem& y) {
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        // Equal keys are grouped by material and texture so that they batch.
        if (x.materialId != y.materialId) return x.materialId < y.materialId;
        if (x.textureId != y.textureId) return x.textureId < y.textureId;
        if (x.serial != y.serial) return x.serial < y.serial;
        return x.sequence < y.sequence;
    });
    sortedIndices.clear();
    sortedIndices.reserve(indices.size());
    batches.clear();
    for (const DrawItem& item : items) {
        if (item.indexCount == 0) continue;
        bool joins = !batches.empty() && batches.back().material == item.material &&
                     batches.back().texture == item.texture && !item.material->grabScreen;
        if (!joins) batches.push_back({item.material, item.texture, std::uint32_t(sortedIndices.size()), 0});
        sortedIndices.insert(sortedIndices.end(), indices.begin() + item.firstIndex,
                             indices.begin() + item.firstIndex + item.indexCount);
        batches.back().indexCount += item.indexCount;
    }
}

} // namespace db
