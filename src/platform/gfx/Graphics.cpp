#include "platform/gfx/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include <SDL.h>
#include "platform/gfx/GL.h"
#include <stb_image_write.h>

#include "platform/core/Log.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Shader.h"
#include "platform/gfx/Texture.h"

namespace db {

namespace {
Graphics* current = nullptr;

void SetBlend(BlendMode mode) {
    // Colours are premultiplied throughout, so "alpha" is ONE / ONE_MINUS_SRC_ALPHA.
    switch (mode) {
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case BlendMode::Multiply:
        glEnable(GL_BLEND);
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Opaque: glDisable(GL_BLEND); break;
    }
}
} // namespace

Graphics* Graphics::Current() { return current; }
void Graphics::SetCurrent(Graphics* g) { current = g; }

std::unique_ptr<Graphics> Graphics::Create(std::string& error) {
    if (!SDL_GL_GetCurrentContext()) {
        error = "no OpenGL context is current";
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0.
    bool desktop = false;
    int version = 30;
#else
    bool desktop = epoxy_is_desktop_gl();
    int version = epoxy_gl_version();
#endif
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        error = fmt::format("OpenGL {} {}.{} is too old (3.3 core or ES 3.0 needed)", desktop ? "" : "ES",
                            version / 10, version % 10);
        return nullptr;
    }
    Texture::ForgetAllGL();
    return std::unique_ptr<Graphics>(new Graphics(!desktop));
}

Graphics::Graphics(bool es)
    : es(es), shaders(std::make_unique<ShaderLibrary>(es)), vertexStream(GL_ARRAY_BUFFER),
      indexStream(GL_ELEMENT_ARRAY_BUFFER) {
    white = std::make_unique<Texture>(glm::ivec2(2, 2), std::vector<std::uint8_t>(16, 255));
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    maxViewport = {dims[0], dims[1]};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexStream.Handle());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexStream.Handle());
    const GLsizei stride = sizeof(Vertex);
    auto point = [&](GLuint index, GLint floats, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, floats, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    point(0, 2, offsetof(Vertex, position));
    point(1, 2, offsetof(Vertex, uv));
    point(2, 4, offsetof(Vertex, color));
    point(3, 2, offsetof(Vertex, local));
    point(4, 2, offsetof(Vertex, inRect));
    point(5, 2, offsetof(Vertex, params));
    for (GLuint k = 0; k < 2; ++k) point(6 + k, 4, offsetof(Vertex, material) + k * sizeof(glm::vec4));
    glBindVertexArray(0);
}

Graphics::~Graphics() {
    if (current == this) current = nullptr;
    if (SDL_GL_GetCurrentContext()) glDeleteVertexArrays(1, &vao);
}

void Graphics::EnsureTargets(glm::ivec2 size) {
    if (target && target->Size() == size) return;
    target = std::make_unique<RenderTarget>(size);
    grab.reset();
    if (!target->Complete()) Log::Error("the offscreen render target ({}x{}) is not usable", size.x, size.y);
}

unsigned Graphics::TextureHandle(const Texture* t) const {
    unsigned h = t ? t->GLHandle() : 0;
    return h ? h : white->GLHandle();
}

void Graphics::GrabScreen() {
    glm::ivec2 s = target->Size();
    // Made on first need: a full-view distortion is folded into the geometry, so most games
    // never grab, and a software driver clears (and so holds) a target's pixels as it makes it.
    if (!grab) grab = std::make_unique<RenderTarget>(s);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target->Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, grab->Framebuffer());
    glBlitFramebuffer(0, 0, s.x, s.y, 0, 0, s.x, s.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer());
}

namespace {
constexpr int kCoverTile = 16;
constexpr int kLeastGridCells = 6;
constexpr float kMinGridCell = 8.0f;

// The brightest channel of a quad's vertex colours, premultiplied (so times alpha): what
// the colour lets show of what it multiplies.
float BrightestChannel(const Vertex* quad) {
    float brightest = 0.0f;
    for (int v = 0; v < 4; ++v)
        brightest = std::max(brightest, std::max({quad[v].color.r, quad[v].color.g, quad[v].color.b}) * quad[v].color.a);
    return brightest;
}
} // namespace

void Graphics::MarkCovered(float reach) {
    glm::ivec2 size = target->Size();
    coverTiles = (size + (kCoverTile - 1)) / kCoverTile;
    covered.assign(std::size_t(coverTiles.x) * std::size_t(coverTiles.y), 0);
    for (const glm::vec4& r : drawnRects) {
        int x0 = std::max(0, int(std::floor((r.x - reach) / kCoverTile)));
        int y0 = std::max(0, int(std::floor((r.y - reach) / kCoverTile)));
        int x1 = std::min(coverTiles.x - 1, int(std::floor((r.z + reach) / kCoverTile)));
        int y1 = std::min(coverTiles.y - 1, int(std::floor((r.w + reach) / kCoverTile)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) covered[std::size_t(y * coverTiles.x + x)] = 1;
    }
}

void Graphics::QuadPixels(const Vertex* quad, const glm::mat4& viewProjection, glm::vec2 (&pixel)[4]) const {
    glm::vec2 size = glm::vec2(target->Size());
    for (int i = 0; i < 4; ++i) {
        glm::vec4 clip = viewProjection * glm::vec4(quad[i].position, 0.0f, 1.0f);
        pixel[i] = (glm::vec2(clip) * 0.5f + 0.5f) * size;
    }
}

bool Graphics::GatherLights(const Material& material, const ShaderProgram& program, float margin) {
    pixelLights.clear();
    const LightGrid& grid = program.Lights();
    auto width = program.ValueOf(material, grid.width), height = program.ValueOf(material, grid.height);
    if (width.empty() || height.empty() || width[0].x <= 0.0f || height[0].x <= 0.0f) return false;
    glm::vec2 size = glm::vec2(target->Size());
    // Pixels per world unit, across and up: the view is ten times the two floats.
    glm::vec2 perUnit = size / (10.0f * glm::vec2(width[0].x, height[0].x));
    for (const glm::vec4& light : program.ValueOf(material, grid.lights)) {
        // A spot narrower than the finest cells shows only where a vertex happens to fall in
        // it, however fine the grid, so it asks for no grid.
        const float range = light.z * std::min(perUnit.x, perUnit.y);
        if (range < kMinGridCell || light.w == 0.0f) continue;
        glm::vec2 centre = glm::vec2(light) * size, reach = light.z * perUnit + margin;
        pixelLights.push_back({centre - reach, centre + reach, LightGrid::CellFor(range, light.w), range});
    }
    return true;
}

Graphics::GridCells Graphics::LitCells(const glm::vec2 (&pixel)[4], const GridCells& lit, const GridCells& plain,
                                       float widest, float lightShown, float seeThrough) const {
    // The widest cells each thing varying over the quad allows; none: nothing varies.
    float wanted = std::numeric_limits<float>::infinity();
    // The see-through's error grows with its amount and the square of the cell, so a body
    // only a little see-through takes wider cells for the error the whole grid gives a full one.
    if (seeThrough > 0.0f) wanted = lit.size / std::sqrt(std::min(seeThrough, 1.0f));
    // So does the lights' error with how much of them shows (a veil over them, a dark tint,
    // or lighting that counts only in part).
    if (lightShown > 0.0f) {
        glm::vec2 lo = glm::min(glm::min(pixel[0], pixel[1]), glm::min(pixel[2], pixel[3]));
        glm::vec2 hi = glm::max(glm::max(pixel[0], pixel[1]), glm::max(pixel[2], pixel[3]));
        const float widen = 1.0f / std::sqrt(std::min(lightShown, 1.0f));
        // A spot narrower than the finest cells this quad can get shows only where one of its
        // vertices happens to fall, so it asks for none: small sprites get cells down to
        // kMinGridCell (six across their shorter side), larger ones no finer than `lit`.
        const float shortest = std::min(glm::length(pixel[1] - pixel[0]), glm::length(pixel[3] - pixel[0]));
        const float finest = std::max(kMinGridCell, std::min(lit.size, shortest / float(kLeastGridCells)));
        for (const PixelLight& l : pixelLights)
            if (l.range >= finest && l.lo.x <= hi.x && l.hi.x >= lo.x && l.lo.y <= hi.y && l.hi.y >= lo.y)
                wanted = std::min(wanted, l.cell * widen);
    }
    if (wanted == std::numeric_limits<float>::infinity()) return plain;
    if (wanted <= lit.size) return lit;
    GridCells wide = lit;
    wide.size = std::min(wanted, widest);
    wide.leastSix = false;
    return wide;
}

void Graphics::AddGrid(const std::uint32_t* quadIndices, const glm::vec2 (&pixel)[4], const GridCells& cell,
                       bool coveredOnly) {
    const Vertex* quad = &drawVertices[quadIndices[0]];
    // A copy: the corners may live in drawVertices, which grows below.
    const Vertex corners[4] = {quad[0], quad[1], quad[2], quad[3]};
    glm::vec2 size = glm::vec2(target->Size());
    // Small sprites still get a few cells a side: what varies over them (a light of their
    // own) is as small as they are. Cells stay at least kMinGridCell pixels wide.
    auto cells = [&cell](float a, float b) {
        float length = std::max(a, b);
        float least = cell.leastSix ? std::min(float(kLeastGridCells), std::floor(length / kMinGridCell)) : 1.0f;
        float n = std::max(std::ceil(length / cell.size), least);
        return int(std::clamp(n, 1.0f, 256.0f));
    };
    const int nx = cells(glm::length(pixel[1] - pixel[0]), glm::length(pixel[2] - pixel[3]));
    const int ny = cells(glm::length(pixel[3] - pixel[0]), glm::length(pixel[2] - pixel[1]));
    auto at = [&](const auto& c0, const auto& c1, const auto& c2, const auto& c3, int i, int j) {
        float s = float(i) / float(nx), t = float(j) / float(ny);
        return (c0 * (1.0f - s) + c1 * s) * (1.0f - t) + (c3 * (1.0f - s) + c2 * s) * t;
    };
    // The cells in view: their grid corners' pixels against the target.
    gridPixels.resize(std::size_t(nx + 1) * std::size_t(ny + 1));
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) gridPixels[std::size_t(j * (nx + 1) + i)] = at(pixel[0], pixel[1], pixel[2], pixel[3], i, j);
    auto touchesCovered = [&](glm::vec2 lo, glm::vec2 hi) {
        int x0 = std::max(0, int(lo.x) / kCoverTile), y0 = std::max(0, int(lo.y) / kCoverTile);
        int x1 = std::min(coverTiles.x - 1, int(hi.x) / kCoverTile), y1 = std::min(coverTiles.y - 1, int(hi.y) / kCoverTile);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (covered[std::size_t(y * coverTiles.x + x)]) return true;
        return false;
    };
    const Vertex &a = corners[0], &b = corners[1], &c = corners[2], &d = corners[3];
    gridKeep.assign(std::size_t(nx) * std::size_t(ny), 0);
    int i0 = nx, i1 = -1, j0 = ny, j1 = -1;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            glm::vec2 lo = gridPixels[std::size_t(j * (nx + 1) + i)], hi = lo;
            for (int k : {1, nx + 1, nx + 2}) {
                lo = glm::min(lo, gridPixels[std::size_t(j * (nx + 1) + i + k)]);
                hi = glm::max(hi, gridPixels[std::size_t(j * (nx + 1) + i + k)]);
            }
            if (hi.x < -cell.margin || hi.y < -cell.margin || lo.x > size.x + cell.margin || lo.y > size.y + cell.margin)
                continue;
            if (coveredOnly && !touchesCovered(lo, hi)) continue;
            if (cell.clearSkipped) {
                glm::vec2 uvLo = at(a.uv, b.uv, c.uv, d.uv, i, j), uvHi = uvLo;
                for (auto [di, dj] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
                    glm::vec2 uv = at(a.uv, b.uv, c.uv, d.uv, i + di, j + dj);
                    uvLo = glm::min(uvLo, uv);
                    uvHi = glm::max(uvHi, uv);
                }
                if (!cell.clearSkipped->AnyVisibleIn(uvLo, uvHi)) continue;
            }
            gridKeep[std::size_t(j * nx + i)] = 1;
            i0 = std::min(i0, i);
            i1 = std::max(i1, i);
            j0 = std::min(j0, j);
            j1 = std::max(j1, j);
        }
    if (i1 < 0) return;
    // One cell is the quad itself (its triangles the grid's, corner for corner).
    if (nx == 1 && ny == 1) {
        drawIndices.insert(drawIndices.end(), quadIndices, quadIndices + 6);
        return;
    }
    const auto base = std::uint32_t(drawVertices.size());
    for (int j = j0; j <= j1 + 1; ++j)
        for (int i = i0; i <= i1 + 1; ++i)
            drawVertices.push_back({at(a.position, b.position, c.position, d.position, i, j),
                                    at(a.uv, b.uv, c.uv, d.uv, i, j), at(a.color, b.color, c.color, d.color, i, j),
                                    at(a.local, b.local, c.local, d.local, i, j),
                                    at(a.inRect, b.inRect, c.inRect, d.inRect, i, j), a.params,
                                    {a.material[0], a.material[1]}});
    const auto row = std::uint32_t(i1 - i0 + 2);
    for (std::uint32_t j = 0; j < std::uint32_t(j1 - j0 + 1); ++j)
        for (std::uint32_t i = 0; i < std::uint32_t(i1 - i0 + 1); ++i) {
            if (!gridKeep[std::size_t((int(j) + j0) * nx + int(i) + i0)]) continue;
            std::uint32_t v = base + j * row + i;
            drawIndices.insert(drawIndices.end(), {v, v + 1, v + row + 1, v, v + row + 1, v + row});
        }
}

void Graphics::FillVertexProperties(const DrawItem& item, const ShaderProgram& program) {
    const Material& m = *item.ownMaterial;
    auto known = std::find_if(packed.begin(), packed.end(), [&](const PackedMaterial& p) {
        return p.material == &m && p.version == m.Version() && p.program == &program;
    });
    if (known == packed.end()) {
        PackedMaterial p{&m, m.Version(), &program, {}};
        program.PackVertexProperties(m, p.values);
        known = packed.insert(packed.end(), p);
    }
    for (std::uint32_t v = item.firstVertex; v < item.firstVertex + item.vertexCount; ++v) {
        drawVertices[v].material[0] = known->values[0];
        drawVertices[v].material[1] = known->values[1];
    }
}

bool Graphics::CoversView(const RenderQueue& q, const DrawBatch& b, const glm::mat4& viewProjection) const {
    if (b.itemCount != 1 || b.indexCount != 6) return false;
    const DrawItem& item = q.Items()[q.BatchItems()[b.firstItem]];
    if (!item.quads) return false;
    const Vertex* quad = &q.Vertices()[q.Indices()[b.firstIndex]];
    glm::vec2 clip[4];
    for (int i = 0; i < 4; ++i) {
        if (quad[i].color.a < 1.0f) return false;
        clip[i] = glm::vec2(viewProjection * glm::vec4(quad[i].position, 0.0f, 1.0f));
    }
    // Each corner of the view lies on the inner side of every edge (either winding).
    float turn = 0.0f;
    for (glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
        for (int i = 0; i < 4; ++i) {
            glm::vec2 e = clip[(i + 1) % 4] - clip[i], d = corner - clip[i];
            float side = e.x * d.y - e.y * d.x;
            if (side * turn < 0.0f) return false;
            if (turn == 0.0f) turn = side;
        }
    return true;
}

Graphics::Fold Graphics::FindFold(const RenderQueue& q, const glm::mat4& viewProjection) {
    const auto& batches = q.Batches();
    Fold none{batches.size()};
    std::size_t grab = 0;
    while (grab < batches.size() && !batches[grab].material->grabScreen) ++grab;
    if (grab == batches.size()) return none;
    const Material& m = *batches[grab].material;
    const ShaderProgram* moving = shaders->For(m);
    // Only a plain square (its mask the colour's alpha) over all of the view moves every pixel
    // alike, and so only it can move the geometry instead of the picture.
    if (!moving || moving->Displaces() <= 0.0f || moving->Displacement().empty() || !m.IsKeywordEnabled("SOLID") ||
        !CoversView(q, batches[grab], viewProjection))
        return none;
    for (std::size_t n = 0; n < grab; ++n)
        if (!shaders->Displaced(*batches[n].material, *moving)) return none;
    const std::string& strength = moving->Strength().property;
    return {grab, &m, moving, strength.empty() ? 1.0f : std::abs(m.GetFloat(strength))};
}

float Graphics::Fold::CellFor(float shows) const {
    // The grid is for full strength; weaker waves take wider cells for the same error, as the
    // shader says (see "//@strength"). Weaker than a 64th, the waves move the picture by a
    // third of a pixel at most, and cells need grow no wider.
    const float seen = std::clamp(strength * shows, 1.0f / 64.0f, 1.0f);
    return program->GridCell() * std::pow(seen, -program->Strength().exponent);
}

const ShaderProgram* Graphics::ProgramFor(const RenderQueue& q, std::size_t n, const Fold& fold) const {
    const Material& m = *q.Batches()[n].material;
    return fold.Moves(n) ? shaders->Displaced(m, *fold.program) : shaders->For(m);
}

void Graphics::BuildBatches(const RenderQueue& q, const Fold& fold, const glm::mat4& viewProjection) {
    for (std::size_t n = 0; n < drawRanges.size(); ++n) {
        DrawRange& range = drawRanges[n];
        range.first = std::uint32_t(drawIndices.size());
        if (range.program) BuildBatch(q, q.Batches()[n], *range.program, fold.Moves(n) ? &fold : nullptr, viewProjection);
        range.count = std::uint32_t(drawIndices.size()) - range.first;
    }
}

void Graphics::BuildBatch(const RenderQueue& q, const DrawBatch& b, const ShaderProgram& program, const Fold* fold,
                          const glm::mat4& viewProjection) {
    const auto& indices = q.Indices();
    glm::vec2 size = glm::vec2(target->Size());
    // What lies just out of view may be moved into it.
    const float margin = fold ? std::ceil(fold->program->Displaces() * std::max(size.x, size.y)) : 0.0f;
    // Where the texture is clear such a shader draws nothing, which changes no pixel
    // unless the blending writes what it draws as it is.
    const Texture* clearSkipped =
        program.BlankWhereClear() && b.material->blend != BlendMode::Opaque ? b.texture : nullptr;
    // The cells of a quad of which `shows` is seen (through a veil; an added one also as its
    // colour): its own grid's, and where what that grid is for does not vary (`plain`), only
    // what the fold needs.
    struct Cells {
        GridCells cell, plain;
        float widest; // no wider than the fold allows
    };
    auto cellsFor = [&](float shows) {
        Cells c{{program.GridCell(), true, 0.0f}, {0.0f, false, 0.0f}, std::numeric_limits<float>::infinity()};
        if (fold) {
            const float moved = fold->CellFor(shows);
            c.cell = c.cell.size > 0.0f ? GridCells{std::min(c.cell.size, moved), true, margin} : GridCells{moved, false, margin};
            c.plain = GridCells{moved, false, margin};
            c.widest = moved;
        }
        if (clearSkipped) {
            c.cell.clearSkipped = c.plain.clearSkipped = clearSkipped;
            // Its cells still leave out the clear parts of a quad where nothing varies.
            if (c.plain.size <= 0.0f) c.plain.size = program.GridCell();
        }
        return c;
    };
    const Cells unveiled = cellsFor(1.0f);
    const LightGrid& lights = program.Lights();
    const bool byLights = unveiled.cell.size > 0.0f && program.GridCell() > 0.0f && !lights.lights.empty() &&
                          GatherLights(*b.material, program, margin);
    // A grab that only moves the picture is drawn only near what lies on the background.
    bool coveredOnly = b.material->grabScreen && program.Displaces() > 0.0f;
    if (coveredOnly) MarkCovered(std::ceil(program.Displaces() * std::max(size.x, size.y)));
    std::uint32_t at = b.firstIndex;
    for (std::uint32_t k = b.firstItem; k < b.firstItem + b.itemCount; ++k) {
        const DrawItem& item = q.Items()[q.BatchItems()[k]];
        if (unveiled.cell.size > 0.0f && item.quads) {
            const Vertex& first = drawVertices[item.firstVertex];
            auto number = [&first](int slot) { return first.material[slot / 4][slot % 4]; };
            const float shows = lights.veilSlot < 0 ? 1.0f : 1.0f - std::clamp(number(lights.veilSlot), 0.0f, 1.0f);
            const float lightShown = (lights.shareSlot < 0 ? 1.0f : std::abs(number(lights.shareSlot))) * shows;
            const Cells veiled = fold && shows < 1.0f ? cellsFor(shows) : unveiled;
            // What is added to the picture hides nothing under it, so the fold's error on it
            // shows only as much as its own colour does.
            const bool adds = fold && (b.material->blend == BlendMode::Additive || item.ownMaterial->blend == BlendMode::Additive);
            for (std::uint32_t i = at; i < at + item.indexCount; i += 6) {
                const Vertex* quad = &drawVertices[indices[i]];
                glm::vec2 pixel[4];
                QuadPixels(quad, viewProjection, pixel);
                // The colour multiplies the light and the texels: a dark one shows less of either.
                const float tint = byLights || adds ? BrightestChannel(quad) : 1.0f;
                const Cells cells = adds && tint < 1.0f ? cellsFor(shows * tint) : veiled;
                const GridCells use =
                    byLights ? LitCells(pixel, cells.cell, cells.plain, cells.widest, lightShown * tint,
                                        lights.seeThrough ? std::abs(quad->params.x) : 0.0f)
                             : cells.cell;
                if (use.size > 0.0f)
                    AddGrid(&indices[i], pixel, use, coveredOnly);
                else
                    drawIndices.insert(drawIndices.end(), indices.begin() + i, indices.begin() + i + 6);
            }
        } else {
            drawIndices.insert(drawIndices.end(), indices.begin() + at, indices.begin() + at + item.indexCount);
        }
        at += item.indexCount;
        glm::vec2 lo{0.0f}, hi{0.0f};
        for (int c = 0; c < 4; ++c) {
            glm::vec2 world{c % 2 ? item.boundsMax.x : item.boundsMin.x, c / 2 ? item.boundsMax.y : item.boundsMin.y};
            glm::vec2 p = (glm::vec2(viewProjection * glm::vec4(world, 0.0f, 1.0f)) * 0.5f + 0.5f) * size;
            lo = c ? glm::min(lo, p) : p;
            hi = c ? glm::max(hi, p) : p;
        }
        drawnRects.push_back({lo, hi});
    }
}

void Graphics::DrawBatches(const RenderQueue& q, const Fold& fold, const glm::mat4& viewProjection, float gameTime) {
    glm::vec2 size = glm::vec2(target->Size());
    glBindVertexArray(vao);
    // The attributes keep pointing at the start of the buffer (the driver builds its vertex
    // programs anew for other offsets), so the indices count from there.
    const auto base = std::uint32_t(vertexStream.Write(drawVertices.data(), drawVertices.size() * sizeof(Vertex), sizeof(Vertex)) /
                                    sizeof(Vertex));
    for (std::uint32_t& i : drawIndices) i += base;
    const std::size_t indexAt =
        indexStream.Write(drawIndices.data(), drawIndices.size() * sizeof(std::uint32_t), sizeof(std::uint32_t));
    // What was last set, so that each call sets only what differs.
    const ShaderProgram* current = nullptr;
    const Material* applied = nullptr;
    std::uint64_t version = 0;
    for (std::size_t n = 0; n < drawRanges.size(); ++n) {
        const DrawBatch& b = q.Batches()[n];
        const auto [first, count, program] = drawRanges[n];
        const Material& m = *b.material;
        if (!program || count == 0) continue;
        if (m.grabScreen) GrabScreen();
        if (program != current) {
            glUseProgram(program->Handle());
            if (int l = program->Location("_ViewProjection"); l >= 0)
                glUniformMatrix4fv(l, 1, GL_FALSE, &viewProjection[0][0]);
            if (int l = program->Location("_Time"); l >= 0) glUniform1f(l, gameTime);
            if (int l = program->Location("_ScreenParams"); l >= 0)
                glUniform4f(l, size.x, size.y, 1.0f / size.x, 1.0f / size.y);
            if (int l = program->Location("_ClipScale"); l >= 0) glUniform2f(l, clipScale.x, clipScale.y);
            if (fold.Moves(n)) program->ApplyDisplacement(*fold.material);
            applied = nullptr;
        }
        if (&m != applied || m.Version() != version) program->Apply(m);
        current = program;
        applied = &m;
        version = m.Version();
        SetBlend(m.blend);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureHandle(b.texture));
        if (m.grabScreen) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, grab->ColorTexture());
            glActiveTexture(GL_TEXTURE0);
        }
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(indexAt + std::size_t(first) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += int(count / 3);
    }
    glBindVertexArray(0);
}

void Graphics::DrawQueue(const RenderQueue& q, const glm::mat4& viewProjection, float gameTime) {
    const std::size_t batches = q.Batches().size();
    if (batches == 0) return;
    packed.clear();
    // A full-view distortion that only moves the picture is folded into what lies under it:
    // the batches before it are drawn moved (on grids of its cell size, so that the movement
    // follows its waves) and it is not drawn, nor the screen grabbed for it.
    const Fold fold = FindFold(q, viewProjection);
    // The triangles to draw, batch after batch: the queue's own, or the grids of its quads.
    drawVertices.assign(q.Vertices().begin(), q.Vertices().end());
    drawIndices.clear();
    drawRanges.clear();
    // Each batch's program, and the values that its vertices take from their own materials,
    // before any grid copies them.
    for (std::size_t n = 0; n < batches; ++n) {
        const ShaderProgram* program = n == fold.at ? nullptr : ProgramFor(q, n, fold);
        drawRanges.push_back({0, 0, program});
        if (!program || !program->TakesVertexProperties()) continue;
        const DrawBatch& b = q.Batches()[n];
        for (std::uint32_t k = b.firstItem; k < b.firstItem + b.itemCount; ++k)
            FillVertexProperties(q.Items()[q.BatchItems()[k]], *program);
    }
    // All of it is built before the first call and goes to the driver as one: a driver that
    // bins the whole frame before filling it (llvmpipe's threads, tiled GPUs) pays for each
    // flush a frame's set-up, and llvmpipe's threads the waking from sleep.
    BuildBatches(q, fold, viewProjection);
    DrawBatches(q, fold, viewProjection, gameTime);
    stats.items += int(q.Items().size());
    stats.vertices += int(drawVertices.size());
}

void Graphics::Render(float gameTime) {
    stats = {};
    drawnRects.clear();
    glm::ivec2 size = Camera::RenderSize();
    EnsureTargets(size);
    glBindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer());
    // A guard band: the viewport reaches half the target's size beyond each of its sides, so
    // that what reaches out of view by less needs no clipping (which llvmpipe does for the
    // whole draw call, triangle by triangle); the shaders map the view into its middle.
    const glm::ivec2 guard = glm::min(size / 2, (maxViewport - size) / 2);
    glViewport(-guard.x, -guard.y, size.x + 2 * guard.x, size.y + 2 * guard.y);
    clipScale = glm::vec2(size) / glm::vec2(size + 2 * guard);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    Camera* cam = Camera::Main();
    Color bg = cam ? cam->backgroundColor : Color::Black();
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (cam) {
        // What the camera sees, as a rectangle in the world (it may be turned).
        glm::mat4 toWorld = glm::inverse(cam->ViewProjection());
        glm::vec2 lo{0.0f}, hi{0.0f};
        for (int i = 0; i < 4; ++i) {
            glm::vec2 corner = glm::vec2(toWorld * glm::vec4(i % 2 ? 1.0f : -1.0f, i / 2 ? 1.0f : -1.0f, 0.0f, 1.0f));
            lo = i ? glm::min(lo, corner) : corner;
            hi = i ? glm::max(hi, corner) : corner;
        }
        queue.Clear();
        queue.SetView(lo, hi);
        for (Renderer* r : Renderer::Active())
            if (r->IsActiveAndEnabled()) r->Submit(queue);
        queue.Finish();
        DrawQueue(queue, cam->ViewProjection(), gameTime);
    }
    overlay.SetView({0.0f, 0.0f}, glm::vec2(size));
    overlay.Finish();
    glm::mat4 pixels{1.0f};
    pixels[0][0] = 2.0f / float(size.x);
    pixels[1][1] = 2.0f / float(size.y);
    pixels[3] = glm::vec4(-1.0f, -1.0f, 0.0f, 1.0f);
    DrawQueue(overlay, pixels, gameTime);
    overlay.Clear();
}

void Graphics::Present(glm::ivec2 drawable) {
    if (!target) return;
    glm::ivec2 s = target->Size();
    // Fit the render size into the drawable, keeping its shape, centred.
    float scale = std::min(float(drawable.x) / float(s.x), float(drawable.y) / float(s.y));
    glm::ivec2 shown{int(float(s.x) * scale), int(float(s.y) * scale)};
    glm::ivec2 at = (drawable - shown) / 2;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.x, drawable.y);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target->Framebuffer());
    glBlitFramebuffer(0, 0, s.x, s.y, at.x, at.y, at.x + shown.x, at.y + shown.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The frame is drawn: what building its programs took beside them is not needed until
    // the next new kind of draw.
    shaders->ReleaseCompiler();
}

bool Graphics::ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) const {
    if (!target) return false;
    size = target->Size();
    target->ReadPixels(rgba);
    return true;
}

bool Graphics::SaveScreenshot(const std::string& file) const {
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size;
    if (!ReadPixels(rgba, size)) {
        Log::Error("no frame has been drawn yet, so there is no screenshot for {}", file);
        return false;
    }
    if (!stbi_write_png(file.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
        Log::Error("cannot write the screenshot {}", file);
        return false;
    }
    return true;
}

} // namespace db
