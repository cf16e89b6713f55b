#pragma once
// What the renderers want drawn this frame: vertices and triangles grouped in items, one
// item per renderer, each with its material, texture and sort keys. Sorting puts the items
// in draw order (sorting layer, order in layer, then grouped by material and texture, then
// the renderers' creation order); runs
// of items with the same material and texture become one draw call. Building and sorting
// need no GL, so draw order and batching are testable headless.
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
    glm::vec2 local{0.0f}; // in the sprite's own frame, world units from its pivot
};

struct DrawItem {
    const Material* material = nullptr;
    const Texture* texture = nullptr; // nullptr: plain white
    int layer = 0;
    int order = 0;
    std::uint64_t materialId = 0;
    std::uint64_t textureId = 0;
    std::uint64_t serial = 0;
    std::uint32_t sequence = 0; // submission order, for items of one renderer
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// A run of sorted items that one draw call covers.
struct DrawBatch {
    const Material* material = nullptr;
    const Texture* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class RenderQueue {
public:
    void Clear();
    // Opens an item; the vertices and triangles added until the next Begin belong to it.
    void Begin(const Renderer& renderer, const Material& material, const Texture* texture);
    // Corners counter-clockwise from bottom-left; uv is (x min, y min, x max, y max).
    void AddQuad(const glm::vec2 (&corners)[4], const glm::vec4& uv, const glm::vec4& color);
    // The same with the corners in the sprite's own frame as well.
    void AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&local)[4], const glm::vec4& uv,
                 const glm::vec4& color);
    // Opens an item that belongs to no renderer (screen overlays); it sorts by the keys given.
    void Begin(const Material& material, const Texture* texture, int layer, int order);
    // Returns the vertex's number within the current item, for AddTriangle.
    std::uint32_t AddVertex(const Vertex& v);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    // Sorts the items and merges them into batches.
    void Finish();

    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<std::uint32_t>& Indices() const { return sortedIndices; }
    const std::vector<DrawItem>& Items() const { return items; }
    const std::vector<DrawBatch>& Batches() const { return batches; }

private:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;       // as submitted
    std::vector<std::uint32_t> sortedIndices; // in draw order
    std::vector<DrawItem> items;
    std::vector<DrawBatch> batches;
    std::uint32_t itemFirstVertex = 0;
};

} // namespace db
