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

TEST_F(StreamBufferTest, RunsFollowEachOtherAlignedAndAGrowingRunWritesOnlyItsNewPart) {
    StreamBuffer b(GL_ARRAY_BUFFER);
    b.NextRun(8);
    EXPECT_EQ(b.Write(Bytes(10, 1).data(), 10, 0), 0u);
    // The run grew to 16 bytes; its first 10 are in the buffer already and stay as they were.
    EXPECT_EQ(b.Write(Bytes(16, 2).data(), 16, 10), 0u);
    Bytes expected(16, 2);
    std::fill_n(expected.begin(), 10, 1);
    EXPECT_EQ(Read(b, 0, 16), expected);
    b.NextRun(12);
    EXPECT_EQ(b.Write(Bytes(4, 3).data(), 4, 0), 24u) << "after the first run, at a multiple of 12";
    EXPECT_EQ(Read(b, 24, 4), Bytes(4, 3));
    EXPECT_EQ(Read(b, 0, 16), expected) << "the run before is left as it was";
}

TEST_F(StreamBufferTest, ARunThatNoLongerFitsMovesToTheStartOrGrowsTheBufferAndIsWrittenWhole) {
    StreamBuffer b(GL_ARRAY_BUFFER);
    b.NextRun(1);
    b.Write(Bytes(1, 0).data(), 1, 0);
    const std::size_t capacity = b.Capacity();
    ASSERT_GT(capacity, 200u);
    b.NextRun(1);
    const Bytes filler(capacity - 101, 1);
    EXPECT_EQ(b.Write(filler.data(), filler.size(), 0), 1u);
    b.NextRun(1);
    Bytes run(200, 5);
    EXPECT_EQ(b.Write(run.data(), 100, 0), capacity - 100) << "it fits, to the last byte";
    // Grown past the end, it wraps: the part written before goes again, as it is now.
    run[0] = 9;
    EXPECT_EQ(b.Write(run.data(), 200, 100), 0u);
    EXPECT_EQ(Read(b, 0, 200), run);
    EXPECT_EQ(b.Capacity(), capacity);
    // Longer than the whole buffer, the buffer grows.
    b.NextRun(1);
    const Bytes huge(capacity + 1, 7);
    EXPECT_EQ(b.Write(huge.data(), huge.size(), 0), 0u);
    EXPECT_GE(b.Capacity(), huge.size());
    EXPECT_EQ(Read(b, 0, huge.size()), huge);
}

} // namespace
} // namespace db::testing
