/*
 * BreakLines turns a UTF-8 string into lines no wider than a limit, using a measuring function
 * from the caller and so needing no font itself. Segments first decodes the text and splits it at
 * spaces, line breaks and the places where CJK text may break. BreakLines then fills each line
 * with as many segments as fit, and CutWord divides a segment that is too wide even for a line of
 * its own.
 */
#include "platform/ui/TextLayout.h"

namespace db {

// Needs pos < s.size() and moves it on by at least one byte, so loops over malformed text still
// end. The bytes C3 A9 give 3 from the lead byte, then (3 << 6) | 0x29 = 0xE9.
char32_t NextCodepoint(std::string_view s, size_t& pos) {
    auto c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 0;
    // A stray continuation byte, an invalid lead byte or a sequence cut off by the end of the
    // string becomes one replacement character, and decoding resumes at the next byte.
    if (extra == 0 || pos + extra >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    char32_t cp = c & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        auto cc = static_cast<unsigned char>(s[pos + i]);
        if ((cc >> 6) != 0x2) {
            // Stops at the offending byte rather than after it, so a valid character that begins
            // there is not lost.
            pos += i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

// The lead byte carries the length mark and the top bits, and each following byte carries six
// more: U+3042 becomes E3 81 82.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {
// Scripts written without spaces, where a line may break between any two characters.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, kana, CJK punctuation, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation and marks that must not start a line (kinsoku).
bool NoBreakBefore(char32_t c) {
    // The ASCII marks matter too, because a break is also considered where only one neighbour is
    // CJK.
    switch (c) {
    case U'、': case U'。': case U'，': case U'．': case U'！': case U'？': case U'：': case U'；':
    case U'」': case U'』': case U'）': case U'〉': case U'》': case U'】': case U'ー': case U'…':
    case U'ぁ': case U'ぃ': case U'ぅ': case U'ぇ': case U'ぉ': case U'っ': case U'ゃ': case U'ゅ':
    case U'ょ': case U'ァ': case U'ィ': case U'ゥ': case U'ェ': case U'ォ': case U'ッ': case U'ャ':
    case U'ュ': case U'ョ': case U'!': case U'?': case U',': case U'.': case U':': case U';': case U')':
        return true;
    default:
        return false;
    }
}

// Opening brackets that must not end a line.
bool NoBreakAfter(char32_t c) {
    switch (c) {
    case U'「': case U'『': case U'（': case U'〈': case U'《': case U'【': case U'(':
        return true;
    default:
        return false;
    }
}

constexpr char32_t kNoBreakSpace = 0x00A0;

// Two CJK ideographs may be parted, and so may a Latin letter and an ideograph, but not two Latin
// letters, which only part at spaces.
bool BreakBetween(char32_t a, char32_t b) {
    if (a == kNoBreakSpace || b == kNoBreakSpace) return false;
    if (!IsCjk(a) && !IsCjk(b)) return false;
    return !NoBreakBefore(b) && !NoBreakAfter(a);
}

// A piece of text that stays whole if it fits on a line. Its text is empty where separators follow
// each other or end the string.
struct Segment {
    std::string text;
    bool spaceAfter = false;
    bool hardBreakAfter = false;
};

void Segments(std::string_view s, std::vector<Segment>& out) {
    // There is at least one segment from the start, so the back() calls here and in BreakLines are
    // valid.
    out.emplace_back();
    char32_t previous = 0;
    for (size_t pos = 0; pos < s.size();) {
        char32_t c = NextCodepoint(s, pos);
        if (c == '\r') continue; // line ends written as CR LF draw no box
        if (c == '\n' || c == ' ' || c == '\t') {
            (c == '\n' ? out.back().hardBreakAfter : out.back().spaceAfter) = true;
            out.emplace_back();
            previous = 0;
            continue;
        }
        if (previous != 0 && BreakBetween(previous, c)) out.emplace_back();
        AppendUtf8(out.back().text, c);
        previous = c;
    }
}

// A word wider than the line is cut between characters, as much as fits each time.
void CutWord(const std::string& word, int maxWidth, const MeasureText& measure, std::string& line,
             std::vector<TextLine>& out) {
    for (size_t pos = 0; pos < word.size();) {
        size_t next = pos;
        NextCodepoint(word, next);
        std::string candidate = line + word.substr(pos, next - pos);
        // A single character wider than the limit is still accepted on an empty line; otherwise
        // the loop would never advance. With a limit of 50 and characters 20 wide, "abcde" gives
        // "ab" and "cd", and "e" stays in line for the next segment to join.
        if (!line.empty() && measure(candidate) > maxWidth) {
            out.push_back({line, measure(line)});
            line.clear();
            continue;
        }
        line = std::move(candidate);
        pos = next;
    }
}
} // namespace

// A maxWidth of 0 or less turns wrapping off, leaving only the breaks written in the text. Earlier
// contents of out are discarded, and an empty string gives no lines.
void BreakLines(std::string_view utf8, int maxWidth, const MeasureText& measure, std::vector<TextLine>& out) {
    out.clear();
    if (utf8.empty()) return;
    std::vector<Segment> segments;
    Segments(utf8, segments);
    std::string line;
    bool pendingSpace = false;
    for (const Segment& seg : segments) {
        std::string candidate = line;
        if (pendingSpace && !candidate.empty()) candidate += ' ';
        candidate += seg.text;
        // At 10 per character and a limit of 100, "hello big" takes 90 and adding " world" would
        // make 150, so "world" starts a new line and the space between them is dropped.
        if (maxWidth > 0 && measure(candidate) > maxWidth) {
            if (!line.empty()) out.push_back({line, measure(line)});
            line.clear();
            if (measure(seg.text) > maxWidth)
                CutWord(seg.text, maxWidth, measure, line, out);
            else
                line = seg.text;
        } else {
            line = std::move(candidate);
        }
        pendingSpace = seg.spaceAfter;
        if (seg.hardBreakAfter) {
            out.push_back({line, measure(line)});
            line.clear();
            pendingSpace = false;
        }
    }
    // A text ending in a line break gets a last empty line: "a\n" gives "a" and "".
    if (!line.empty() || segments.back().text.empty()) out.push_back({line, measure(line)});
}

} // namespace db
