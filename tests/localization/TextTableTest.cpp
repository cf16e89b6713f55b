/*
 * Checks the contents of the game's own CSV rather than the code that reads it, so a failure here
 * usually calls for a change to the table. GameTable reads the file once and the tests share the
 * result without altering it. They go through all the items to find gaps, repeated keys and
 * characters a font lacks, and ask for the keys that code uses by name. The assets are looked for
 * in the DEEPBREATH_ASSETS folder, or in "assets" under the working directory if that variable is
 * not set.
 */
#include <gtest/gtest.h>

#include <set>

#include "LocalizationTestScene.h"
#include "platform/core/Log.h"
#include "platform/data/JsonFile.h"
#include "platform/ui/TextLayout.h"

namespace deepbreath::test {
namespace {

// The game's own table, as the running game reads it.
const LocalizationFile& GameTable() {
    // Filled on the first call, so the read and its error check run inside whichever test asks
    // first, and an error in the table is counted against that test alone.
    static LocalizationFile table = [] {
        LocalizationFile f;
        db::LogCapture log; // any error fails the test below
        std::string path = AssetsRoot() + "/texts/texts.csv";
        // Passing the path as well lets a reported error name the file and the line.
        f.ReadCSV(db::ReadTextFile(path), path);
        EXPECT_EQ(log.Count(db::LogLevel::Error), 0);
        return f;
    }();
    return table;
}

TEST(TextTable, EveryKeyHasATextInEveryLanguage) {
    const LocalizationFile& f = GameTable();
    ASSERT_EQ(f.localizationData.size(), 10u);
    // Guards the loops below, which would pass without checking anything if the table were empty
    // or cut short.
    ASSERT_GT(f.localizationData[0].items.size(), 40u);
    std::set<std::string> keys;
    // Get quietly takes the first non-empty duplicate, so a repeated key would leave some of its
    // texts never shown. The insert returns false in second when the key is already in the set.
    for (const auto& item : f.localizationData[0].items) EXPECT_TRUE(keys.insert(item.key).second) << item.key;
    for (const auto& list : f.localizationData)
        for (const auto& item : list.items) {
            // An empty text would put the bare key on the screen.
            EXPECT_FALSE(item.value.empty()) << item.key << " in language " << static_cast<int>(list.language);
            // A table saved with "\r\n" line endings would leave a "\r" on each Portuguese text,
            // as ReadCSV does not strip it.
            EXPECT_EQ(item.value.find('\r'), std::string::npos) << item.key;
        }
}

// Get answers with the key when there is no text, so a result that differs from the key proves
// that one was found. A key added to the code should be added here and to the list in the next
// test.
TEST(TextTable, KeysTheCodeAsksForArePresent) {
    const LocalizationFile& f = GameTable();
    for (const char* key : {"options_resolution", "options_targetframerate", "options_orientation", "ui_low",
                            "ui_medium", "ui_high", "ui_landscape", "ui_portrait", "options_underwaterfx", "ui_on",
                            "ui_off", "pad_dpad", "pad_leftstick", "pad_rightstick", "controls_press",
                            "controls_cancelhint", "controls_hint", "controls_notsaved", "controls_stroke",
                            "controls_pause", "controls_left", "controls_right", "controls_up", "controls_down"})
        for (int language = 0; language < kLanguageCount; ++language)
            EXPECT_NE(f.Get(key, language), key) << key << " in language " << language;
}

TEST(TextTable, TextsTheCodeComposesHaveNoUnderscores) {
    // These are joined by code, not shown through Localize, so "_" would show as itself.
    const LocalizationFile& f = GameTable();
    for (const char* key : {"options_resolution", "options_targetframerate", "options_orientation", "ui_low",
                            "ui_medium", "ui_high", "ui_landscape", "ui_portrait", "options_underwaterfx", "ui_on",
                            "ui_off", "pad_dpad", "pad_leftstick", "pad_rightstick", "controls_press",
                            "controls_cancelhint", "controls_hint", "controls_notsaved", "controls_stroke",
                            "controls_pause", "controls_left", "controls_right", "controls_up", "controls_down"})
        for (int language = 0; language < kLanguageCount; ++language)
            EXPECT_EQ(f.Get(key, language).find('_'), std::string::npos) << key;
}

TEST(TextTable, EachLanguagesFontCoversAllItsTexts) {
    db::AssetPaths::SetRoot(AssetsRoot());
    const LocalizationFile& f = GameTable();
    // Matches the fonts that the test scene gives its manager: Russian has no case of its own
    // because its font there is DejaVuSans too. A font changed in one place has to be changed in
    // the other.
    auto fontFor = [](Language l) {
        switch (l) {
        case Language::Japanese: return db::Fonts::Find("NotoSansCJK-JP");
        case Language::Chinese: return db::Fonts::Find("NotoSansCJK-SC");
        default: return db::Fonts::Find("DejaVuSans");
        }
    };
    for (const auto& list : f.localizationData) {
        db::Font* font = fontFor(list.language);
        ASSERT_NE(font, nullptr);
        for (const auto& item : list.items) {
            std::string_view s = item.value;
            // The loop has no step of its own: NextCodepoint moves pos past the character it
            // returns. Going byte by byte would not do, since the "ö" in "Auflösung" takes two
            // bytes but is one glyph.
            for (size_t pos = 0; pos < s.size();) {
                char32_t cp = db::NextCodepoint(s, pos);
                if (cp == '_') cp = 0xA0; // what Localize shows
                EXPECT_TRUE(font->HasGlyph(cp)) << item.key << ": U+" << std::hex << static_cast<unsigned>(cp)
                                                << " missing from " << font->Name();
            }
        }
    }
}

} // namespace
} // namespace deepbreath::test
