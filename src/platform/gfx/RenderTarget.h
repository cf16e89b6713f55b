#pragma once
// An offscreen colour buffer (RGBA8) that the renderer draws into and reads back from.
// Needs a current GL context.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace db {

class RenderTarget {
public:
    explicit RenderTarget(glm::ivec2 size);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    glm::ivec2 Size() const { return size; }
    unsigned Framebuffer() const { return framebuffer; }
    unsigned ColorTexture() const { return texture; }
    bool Complete() const { return complete; }
    // Rows top first, alpha forced opaque: ready for an image file.
    void ReadPixels(std::vector<std::uint8_t>& rgba) const;

private:
    glm::ivec2 size;
    unsigned framebuffer = 0;
    unsigned texture = 0;
    bool complete = false;
};

} // namespace db
