// The command-line parser: every flag of the headless contract, and bad flags or values
// reported (never acted on) so that the program can exit with status 2.
#include <gtest/gtest.h>

#include "platform/app/CommandLine.h"

namespace {

TEST(CommandLine, EmptyMeansTheWindowedGameWithDefaults) {
    db::ParseResult r = db::ParseCommandLine({});
    EXPECT_TRUE(r.error.empty());
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.seed, 1u);
    // An optional: empty when no frame count was given, which differs from a count of zero.
    EXPECT_FALSE(r.options.frames);
    EXPECT_FLOAT_EQ(r.options.frameTime, 1.0f / 60.0f);
    EXPECT_EQ(r.options.size, glm::ivec2(720, 1280));
}

TEST(CommandLine, HeadlessContract) {
    db::ParseResult r = db::ParseCommandLine(
        {"--headless", "--seed", "18446744073709551615", "--frames", "120", "--autopilot", "--input", "in.jsonl",
         "--store", "st", "--scene", "s.json", "--report", "r.json", "--screenshot", "shot.png", "--size",
         "1280x720", "--audio-out", "a.wav", "--record", "rec.jsonl", "--assets", "as", "--frame-time", "0.02"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    const db::Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autopilot);
    // The largest 64-bit value, 2^64 - 1. Parsing through a signed integer or a double would not
    // preserve it.
    EXPECT_EQ(o.seed, UINT64_MAX);
    // ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(o.frames);
    EXPECT_EQ(*o.frames, 120);
    EXPECT_EQ(o.input, "in.jsonl");
    EXPECT_EQ(o.store, "st");
    EXPECT_EQ(o.scene, "s.json");
    EXPECT_EQ(o.report, "r.json");
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.size, glm::ivec2(1280, 720));
    // Tells a size that was asked for from the default, which the size alone cannot.
    EXPECT_TRUE(o.sizeGiven);
    EXPECT_EQ(o.audioOut, "a.wav");
    EXPECT_EQ(o.record, "rec.jsonl");
    EXPECT_EQ(o.assets, "as");
    EXPECT_FLOAT_EQ(o.frameTime, 0.02f);
}

// Help and version only set flags; the parser goes on with the other arguments and leaves acting
// on them to its caller.
TEST(CommandLine, GameSecondsAndInformationalFlags) {
    db::ParseResult r = db::ParseCommandLine({"--game-seconds", "2.5", "--help", "--version"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.options.gameSeconds);
    EXPECT_DOUBLE_EQ(*r.options.gameSeconds, 2.5);
    EXPECT_TRUE(r.options.help);
    EXPECT_TRUE(r.options.version);
}

struct BadLine {
    std::vector<std::string> args;
    // Part of the expected message, so the rest of the wording can change freely.
    std::string fragment;
};

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, IsReportedWithTheFlag) {
    db::ParseResult r = db::ParseCommandLine(GetParam().args);
    // A line that is wrongly accepted has an empty error, finds no fragment and fails too.
    EXPECT_NE(r.error.find(GetParam().fragment), std::string::npos) << "error: \"" << r.error << "\"";
}

// A following flag such as --headless is not taken as a value, but "-1" is, and is then rejected
// as a number. Numbers must be read whole ("10x" fails) and fit their type. Infinity and NaN are
// refused although they can be parsed as floating point. Frame times 0 and 2 are outside the
// accepted range, as are sizes 10x10 and 100000x100. The last row shows that valid flags before a
// bad one do not hide it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(BadLine{{"--bogus"}, "unknown option \"--bogus\""},
                      BadLine{{"-x"}, "unknown option \"-x\""},
                      BadLine{{"headless"}, "unknown option \"headless\""},
                      BadLine{{"--frames"}, "--frames needs a value"},
                      BadLine{{"--frames", "--headless"}, "--frames needs a value"},
                      BadLine{{"--frames", "-1"}, "--frames: \"-1\""},
                      BadLine{{"--frames", "ten"}, "--frames: \"ten\""},
                      BadLine{{"--frames", "10x"}, "--frames: \"10x\""},
                      BadLine{{"--frames", "99999999999999999999999"}, "--frames"},
                      BadLine{{"--seed", "-3"}, "--seed: \"-3\""},
                      BadLine{{"--seed", "1.5"}, "--seed"},
                      BadLine{{"--game-seconds", "soon"}, "--game-seconds"},
                      BadLine{{"--game-seconds", "-1"}, "--game-seconds"},
                      BadLine{{"--game-seconds", "inf"}, "--game-seconds"},
                      BadLine{{"--game-seconds", "nan"}, "--game-seconds"},
                      BadLine{{"--frame-time", "0"}, "--frame-time"},
                      BadLine{{"--frame-time", "2"}, "--frame-time"},
                      BadLine{{"--size", "720"}, "--size: \"720\""},
                      BadLine{{"--size", "10x10"}, "--size"},
                      BadLine{{"--size", "720x-5"}, "--size"},
                      BadLine{{"--size", "100000x100"}, "--size"},
                      BadLine{{"--report"}, "--report needs a value"},
                      BadLine{{"--scene"}, "--scene needs a value"},
                      BadLine{{"--headless", "--frames", "5", "--oops"}, "unknown option \"--oops\""}));

TEST(CommandLine, HelpDocumentsEveryFlag) {
    std::string help = db::HelpText();
    // Kept by hand: a flag added to the parser is checked here only once it joins this list.
    for (const char* flag : {"--help", "--version", "--headless", "--seed", "--frames", "--game-seconds",
                             "--autopilot", "--input", "--record", "--store", "--scene", "--report",
                             "--screenshot", "--size", "--audio-out", "--assets", "--frame-time"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

} // namespace
