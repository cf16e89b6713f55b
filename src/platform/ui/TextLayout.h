#pragma once
// Breaks a text into lines that fit a width: at line feeds, at ordinary spaces, and between
// CJK characters (which are written without spaces); a no-break space (U+00A0) never
// breaks. A word longer than the width is broken between characters. Widths come from a
// measuring function so the rules are testable without a font.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

struct TextLine {
    std::string text; // without the space or line feed that ended it
    int width = 0;
};

using MeasureText = std::function<int(std::string_view utf8)>;

// maxWidth <= 0 breaks only at line feeds.
void BreakLines(std::string_view utf8, int maxWidth, const MeasureText& measure, std::vector<TextLine>& out);

// UTF-8 helpers: the code point at `pos` (advancing it); invalid bytes read as U+FFFD.
char32_t NextCodepoint(std::string_view utf8, size_t& pos);
void AppendUtf8(std::string& out, char32_t codepoint);

} // namespace db
