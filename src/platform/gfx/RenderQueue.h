#pragma once
// What the renderers want drawn this frame: vertices and triangles grouped in items, one
// item per renderer, each with its material, texture and sort keys. Sorting puts the items
// in draw order (sorting layer, order in layer, then grouped by material and texture, then
// the renderers' creation order); items with the same material and texture become one draw
// call when they follow each other, or when an item can move back to an earlier batch of
// its kind because it overlaps nothing drawn in between (the picture is the same, as no
// pixel sees another order). An item whose material draws with another (Material::DrawsWith)
// batches as that one's. Items wholly outside the view, when one is set, are dropped.
// Building and sorting need no GL, so draw order and batching are testable headless.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace db {

class Material;
class Renderer;
class Texture;

struct Vertex {
    glm::vec2 position; // world units
    glm::vec2 uv;
    glm::vec4 color;    // straight alpha; the shader premultiplies
    glm::vec2 local{0.0f}; // in the sprite's own frame (see SpriteRenderer::localFrame)
    glm::vec2 inRect{0.0f}; // where the vertex lies in its sprite's rectangle, 0..1
    // Values of the item's own that its shader reads per vertex (SpriteRenderer::vertexParams),
    // so that items differing only in them share a material and batch.
    glm::vec2 params{0.0f};
    // The values of the item's material that its shader takes per vertex (its "//@vertex"
    // list, packed in order); the renderer fills them in as it draws.
    glm::vec4 material[2]{glm::vec4(0.0f), glm::vec4(0.0f)};
};

struct DrawItem {
    // What draws the item: the program, uniforms and blending (Material::Drawn()).
    const Material* material = nullptr;
    // The renderer's material itself, which gives the values taken per vertex.
    const Material* ownMaterial = nullptr;
    const Texture* texture = nullptr; // nullptr: plain white
    int layer = 0;
    int order = 0;
    std::uint64_t materialId = 0;
    std::uint64_t textureId = 0;
    std::uint64_t serial = 0;
    std::uint32_t sequence = 0; // submission order, for items of one renderer
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    // The item is only quads made by AddQuad (four vertices, two triangles each).
    bool quads = true;
    glm::vec2 boundsMin{0.0f}, boundsMax{0.0f};
};

// Sorted items that one draw call covers, in their draw order.
struct DrawBatch {
    const Material* material = nullptr;
    const Texture* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::uint32_t firstItem = 0; // into BatchItems()
    std::uint32_t itemCount = 0;
    glm::vec2 boundsMin{0.0f}, boundsMax{0.0f};
};

class RenderQueue {
public:
    // Empties the queue, and forgets the view.
    void Clear();
    // The rectangle (in the vertices' units) that this frame shows: Finish drops the items
    // wholly outside it, and a renderer may leave them out rather than build them.
    void SetView(glm::vec2 viewMin, glm::vec2 viewMax);
    // Whether the rectangle from `lo` to `hi` reaches the view (true while there is none).
    bool InView(glm::vec2 lo, glm::vec2 hi) const;
    // Opens an item; the vertices and triangles added until the next Begin belong to it.
    void Begin(const Renderer& renderer, const Material& material, const Texture* texture);
    // Corners counter-clockwise from bottom-left; uv is (x min, y min, x max, y max).
    void AddQuad(const glm::vec2 (&corners)[4], const glm::vec4& uv, const glm::vec4& color);
    // The same with the corners in the sprite's own frame as well, and the item's own values.
    void AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&local)[4], const glm::vec4& uv,
                 const glm::vec4& color, glm::vec2 params = glm::vec2(0.0f));
    // Opens an item that belongs to no renderer (screen overlays); it sorts by the keys given.
    void Begin(const Material& material, const Texture* texture, int layer, int order);
    // Returns the vertex's number within the current item, for AddTriangle.
    std::uint32_t AddVertex(const Vertex& v);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    // Sorts the items and merges them into batches, leaving out those outside the view.
    void Finish();

    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<std::uint32_t>& Indices() const { return sortedIndices; }
    const std::vector<DrawItem>& Items() const { return items; }
    const std::vector<DrawBatch>& Batches() const { return batches; }
    // Indices into Items() of each batch's items (DrawBatch::firstItem, itemCount).
    const std::vector<std::uint32_t>& BatchItems() const { return batchItems; }

private:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;       // as submitted
    std::vector<std::uint32_t> sortedIndices; // in draw order
    std::vector<DrawItem> items;
    std::vector<DrawBatch> batches;
    std::vector<std::uint32_t> batchItems;
    std::vector<std::uint32_t> batchOf; // per sorted item while batching
    std::uint32_t itemFirstVertex = 0;
    bool hasView = false;
    glm::vec2 viewLo{0.0f}, viewHi{0.0f};
    void PushTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
};

} // namespace db
