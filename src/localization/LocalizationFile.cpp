/*
 * Splits the source into one item list per language and answers look-ups by scanning a list from
 * its start. ReadCSV gives every language an item for each imported line, even without a text, so
 * the lists stay parallel and Get decides what counts as missing.
 */
#include "localization/LocalizationFile.h"

#include "platform/core/Log.h"

namespace deepbreath {

void LocalizationFile::LocalizationItem::Fields(db::FieldVisitor& v) {
    db::Field(v, "key", key);
    db::Field(v, "value", value);
}

void LocalizationFile::LocalizationData::Fields(db::FieldVisitor& v) {
    db::Field(v, "language", language);
    db::Field(v, "items", items);
}

void LocalizationFile::Fields(db::FieldVisitor& v) { db::Field(v, "localizationData", localizationData); }

const std::string& LocalizationFile::Get(const std::string& key, int language) const {
    // Also covers a table not yet filled, whose size is 0: every look-up then returns its key.
    if (language < 0 || static_cast<size_t>(language) >= localizationData.size()) return key;
    for (const LocalizationItem& item : localizationData[static_cast<size_t>(language)].items)
        if (item.key == key && !item.value.empty()) return item.value;
    return key;
}

namespace {
constexpr size_t kFieldsPerLine = 1 + kLanguageCount;

// Only a carriage return (or nothing) on the line: what a final line break leaves behind.
bool IsBlank(std::string_view line) { return line.empty() || line == "\r"; }
} // namespace

void LocalizationFile::ReadCSV(std::string_view csv, std::string_view sourceName) {
    // One entry per language in enum order, because Get uses the language's number as the index.
    localizationData.assign(kLanguageCount, {});
    for (int i = 0; i < kLanguageCount; ++i) localizationData[static_cast<size_t>(i)].language = static_cast<Language>(i);

    std::vector<std::string> fields;
    size_t lineStart = 0;
    // The start may equal the size, which gives one last empty line after a final line break; the
    // next start lies past the end and stops the loop.
    for (int lineIndex = 0; lineStart <= csv.size(); ++lineIndex) {
        size_t lineEnd = csv.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = csv.size();
        std::string_view line = csv.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (lineIndex == 0 || IsBlank(line)) continue; // the header, or nothing to import

        // No quoting: every comma separates; carriage returns stay in the last field.
        fields.clear();
        size_t fieldStart = 0;
        while (true) {
            size_t comma = line.find(',', fieldStart);
            // Without a further comma the count is npos, which takes the rest of the line.
            // Neighbouring commas give an empty field, so later columns keep their places.
            fields.emplace_back(line.substr(fieldStart, comma == std::string_view::npos ? comma : comma - fieldStart));
            if (comma == std::string_view::npos) break;
            fieldStart = comma + 1;
        }
        if (fields.size() < kFieldsPerLine)
            db::Log::Error("{}:{}: expected a key and {} texts separated by commas, found {} field{}", sourceName,
                           lineIndex + 1, kLanguageCount, fields.size(), fields.size() == 1 ? "" : "s");
        // A short line still gives what it has; the missing texts show their key.
        const std::string& key = fields[0];
        // Column 0 is the key, so language i reads field i + 1: "k,Hi" gives English "Hi" and nine
        // empty texts. Fields past the eleventh are ignored.
        for (size_t i = 0; i < static_cast<size_t>(kLanguageCount); ++i) {
            std::string text = i + 1 < fields.size() ? fields[i + 1] : std::string();
            for (char& c : text)
                if (c == '#') c = ',';
            localizationData[i].items.emplace_back(key, std::move(text));
        }
    }
}

} // namespace deepbreath
