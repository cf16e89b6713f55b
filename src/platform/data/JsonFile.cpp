/*
 * Reads a file into memory and parses it as JSON, turning both I/O failures and the library's
 * exceptions into DataError. ParseJson takes its text directly, so it also works without a file
 * and uses the file name only in errors.
 */
#include "platform/data/JsonFile.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/data/DataError.h"

namespace db {

std::string ReadTextFile(const std::string& path) {
    // Binary mode leaves line endings alone, so offsets in the text are offsets in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path, "", "cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw DataError(path, "", "cannot read the file");
    return text.str();
}

Json ReadJsonFile(const std::string& path) { return ParseJson(ReadTextFile(path), path); }

namespace {
// "line L, column C" of a byte offset, as editors count them.
std::string LineColumn(std::string_view text, size_t offset) {
    int line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}
} // namespace

Json ParseJson(std::string_view text, const std::string& file) {
    try {
        // The last two arguments ask for exceptions and let comments through.
        return Json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // Drops the library's own prefix, whose position would repeat the one worked out here.
        size_t cut = what.find("syntax error");
        // The library counts bytes from 1: byte 5 is offset 4, which on the first line is column
        // 5.
        throw DataError(file, LineColumn(text, e.byte > 0 ? e.byte - 1 : 0),
                        "not valid JSON (" + (cut != std::string::npos ? what.substr(cut) : what) + ")");
    } catch (const Json::exception& e) {
        // Faults past the syntax, such as a number too large for a double ("... '1e999'"),
        // carry no offset; the quoted token finds the place.
        std::string what = e.what();
        size_t cut = what.find("] ");
        std::string problem = cut != std::string::npos ? what.substr(cut + 2) : what;
        std::string where;
        size_t open = problem.find('\''), close = problem.rfind('\'');
        if (open != std::string::npos && close > open + 1) {
            size_t at = text.find(problem.substr(open + 1, close - open - 1));
            if (at != std::string_view::npos) where = LineColumn(text, at);
        }
        throw DataError(file, where, "not valid JSON (" + problem + ")");
    }
}

// One pass over the characters, so the '~' of an escape is not escaped again: "a/b~c" becomes
// "a~1b~0c".
std::string PointerToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

} // namespace db
