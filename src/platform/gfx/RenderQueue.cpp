/*
 * Gathers geometry into items and turns them into sorted batches. Begin opens an item, the Add
 * calls extend the last one, and Finish runs when all are in; because it reorders the items,
 * nothing may be added to an open item afterwards. Vertices stay where they were submitted, and
 * only the indices are copied into draw order. Callers number vertices within their item, while
 * the stored indices count from the start of the whole vertex list.
 */
#include "platform/gfx/RenderQueue.h"

#include <algorithm>

#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture.h"

namespace db {

namespace {
bool Apart(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 bMin, glm::vec2 bMax) {
    // Touching counts as overlapping: an edge pixel may belong to both.
    return aMax.x < bMin.x || bMax.x < aMin.x || aMax.y < bMin.y || bMax.y < aMin.y;
}
} // namespace

// Clearing vectors keeps their capacity, so later frames can reuse the memory. The members not
// reset here are set again before use, by Begin, SetView or Finish.
void RenderQueue::Clear() {
    vertices.clear();
    indices.clear();
    sortedIndices.clear();
    items.clear();
    batches.clear();
    batchItems.clear();
    hasView = false;
}

void RenderQueue::SetView(glm::vec2 lo, glm::vec2 hi) {
    hasView = true;
    viewLo = lo;
    viewHi = hi;
}

bool RenderQueue::InView(glm::vec2 lo, glm::vec2 hi) const { return !hasView || !Apart(lo, hi, viewLo, viewHi); }

void RenderQueue::Begin(const Renderer& renderer, const Material& material, const Texture* texture) {
    Begin(material, texture, renderer.SortingLayerIndex(), renderer.sortingOrder);
    // Items opened without a renderer keep serial 0, and renderers count from 1, so among
    // otherwise equal keys the former are drawn first.
    items.back().serial = renderer.Serial();
}

void RenderQueue::Begin(const Material& material, const Texture* texture, int layer, int order) {
    DrawItem item;
    // Sorting and batching go by the material that really draws, so different materials that share
    // one can still meet in a batch.
    item.material = &material.Drawn();
    item.ownMaterial = &material;
    item.texture = texture;
    item.materialId = item.material->Id();
    item.textureId = texture ? texture->Id() : 0;
    item.layer = layer;
    item.order = order;
    item.firstIndex = std::uint32_t(indices.size());
    item.firstVertex = std::uint32_t(vertices.size());
    item.sequence = std::uint32_t(items.size());
    items.push_back(item);
    itemFirstVertex = std::uint32_t(vertices.size());
}

std::uint32_t RenderQueue::AddVertex(const Vertex& v) {
    DrawItem& item = items.back();
    // The first vertex sets the bounds outright; merging it with the zero defaults would stretch
    // the box to the origin and spoil the view and overlap tests.
    if (vertices.size() == itemFirstVertex) {
        item.boundsMin = item.boundsMax = v.position;
    } else {
        item.boundsMin = glm::min(item.boundsMin, v.position);
        item.boundsMax = glm::max(item.boundsMax, v.position);
    }
    vertices.push_back(v);
    ++item.vertexCount;
    return std::uint32_t(vertices.size()) - 1 - itemFirstVertex;
}

void RenderQueue::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // AddQuad calls PushTriangle directly, so only triangles added by hand clear this flag.
    items.back().quads = false;
    PushTriangle(a, b, c);
}

void RenderQueue::PushTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // An item starting at vertex 8 stores its own vertex 1 as 9.
    indices.push_back(itemFirstVertex + a);
    indices.push_back(itemFirstVertex + b);
    indices.push_back(itemFirstVertex + c);
    items.back().indexCount += 3;
}

void RenderQueue::AddQuad(const glm::vec2 (&corners)[4], const glm::vec4& uv, const glm::vec4& color) {
    AddQuad(corners, corners, uv, color);
}

void RenderQueue::AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&local)[4], const glm::vec4& uv,
                          const glm::vec4& color, glm::vec2 params) {
    // A mirrored uv rectangle (x max before x min) mirrors the place in it too.
    const float x0 = uv.x > uv.z ? 1.0f : 0.0f, y0 = uv.y > uv.w ? 1.0f : 0.0f;
    std::uint32_t a = AddVertex({corners[0], {uv.x, uv.y}, color, local[0], {x0, y0}, params});
    std::uint32_t b = AddVertex({corners[1], {uv.z, uv.y}, color, local[1], {1.0f - x0, y0}, params});
    std::uint32_t c = AddVertex({corners[2], {uv.z, uv.w}, color, local[2], {1.0f - x0, 1.0f - y0}, params});
    std::uint32_t d = AddVertex({corners[3], {uv.x, uv.w}, color, local[3], {x0, 1.0f - y0}, params});
    // Quads keep their vertices together, so that the renderer can split them into grids.
    if (a % 4 != 0) items.back().quads = false;
    PushTriangle(a, b, c);
    PushTriangle(a, c, d);
}

void RenderQueue::Finish() {
    std::sort(items.begin(), items.end(), [](const DrawItem& x, const DrawItem& y) {
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        // Equal keys are grouped by material and texture so that they batch.
        if (x.materialId != y.materialId) return x.materialId < y.materialId;
        if (x.textureId != y.textureId) return x.textureId < y.textureId;
        if (x.serial != y.serial) return x.serial < y.serial;
        // std::sort is not stable; the sequence is unique to each item, so the order is the same
        // on every run.
        return x.sequence < y.sequence;
    });
    constexpr std::uint32_t kNone = ~0u;
    batches.clear();
    batchOf.assign(items.size(), kNone);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        // Skipped items keep kNone in batchOf, which leaves them out of the batches though they
        // remain in Items().
        if (item.indexCount == 0) continue;
        if (!InView(item.boundsMin, item.boundsMax)) continue;
        // Walk back over the batches this item may be drawn before: it must overlap none of
        // them, and nothing moves before a screen grab, which reads all that came earlier.
        std::uint32_t join = kNone;
        if (!item.material->grabScreen) {
            for (std::size_t b = batches.size(); b-- > 0;) {
                const DrawBatch& batch = batches[b];
                // The match is tested before the overlap, since joining puts the item after those
                // already in that batch. For items A, B, A2, where A and A2 share material and
                // texture, A2 joins A only if it is apart from B.
                if (batch.material == item.material && batch.texture == item.texture) {
                    join = std::uint32_t(b);
                    break;
                }
                // The bounds enclose the whole batch, gaps included, so this may refuse a harmless
                // move but never allows one that changes the picture.
                if (batch.material->grabScreen || !Apart(item.boundsMin, item.boundsMax, batch.boundsMin, batch.boundsMax))
                    break;
            }
        }
        if (join == kNone) {
            join = std::uint32_t(batches.size());
            DrawBatch batch;
            batch.material = item.material;
            batch.texture = item.texture;
            batch.boundsMin = item.boundsMin;
            batch.boundsMax = item.boundsMax;
            batches.push_back(batch);
        } else {
            // Later items are tested against these bounds, so they must grow with each item that
            // joins.
            batches[join].boundsMin = glm::min(batches[join].boundsMin, item.boundsMin);
            batches[join].boundsMax = glm::max(batches[join].boundsMax, item.boundsMax);
        }
        batchOf[i] = join;
        ++batches[join].itemCount;
    }
    // Each batch's items in draw order, then their triangles batch after batch.
    std::uint32_t at = 0;
    // Counts become start positions: 2, 3 and 1 items give starts 0, 2 and 5. The count is then
    // zeroed to serve as the write position in the next loop, which brings it back to its full
    // value.
    for (DrawBatch& b : batches) {
        b.firstItem = at;
        at += b.itemCount;
        b.itemCount = 0;
    }
    batchItems.assign(at, 0);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (batchOf[i] != kNone) {
            DrawBatch& b = batches[batchOf[i]];
            batchItems[b.firstItem + b.itemCount++] = std::uint32_t(i);
        }
    sortedIndices.clear();
    sortedIndices.reserve(indices.size());
    for (DrawBatch& b : batches) {
        b.firstIndex = std::uint32_t(sortedIndices.size());
        for (std::uint32_t k = b.firstItem; k < b.firstItem + b.itemCount; ++k) {
            const DrawItem& item = items[batchItems[k]];
            // Indices already count from the start of the vertex list, so they can be copied
            // unchanged.
            sortedIndices.insert(sortedIndices.end(), indices.begin() + item.firstIndex,
                                 indices.begin() + item.firstIndex + item.indexCount);
        }
        b.indexCount = std::uint32_t(sortedIndices.size()) - b.firstIndex;
    }
}

} // namespace db
