#pragma once
// The renderer: draws the world as the main camera sees it into an offscreen target of the
// render size, then shows that target in the window (scaled to the drawable) and keeps it
// for screenshots. Each frame it collects the active renderers into a RenderQueue, sorts
// them, and issues one draw call per run of equal material and texture. A material that
// grabs the screen gets a copy of what has been drawn so far as "_GrabTexture" (the
// underwater distortion). An optional overlay queue in screen pixels (the user interface)
// is drawn on top, sorted by the layer and order each item was given (give increasing
// orders to keep the order of filling).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/RenderQueue.h"

namespace db {

class RenderTarget;
class ShaderLibrary;
class Texture;

struct RenderStats {
    int drawCalls = 0;
    int items = 0;
    int vertices = 0;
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
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::size_t vboCapacity = 0, iboCapacity = 0;
};

} // namespace db
