#include "platform/data/JsonFile.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/data/DataError.h"

namespace db {

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path, "", "cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw DataError(path, "", "cannot read the file");
    return text.str();
}

Json ReadJsonFile(const std::string& path) { return ParseJson(ReadTextFile(path), path); }

Json ParseJson(std::string_view text, const std::string& file) {
    try {
        return Json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const Json::parse_error& e) {
        // Turn the byte offset into a line and column that an editor can jump to.
        size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        int line = 1, column = 1;
        for (size_t i = 0; i < offset && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        size_t cut = what.find("syntax error");
        throw DataError(file, fmt::format("line {}, column {}", line, column),
                        "not valid JSON (" + (cut != std::string::npos ? what.substr(cut) : what) + ")");
    }
}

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
