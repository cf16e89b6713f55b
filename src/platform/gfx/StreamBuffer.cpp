#include "platform/gfx/StreamBuffer.h"

#include <algorithm>

#include <SDL.h>
#include "platform/gfx/GL.h"

namespace db {

namespace {
// Room for two or three of the busiest frames' vertices before the first wrap.
constexpr std::size_t kFirstCapacity = 256 << 10;
} // namespace

StreamBuffer::StreamBuffer(unsigned target) : target(target) {
    glGenBuffers(1, &buffer);
}

StreamBuffer::~StreamBuffer() {
    if (SDL_GL_GetCurrentContext()) glDeleteBuffers(1, &buffer);
}

std::size_t StreamBuffer::Write(const void* run, std::size_t bytes, std::size_t align) {
    glBindBuffer(target, buffer);
    std::size_t at = (runEnd + align - 1) / align * align;
    if (at + bytes > capacity) {
        if (bytes > capacity) {
            // Draws made from the old storage keep it until they are done.
            capacity = std::max({kFirstCapacity, bytes, 2 * capacity});
            glBufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
        }
        at = 0;
    }
    if (bytes > 0) glBufferSubData(target, GLintptr(at), GLsizeiptr(bytes), run);
    runEnd = at + bytes;
    return at;
}

} // namespace db
