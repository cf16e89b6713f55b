#pragma once
// A GL buffer that a frame's geometry streams through: each run of data (one queue's
// vertices, say) is written after the last, and wraps to the start when the rest of the
// buffer is too short; the buffer grows when a run is longer than all of it. Its storage
// is kept: a new one for every upload costs the driver an allocation and often a clear of
// it (llvmpipe clears every buffer it makes). Needs a current GL context; binds the buffer
// to its target to write it.
#include <cstddef>

namespace db {

class StreamBuffer {
public:
    // `target`: GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER.
    explicit StreamBuffer(unsigned target);
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    unsigned Handle() const { return buffer; }
    // The buffer's size in bytes (none before the first Write).
    std::size_t Capacity() const { return capacity; }
    // Writes a run of `bytes` after the one before, at a multiple of `align` bytes, and
    // returns its offset in the buffer.
    std::size_t Write(const void* run, std::size_t bytes, std::size_t align);

private:
    unsigned target;
    unsigned buffer = 0;
    std::size_t capacity = 0;
    std::size_t runEnd = 0;
};

} // namespace db
