#pragma once
// The renderer: draws the world as the main camera sees it into an offscreen target of the
// render size, then shows that target in the window (scaled to the drawable) and keeps it
// for screenshots. Each frame it collects the active renderers into a RenderQueue, sorts
// them, and issues one draw call per batch of equal material and texture (see RenderQueue;
// what lies outside the view is not drawn, and sprites there are not built). Quads drawn
// with a shader that asks for a grid are split into cells of its size, only where they are
// in view. A material that grabs the screen gets a copy of what has been drawn so far as
// "_GrabTexture" (the underwater distortion), unless it is a plain square (keyword SOLID,
// opaque colour) over the whole view whose shader has a displacement (see Shader.h): then it
// is not drawn, and what lies under it is drawn moved instead. An optional overlay queue in
// screen pixels (the user interface) is drawn on top, sorted by the layer and order each
// item was given (give increasing orders to keep the order of filling).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/RenderQueue.h"
#include "platform/gfx/StreamBuffer.h"

namespace db {

class Material;
class RenderTarget;
class ShaderLibrary;
class ShaderProgram;
class Texture;

struct RenderStats {
    int drawCalls = 0;
    int items = 0;
    int vertices = 0;
    int triangles = 0;
};

class Graphics {
public:
    // Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context; nullptr with the reason in
    // `error` when there is none or it is too old.
    static std::unique_ptr<Graphics> Create(std::string& error);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // The one renderer of the running app (nullptr when nothing draws, e.g. headless tests).
    static Graphics* Current();
    static void SetCurrent(Graphics* g);

    // Draws the frame into the offscreen target; `gameTime` drives animated shaders.
    void Render(float gameTime);
    // Screen-pixel geometry drawn over the world this frame (origin bottom-left).
    RenderQueue& Overlay() { return overlay; }
    // Copies the last frame to the default framebuffer of the given size (letterboxed).
    void Present(glm::ivec2 drawableSize);
    // The last frame, rows top first.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) const;
    // Writes the last frame as a PNG; false (and logged) when it cannot.
    bool SaveScreenshot(const std::string& file) const;

    const RenderStats& Stats() const { return stats; }
    bool IsES() const { return es; }

private:
    Graphics(bool es);
    void EnsureTargets(glm::ivec2 size);
    void DrawQueue(const RenderQueue& queue, const glm::mat4& viewProjection, float gameTime);
    struct GridCells {
        float size;    // about this many pixels wide
        bool leastSix; // at least six a side on small sprites (while cells stay 8 pixels or more)
        float margin;  // pixels out of view that are still drawn
        const Texture* clearSkipped = nullptr; // cells that read only its clear texels are left out
    };
    // The target pixels of the quad of four vertices at `quad`.
    void QuadPixels(const Vertex* quad, const glm::mat4& viewProjection, glm::vec2 (&pixel)[4]) const;
    // Appends the quad of the six indices at `quadIndices` (its four vertices in drawVertices,
    // at `pixel` in the target) to the draw lists as a grid of cells, leaving out the cells
    // that are out of view, and with `coveredOnly` those that touch nothing marked in `covered`.
    void AddGrid(const std::uint32_t* quadIndices, const glm::vec2 (&pixel)[4], const GridCells& cell,
                 bool coveredOnly);
    // A light of a batch's material in target pixels: the rectangle its spot can reach (and
    // the displacement's margin around it), the widest cells it allows and its range.
    struct PixelLight {
        glm::vec2 lo, hi;
        float cell;
        float range;
    };
    // Fills pixelLights with the lights of the material that shine; false when the program
    // cannot say where they are (its view size is missing).
    bool GatherLights(const Material& material, const ShaderProgram& program, float margin);
    // The grid of a quad at `pixel` of a shader whose grid is for its lights and
    // see-through (see "//@lights"): `plain` where neither varies over it (no light reaches
    // it or none shows on it, and it is not see-through), `lit` where a light finer than
    // its cells reaches it or it is fully see-through, else cells as wide as the lights
    // reaching it, how much of them shows (`lightShown`, 0..1: veiled, tinted or counting in
    // part) and its see-through amount allow, at most `widest`.
    GridCells LitCells(const glm::vec2 (&pixel)[4], const GridCells& lit, const GridCells& plain, float widest,
                       float lightShown, float seeThrough) const;
    // The batch is one opaque-coloured quad that covers the whole view.
    bool CoversView(const RenderQueue& q, const DrawBatch& b, const glm::mat4& viewProjection) const;
    // A full-view distortion that moves the geometry under it instead of the picture (see
    // DrawQueue): its batch (the batch count when there is none), material, program and the
    // cells the batches under it take for its waves.
    struct Fold {
        std::size_t at;
        const Material* material = nullptr;
        const ShaderProgram* program = nullptr;
        float strength = 1.0f; // the distortion's, as its shader's "//@strength" reads it
        bool Moves(std::size_t batch) const { return program && batch < at; }
        // The cells the geometry under it is moved on, where `shows` of a quad is seen
        // through a veil over it: drawing the waves straight across a cell is off by as much
        // more as they are stronger, and shows as much less as the quad is veiled.
        float CellFor(float shows) const;
    };
    Fold FindFold(const RenderQueue& q, const glm::mat4& viewProjection);
    // The program that draws the batch: moved by the fold under it.
    const ShaderProgram* ProgramFor(const RenderQueue& q, std::size_t batch, const Fold& fold) const;
    // Appends the triangles of every batch to the draw lists, with the programs in
    // drawRanges, and sets their ranges there.
    void BuildBatches(const RenderQueue& q, const Fold& fold, const glm::mat4& viewProjection);
    // Appends one batch's triangles, drawn with `program`; `fold` is the fold moving it, or
    // nullptr.
    void BuildBatch(const RenderQueue& q, const DrawBatch& b, const ShaderProgram& program, const Fold* fold,
                    const glm::mat4& viewProjection);
    // Uploads the draw lists and draws every batch of them.
    void DrawBatches(const RenderQueue& q, const Fold& fold, const glm::mat4& viewProjection, float gameTime);
    // Writes the values of the item's own material that the program takes per vertex into
    // the item's vertices in drawVertices.
    void FillVertexProperties(const DrawItem& item, const ShaderProgram& program);
    // Marks in `covered` the pixels near (within `reach`) what was drawn so far.
    void MarkCovered(float reach);
    void GrabScreen();
    unsigned TextureHandle(const Texture* t) const;

    bool es;
    std::unique_ptr<ShaderLibrary> shaders;
    std::unique_ptr<RenderTarget> target;
    std::unique_ptr<RenderTarget> grab;
    std::unique_ptr<Texture> white;
    RenderQueue queue;
    RenderQueue overlay;
    RenderStats stats;
    // What DrawQueue uploads: the queue's vertices and the grids' extra ones, and the
    // triangles batch after batch (kept to reuse their memory).
    std::vector<Vertex> drawVertices;
    std::vector<std::uint32_t> drawIndices;
    // Each batch's triangles in drawIndices, and the program that draws them (none: not drawn).
    struct DrawRange {
        std::uint32_t first, count;
        const ShaderProgram* program;
    };
    std::vector<DrawRange> drawRanges;
    // Materials packed for FillVertexProperties this frame.
    struct PackedMaterial {
        const Material* material;
        std::uint64_t version;
        const ShaderProgram* program;
        glm::vec4 values[2];
    };
    std::vector<PackedMaterial> packed;
    std::vector<PixelLight> pixelLights;
    std::vector<glm::vec2> gridPixels;
    std::vector<std::uint8_t> gridKeep;
    // Pixel rectangles (x0, y0, x1, y1) of what has been drawn this frame, and from them the
    // tiles of kCoverTile pixels near anything drawn.
    std::vector<glm::vec4> drawnRects;
    std::vector<std::uint8_t> covered;
    glm::ivec2 coverTiles{0};
    // The draw lists go up through these.
    StreamBuffer vertexStream, indexStream;
    // The largest viewport, and how the view maps into this frame's (see Render).
    glm::ivec2 maxViewport{0};
    glm::vec2 clipScale{1.0f};
    unsigned vao = 0;
};

} // namespace db
