/*
 * Feeds small CSV texts to ReadCSV and reads them back through Get, without a scene or a file on
 * disk. Column 0 holds the key and the ten languages follow in enum order, so language i comes
 * from column i + 1 and is also entry i of localizationData. Get never reports a failure: where it
 * finds no text it answers with the key, and many of the checks rely on that. Tests about
 * malformed input also catch the log, since a bad line is reported there while reading goes on.
 */
#include <gtest/gtest.h>

#include "localization/LocalizationFile.h"
#include "platform/core/Log.h"

namespace deepbreath {
namespace {

// Ends in a line break so that rows can be appended directly. The first line is skipped whatever
// it says: other tests use short names such as "en" there and get the same columns.
const std::string kHeader = "key,English,French,Italian,German,Spanish,Swedish,Japanese,Chinese,Russian,Portuguese\n";

// Get takes the language as a plain int, which also lets a test ask for one that does not exist,
// such as 42.
int L(Language l) { return static_cast<int>(l); }

// The row has twelve fields: the key, ten texts and "eleventh", which has no language to go to and
// is dropped.
TEST(LocalizationFile, ColumnsFollowTheLanguageOrderAndExtraFieldsAreIgnored) {
    LocalizationFile f;
    f.ReadCSV(kHeader + "greeting,en,fr,it,de,es,sv,ja,zh,ru,pt,eleventh\n");
    // ASSERT rather than EXPECT, because the loop below indexes all ten lists and must not run on
    // a shorter vector.
    ASSERT_EQ(f.localizationData.size(), 10u);
    const char* expect[] = {"en", "fr", "it", "de", "es", "sv", "ja", "zh", "ru", "pt"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(f.localizationData[i].language, static_cast<Language>(i));
        EXPECT_EQ(f.Get("greeting", i), expect[i]);
    }
    EXPECT_EQ(f.localizationData[0].items.size(), 1u); // the header is not an item
}

// Fields are split at each comma, so a text cannot contain one and writes "#" instead. Every "#"
// is replaced, also two in a row: "##" becomes ",,".
TEST(LocalizationFile, HashStandsForAComma) {
    LocalizationFile f;
    f.ReadCSV(kHeader + "hint,Wait# then dive,a,b,c,d,e,f,g,Подождите# затем ныряйте,##\n");
    EXPECT_EQ(f.Get("hint", L(Language::English)), "Wait, then dive");
    EXPECT_EQ(f.Get("hint", L(Language::Russian)), "Подождите, затем ныряйте");
    EXPECT_EQ(f.Get("hint", L(Language::Portuguese)), ",,");
}

// Duplicates are settled for each language separately, so one key may take its English text from
// the second row and its French text from the first.
TEST(LocalizationFile, FirstNonEmptyDuplicateWinsPerLanguage) {
    LocalizationFile f;
    f.ReadCSV(kHeader +
              "quit,,Quitter,,,,,,,,\n"
              "quit,Quit,Sortir,Esci,,,,,,,\n");
    EXPECT_EQ(f.Get("quit", L(Language::English)), "Quit");    // empty first falls through
    EXPECT_EQ(f.Get("quit", L(Language::French)), "Quitter");  // the first one wins
    EXPECT_EQ(f.Get("quit", L(Language::Italian)), "Esci");
    EXPECT_EQ(f.Get("quit", L(Language::German)), "quit");     // no text: the key itself
}

TEST(LocalizationFile, MissingKeyShowsTheKeyWithoutFallingBackToEnglish) {
    LocalizationFile f;
    f.ReadCSV(kHeader + "only_en,Only English,,,,,,,,,\n");
    EXPECT_EQ(f.Get("only_en", L(Language::English)), "Only English");
    EXPECT_EQ(f.Get("only_en", L(Language::Japanese)), "only_en");
    EXPECT_EQ(f.Get("absent", L(Language::English)), "absent");
    EXPECT_EQ(f.Get("Only_en", L(Language::English)), "Only_en"); // keys are case-sensitive
    EXPECT_EQ(f.Get("only_en", 42), "only_en");                     // no such language
}

// Lines are split at "\n" alone. With "\r\n" endings the "\r" therefore stays on the last field,
// which is Portuguese, and the other languages are unaffected.
TEST(LocalizationFile, CarriageReturnsStayInTheLastColumn) {
    LocalizationFile f;
    f.ReadCSV("key,en,fr,it,de,es,sv,ja,zh,ru,pt\r\nyes,Yes,Oui,Sì,Ja,Sí,Ja,はい,是,Да,Sim\r\n");
    EXPECT_EQ(f.Get("yes", L(Language::English)), "Yes");
    EXPECT_EQ(f.Get("yes", L(Language::Portuguese)), "Sim\r");
}

TEST(LocalizationFile, LastLineWithoutLineBreakAndTrailingEmptyLineAreFine) {
    db::LogCapture log;
    LocalizationFile a, b;
    std::string rows = "a,1,2,3,4,5,6,7,8,9,10\nb,1,2,3,4,5,6,7,8,9,last";
    a.ReadCSV(kHeader + rows);
    b.ReadCSV(kHeader + rows + "\n");
    for (const LocalizationFile* f : {&a, &b}) {
        EXPECT_EQ(f->Get("b", L(Language::Portuguese)), "last");
        // Two items in both tables: the final line break must not add a third, empty row, nor
        // report one as too short.
        EXPECT_EQ(f->localizationData[0].items.size(), 2u);
    }
    EXPECT_EQ(log.Count(db::LogLevel::Error), 0);
}

TEST(LocalizationFile, ShortLineIsReportedWithFileAndLineAndKeepsWhatItHas) {
    db::LogCapture log;
    LocalizationFile f;
    f.ReadCSV(kHeader + "ok,1,2,3,4,5,6,7,8,9,10\nshort,Short,Court\nafter,A,B,C,D,E,F,G,H,I,J\n", "texts/texts.csv");
    EXPECT_TRUE(log.Contains(db::LogLevel::Error, "texts/texts.csv:3:"));
    EXPECT_TRUE(log.Contains(db::LogLevel::Error, "found 3 fields"));
    EXPECT_EQ(f.Get("short", L(Language::French)), "Court");
    EXPECT_EQ(f.Get("short", L(Language::German)), "short");
    EXPECT_EQ(f.Get("after", L(Language::Portuguese)), "J"); // the lines after it still count
}

TEST(LocalizationFile, ReadingAgainReplacesTheTable) {
    LocalizationFile f;
    f.ReadCSV(kHeader + "old,Old,,,,,,,,,\n");
    f.ReadCSV(kHeader + "new,New,,,,,,,,,\n");
    EXPECT_EQ(f.Get("old", 0), "old");
    EXPECT_EQ(f.Get("new", 0), "New");
}

TEST(LocalizationFile, EmptySourceGivesTenEmptyLists) {
    LocalizationFile f;
    f.ReadCSV("");
    // The ten lists exist even without any input, so indexing by language stays valid before a
    // table has been read.
    ASSERT_EQ(f.localizationData.size(), 10u);
    EXPECT_TRUE(f.localizationData[9].items.empty());
    EXPECT_EQ(f.Get("anything", 9), "anything");
}

} // namespace
} // namespace deepbreath
