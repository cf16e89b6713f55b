#pragma once
// The text table: for each of the ten languages, the (key, text) items in file order.
// It is filled from a comma-separated source with one header line and the columns
// key, English, French, Italian, German, Spanish, Swedish, Japanese, Chinese, Russian,
// Portuguese. There is no quoting: "#" in a field stands for a comma. A look-up takes the
// first item of the language whose key matches and whose text is not empty, and falls
// back to the key itself (never to another language).
#include <string>
#include <string_view>
#include <vector>

#include "localization/Language.h"
#include "platform/core/Fields.h"

namespace deepbreath {

class LocalizationFile {
public:
    struct LocalizationItem {
        std::string key;
        std::string value;

        LocalizationItem() = default;
        LocalizationItem(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
        void Fields(db::FieldVisitor& v);
    };

    struct LocalizationData {
        Language language = Language::English;
        std::vector<LocalizationItem> items;

        void Fields(db::FieldVisitor& v);
    };

    std::vector<LocalizationData> localizationData;

    void Fields(db::FieldVisitor& v);

    // The text of the key in the language, or the key itself when there is none (so the
    // result lives as long as the table or the key does).
    const std::string& Get(const std::string& key, int language) const;

    // Replaces the whole table with the source's content. Lines with fewer than the eleven
    // fields are reported as errors naming `sourceName` and the line number, and what they
    // have is still imported; empty lines (such as the one after a final line break) are
    // skipped. A leading byte-order mark is dropped.
    void ReadCSV(std::string_view csv, std::string_view sourceName = "csv");
};

} // namespace deepbreath
