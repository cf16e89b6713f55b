// Logging: captured lines for tests, and the counts that the run report reads.
#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace {

// Logs one line at each level while a capture is in place, then checks both the captured lines and
// the running totals. A second test nests two captures: the innermost one receives the lines, and
// leaving its scope hands them back to the outer one.
TEST(Log, CaptureCollectsLinesByLevelAndCountsStayRunning) {
    int warningsBefore = db::Log::WarningCount();
    int errorsBefore = db::Log::ErrorCount();
    db::LogCapture capture;
    db::Log::Info("hello {}", 1);
    db::Log::Warning("Bubble Lost!");
    db::Log::Error("Cannot find {}!", "csv");
    // This has to be an ASSERT, because the indexing below would read past the end if nothing had
    // been captured.
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Lines()[0].text, "hello 1");
    EXPECT_TRUE(capture.Contains(db::LogLevel::Warning, "Bubble Lost!"));
    EXPECT_TRUE(capture.Contains(db::LogLevel::Error, "Cannot find csv!"));
    EXPECT_FALSE(capture.Contains(db::LogLevel::Info, "Bubble"));
    EXPECT_EQ(capture.Count(db::LogLevel::Warning), 1);
    EXPECT_EQ(db::Log::WarningCount(), warningsBefore + 1);
    EXPECT_EQ(db::Log::ErrorCount(), errorsBefore + 1);
}

TEST(Log, NestedCaptureTakesOverAndHandsBack) {
    db::LogCapture outer;
    {
        db::LogCapture inner;
        db::Log::Info("inner");
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    db::Log::Info("outer");
    ASSERT_EQ(outer.Lines().size(), 1u);
    EXPECT_EQ(outer.Lines()[0].text, "outer");
}

} // namespace
