/*
 * Checks where StreamBuffer places each run of bytes and whether the bytes really arrive. The
 * tests take the offset Write returns as the placement, then read the same range back from GL to
 * compare contents. Both need the GL context of OffscreenGL, and each uses a fresh buffer, since
 * offsets depend on the earlier writes.
 */
#include "OffscreenGL.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gfx/GL.h"
#include "platform/gfx/StreamBuffer.h"

namespace db::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

class StreamBufferTest : public OffscreenGL {
protected:
    static Bytes Read(const StreamBuffer& b, std::size_t at, std::size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, b.Handle());
        Bytes out(bytes);
        glGetBufferSubData(GL_ARRAY_BUFFER, GLintptr(at), GLsizeiptr(bytes), out.data());
        return out;
    }
};

TEST_F(StreamBufferTest, RunsFollowEachOtherAlignedAndLeaveTheRunsBeforeAsTheyWere) {
    StreamBuffer b(GL_ARRAY_BUFFER);
    EXPECT_EQ(b.Write(Bytes(10, 1).data(), 10, 8), 0u);
    // The first run ends at byte 10, so the next multiple of 12 is 12. This run ends at 16, which
    // is where the unaligned third one goes.
    EXPECT_EQ(b.Write(Bytes(4, 2).data(), 4, 12), 12u) << "after the first run, at a multiple of 12";
    EXPECT_EQ(b.Write(Bytes(3, 3).data(), 3, 1), 16u);
    EXPECT_EQ(Read(b, 0, 10), Bytes(10, 1));
    EXPECT_EQ(Read(b, 12, 4), Bytes(4, 2));
    EXPECT_EQ(Read(b, 16, 3), Bytes(3, 3));
}

TEST_F(StreamBufferTest, ARunThatNoLongerFitsMovesToTheStartOrGrowsTheBuffer) {
    StreamBuffer b(GL_ARRAY_BUFFER);
    b.Write(Bytes(1, 0).data(), 1, 1);
    const std::size_t capacity = b.Capacity();
    ASSERT_GT(capacity, 200u);
    // One byte is already used, so this filler ends at capacity - 100 and leaves exactly 100
    // bytes.
    const Bytes filler(capacity - 101, 1);
    EXPECT_EQ(b.Write(filler.data(), filler.size(), 1), 1u);
    EXPECT_EQ(b.Write(Bytes(100, 5).data(), 100, 1), capacity - 100) << "it fits, to the last byte";
    const Bytes run(101, 6);
    EXPECT_EQ(b.Write(run.data(), run.size(), 1), 0u) << "with the buffer full, the next run wraps";
    EXPECT_EQ(Read(b, 0, run.size()), run);
    EXPECT_EQ(b.Capacity(), capacity);
    // Longer than the whole buffer, the buffer grows.
    const Bytes huge(capacity + 1, 7);
    EXPECT_EQ(b.Write(huge.data(), huge.size(), 1), 0u);
    EXPECT_GE(b.Capacity(), huge.size());
    EXPECT_EQ(Read(b, 0, huge.size()), huge);
}

} // namespace
} // namespace db::testing
