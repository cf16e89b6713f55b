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

void StreamBuffer::NextRun(std::size_t align) {
    runStart = (runEnd + align - 1) / align * align;
}

std::size_t StreamBuffer::Write(const void* run, std::size_t bytes, std::size_t written) {
    glBindBuffer(target, buffer);
    if (runStart + bytes > capacity) {
        if (bytes > capacity) {
            // Draws made from the old storage keep it until they are done.
            capacity = std::max({kFirstCapacity, bytes, 2 * capacity});
            glBufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
        }
        runStart = 0;
        written = 0;
    }
    written = std::min(written, bytes);
    if (bytes > written)
        glBufferSubData(target, GLintptr(runStart + written), GLsizeiptr(bytes - written),
                        static_cast<const char*>(run) + written);
    runEnd = runStart + bytes;
    return runStart;
}

} // namespace db
