/*
 * Checks line breaking and UTF-8 decoding without any font. Measure() counts 10 pixels for each
 * code point, so a width of 100 holds ten characters and the expected lines can be counted by
 * hand. Break() runs BreakLines with it and keeps just the text of the lines.
 */
#include <gtest/gtest.h>

#include "platform/ui/TextLayout.h"

namespace db {
namespace {

// Every code point is 10 pixels wide.
int Measure(std::string_view s) {
    int n = 0;
    for (size_t pos = 0; pos < s.size();) {
        // NextCodepoint moves pos forward itself; if it ever failed to, this loop would not end.
        NextCodepoint(s, pos);
        ++n;
    }
    return n * 10;
}

std::vector<std::string> Break(std::string_view text, int width) {
    std::vector<TextLine> lines;
    BreakLines(text, width, Measure, lines);
    std::vector<std::string> out;
    for (const TextLine& l : lines) out.push_back(l.text);
    return out;
}

struct BreakCase {
    const char* name;
    const char* text;
    // In pixels, 10 to a character; 0 turns wrapping off, leaving only line feeds to break.
    int width;
    std::vector<std::string> expect;
};

class LineBreaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaking, BreaksWhereTheRulesAllow) { EXPECT_EQ(Break(GetParam().text, GetParam().width), GetParam().expect); }

// "Resume the" is exactly 100 wide and still fits, and the space at the break is dropped. A final
// line feed yields an empty last line. In "続ける。" three characters would fit, but 。 would then open
// the next line, so る moves down with it.
INSTANTIATE_TEST_SUITE_P(
    Rules, LineBreaking,
    ::testing::Values(
        BreakCase{"fits", "Resume game", 200, {"Resume game"}},
        BreakCase{"at_spaces", "Resume the game now", 100, {"Resume the", "game now"}},
        BreakCase{"no_width_no_wrap", "Resume the game now", 0, {"Resume the game now"}},
        BreakCase{"line_feeds", "one\ntwo\n", 0, {"one", "two", ""}},
        BreakCase{"carriage_returns_dropped", "Sair\r", 0, {"Sair"}},
        // U+00A0 holds "Frame rate" together although "Target Frame" would fit.
        BreakCase{"no_break_space", "Target Frame\xC2\xA0rate", 130, {"Target", "Frame\xC2\xA0rate"}},
        BreakCase{"long_word_cut", "Unterwassereffekt", 50, {"Unter", "wasse", "reffe", "kt"}},
        // Japanese breaks between characters but never before 。 or after 「.
        BreakCase{"cjk_between_characters", "ゲームを再開", 30, {"ゲーム", "を再開"}},
        BreakCase{"cjk_closing_mark_stays", "続ける。", 30, {"続け", "る。"}},
        BreakCase{"cjk_opening_bracket_stays", "「はい」です", 40, {"「はい」", "です"}},
        BreakCase{"mixed_scripts", "FPS：60 帧", 40, {"FPS：", "60 帧"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, InvalidBytesReadAsReplacementAndAdvance) {
    // The last two bytes begin a three-byte sequence whose end is missing.
    std::string s = "a\xE3\x81";
    size_t pos = 0;
    EXPECT_EQ(NextCodepoint(s, pos), U'a');
    EXPECT_EQ(NextCodepoint(s, pos), char32_t(0xFFFD));
    // Running past the end would break loops that compare pos with the size.
    EXPECT_LE(pos, s.size());
    std::string round;
    AppendUtf8(round, U'帧');
    AppendUtf8(round, U'é');
    AppendUtf8(round, char32_t(0x1F600));
    pos = 0;
    EXPECT_EQ(NextCodepoint(round, pos), U'帧');
    EXPECT_EQ(NextCodepoint(round, pos), U'é');
    EXPECT_EQ(NextCodepoint(round, pos), char32_t(0x1F600));
    // The three characters take 3, 2 and 4 bytes, and decoding must use up all nine.
    EXPECT_EQ(pos, round.size());
}

} // namespace
} // namespace db
