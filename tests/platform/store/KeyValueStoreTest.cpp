// The settings store: values survive a restart, the file is replaced atomically, it is saved
// by itself at the end of a frame that changed something, and a file that cannot be read is
// moved aside with a warning instead of stopping the game.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TempFolder.h"
#include <nlohmann/json.hpp>
#include "platform/store/KeyValueStore.h"

using dbtest::TempFolder;
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// GoogleTest builds a new fixture object for each test, so no test sees settings left by another.
// The folder is a member and therefore outlives the stores that a test body creates, including
// whatever they write while being destroyed.
class Store : public ::testing::Test {
protected:
    std::string SettingsFile() const { return folder.File("settings.json"); }
    Json ReadSettings() const { return Json::parse(TempFolder::Read(SettingsFile())); }
    // Tells a replaced file from an untouched one. A save that renames a temporary file over the
    // old one gives the name a new inode, since both files exist at the same moment and cannot
    // share a number. Gives 0 when the file cannot be examined.
    static ino_t Inode(const std::string& file) {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    }
    TempFolder folder;
};

// Nothing here calls a save: closing the inner scope destroys the first store, and that alone has
// to put the values on disk before the second store reads them.
TEST_F(Store, ValuesSurviveARestart) {
    {
        db::KeyValueStore store(folder.Path());
        store.SetInt("LastWaveFinished", 7);
        store.SetInt("Negative", -3);
        store.SetFloat("MusicVolume", 0.35f);
        store.SetString("Language", "Deutsch");
        store.SetString("Ключ", "значение ✓");
    }
    db::KeyValueStore again(folder.Path());
    EXPECT_EQ(again.GetInt("LastWaveFinished"), 7);
    EXPECT_EQ(again.GetInt("Negative"), -3);
    // 0.35 has no exact binary form, so the exact comparison passes only if the file carries
    // enough digits to rebuild the same float.
    EXPECT_EQ(again.GetFloat("MusicVolume"), 0.35f) << "floats come back bit for bit";
    EXPECT_EQ(again.GetString("Language"), "Deutsch");
    EXPECT_EQ(again.GetString("Ключ"), "значение ✓");
    // Filling the store from the file must not count as a change, or each start would cause a
    // needless write.
    EXPECT_FALSE(again.Dirty());
}

TEST_F(Store, FileHasTheDocumentedShape) {
    {
        db::KeyValueStore store(folder.Path());
        store.SetInt("A", 1);
        store.SetFloat("B", 2.5f);
        store.SetString("C", "c");
    }
    Json j = ReadSettings();
    EXPECT_EQ(j["version"], 1);
    // Each section is compared as a whole, so a stray key or a value filed under the wrong type
    // fails too.
    EXPECT_EQ(j["ints"], Json::parse(R"({"A": 1})"));
    EXPECT_EQ(j["floats"], Json::parse(R"({"B": 2.5})"));
    EXPECT_EQ(j["strings"], Json::parse(R"({"C": "c"})"));
}

TEST_F(Store, MissingKeysGiveTheCallersDefault) {
    db::KeyValueStore store(folder.Path());
    EXPECT_EQ(store.GetInt("Nope", 42), 42);
    EXPECT_EQ(store.GetInt("Nope"), 0);
    EXPECT_EQ(store.GetFloat("Nope", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("Nope", "fallback"), "fallback");
    EXPECT_EQ(store.GetString("Nope"), "");
    EXPECT_FALSE(store.HasKey("Nope"));
    store.SetFloat("Volume", 0.5f);
    // Volume exists, but as a float. The typed getter gives the caller's -1 instead of converting
    // 0.5, while HasKey on the next line looks across all types.
    EXPECT_EQ(store.GetInt("Volume", -1), -1) << "a key of another type is missing for this type";
    EXPECT_TRUE(store.HasKey("Volume"));
}

// A key has one type at a time. The second Set must remove the int entry both in memory and in the
// file, or a reload would find K in two sections.
TEST_F(Store, SettingAnotherTypeReplacesTheKey) {
    db::KeyValueStore store(folder.Path());
    store.SetInt("K", 1);
    store.SetString("K", "one");
    EXPECT_EQ(store.GetInt("K", -1), -1);
    EXPECT_EQ(store.GetString("K"), "one");
    store.SaveIfDirty();
    Json j = ReadSettings();
    EXPECT_TRUE(j["ints"].empty());
    EXPECT_EQ(j["strings"]["K"], "one");
}

TEST_F(Store, DeleteOneAndDeleteAllArePersisted) {
    {
        db::KeyValueStore store(folder.Path());
        store.SetInt("Keep", 1);
        store.SetInt("Drop", 2);
        store.SetString("Also", "x");
    }
    {
        db::KeyValueStore store(folder.Path());
        store.DeleteKey("Drop");
        // Deleting a key that was never set must pass quietly and leave the other keys alone.
        store.DeleteKey("NeverThere");
        EXPECT_FALSE(store.HasKey("Drop"));
    }
    {
        db::KeyValueStore store(folder.Path());
        EXPECT_TRUE(store.HasKey("Keep"));
        EXPECT_FALSE(store.HasKey("Drop"));
        // By now the file holds one int and one string, so the final store shows that the clearing
        // reached more than one section and survived a restart.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("Keep"));
    }
    db::KeyValueStore store(folder.Path());
    EXPECT_FALSE(store.HasKey("Keep"));
    EXPECT_FALSE(store.HasKey("Also"));
}

TEST_F(Store, SavesByItselfAtTheEndOfAFrameThatChangedSomething) {
    db::Scene scene;
    db::KeyValueStore store(folder.Path());
    scene.AddSystem(store);
    scene.Frame(0.02f);
    // The wait matters although no write is expected: without it, a write still under way on the
    // other thread could land after the check and go unnoticed.
    store.WaitForSaves();
    EXPECT_FALSE(fs::exists(SettingsFile())) << "nothing changed, nothing written";
    store.SetInt("Deaths", 3);
    EXPECT_TRUE(store.Dirty());
    scene.Frame(0.02f);
    // The flag drops when the frame hands the text over, not when the bytes reach the disk, which
    // is why it is checked before the wait.
    EXPECT_FALSE(store.Dirty());
    store.WaitForSaves(); // written by the store's own thread, the frame did not wait
    ASSERT_TRUE(fs::exists(SettingsFile()));
    EXPECT_EQ(ReadSettings()["ints"]["Deaths"], 3);

    // A save would put a new inode under this name, so an equal number further down shows that no
    // write took place, which comparing the contents could not show.
    ino_t before = Inode(SettingsFile());
    store.SetInt("Deaths", 3); // the same value is no change
    scene.Frame(0.02f);
    store.WaitForSaves();
    EXPECT_EQ(Inode(SettingsFile()), before);
}

TEST_F(Store, FramesHandOverOnlyTheLatestTextAndAFailureIsLoggedAtTheNextFrame) {
    db::Scene scene;
    {
        db::KeyValueStore store(folder.Path());
        scene.AddSystem(store);
        // The frames come without waiting in between, so the writer may fall behind and skip some
        // texts. The test asks only that the last one, 20, ends up on disk.
        for (int deaths = 1; deaths <= 20; ++deaths) {
            store.SetInt("Deaths", deaths);
            scene.Frame(0.02f);
        }
        store.WaitForSaves();
        EXPECT_EQ(ReadSettings()["ints"]["Deaths"], 20) << "the last frame's text is the one on disk";

        // A folder where the temporary file should go makes the writer's next write fail.
        fs::create_directories(SettingsFile() + ".tmp");
        // The capture starts after the good saves, so its count covers only the failure provoked
        // here.
        db::LogCapture log;
        store.SetInt("Deaths", 21);
        scene.Frame(0.02f);
        store.WaitForSaves();
        EXPECT_EQ(log.Count(db::LogLevel::Warning), 0) << "reported by the frame's own thread";
        // The writer's failure is kept until a frame runs. The count is therefore still 0 after
        // the wait and becomes 1 only through this call.
        scene.Frame(0.02f);
        EXPECT_EQ(log.Count(db::LogLevel::Warning), 1);
        EXPECT_EQ(ReadSettings()["ints"]["Deaths"], 20);
        // Clears the obstacle so that the last write, made as the store goes, can succeed.
        fs::remove_all(SettingsFile() + ".tmp");
        // No frame follows this change, so 22 reaches the file only if shutting down also writes
        // what is still pending.
        store.SetInt("Deaths", 22);
        // The scene outlives the store, so it has to let go of it before the closing brace
        // destroys it.
        scene.RemoveSystem(store);
    }
    EXPECT_EQ(ReadSettings()["ints"]["Deaths"], 22) << "what changed since is written at the end";
}

TEST_F(Store, SaveReplacesTheFileAtomically) {
    db::KeyValueStore store(folder.Path());
    store.SetInt("A", 1);
    ASSERT_TRUE(store.SaveIfDirty());
    ino_t first = Inode(SettingsFile());
    store.SetInt("A", 2);
    ASSERT_TRUE(store.SaveIfDirty());
    // A new file took the old one's name: readers see the old or the new file, never half.
    EXPECT_NE(Inode(SettingsFile()), first);
    EXPECT_EQ(ReadSettings()["ints"]["A"], 2);
    // The temporary file became the settings file by renaming, so nothing may remain under its own
    // name.
    EXPECT_FALSE(fs::exists(SettingsFile() + ".tmp"));
}

TEST_F(Store, FailedWriteKeepsTheOldFileAndWarns) {
    db::KeyValueStore store(folder.Path());
    store.SetInt("A", 1);
    ASSERT_TRUE(store.SaveIfDirty());
    // A folder where the temporary file should go makes the write fail.
    fs::create_directories(SettingsFile() + ".tmp");
    db::LogCapture log;
    store.SetInt("A", 2);
    // Unlike the save at the end of a frame, this one reports at once: the result is false and the
    // warning is already logged when the call returns.
    EXPECT_FALSE(store.SaveIfDirty());
    EXPECT_EQ(log.Count(db::LogLevel::Warning), 1);
    EXPECT_EQ(ReadSettings()["ints"]["A"], 1);
    EXPECT_EQ(store.GetInt("A"), 2) << "the game goes on with the new value";
}

// Two levels are missing here, so creating just the last folder would not be enough.
TEST_F(Store, MakesItsFolderWhenMissing) {
    std::string dir = folder.File("deeper/still");
    {
        db::KeyValueStore store(dir);
        store.SetInt("A", 1);
    }
    EXPECT_TRUE(fs::exists(dir + "/settings.json"));
}

TEST_F(Store, NonFiniteFloatsAreStoredAsZeroSoTheFileStaysLoadable) {
    {
        db::KeyValueStore store(folder.Path());
        store.SetFloat("Inf", INFINITY);
        store.SetFloat("NaN", NAN);
    }
    db::KeyValueStore store(folder.Path());
    // JSON has no way to write infinity or NaN. The default of 5 tells the outcomes apart: 5 would
    // mean the key was lost, 0 means it was stored as zero.
    EXPECT_EQ(store.GetFloat("Inf", 5), 0.0f);
    EXPECT_EQ(store.GetFloat("NaN", 5), 0.0f);
    EXPECT_FALSE(fs::exists(SettingsFile() + ".corrupt"));
}

TEST_F(Store, InvalidUtf8IsSavedWithoutCrashingOrLosingOtherKeys) {
    {
        db::KeyValueStore store(folder.Path());
        store.SetInt("Other", 9);
        // The literal is split because a hex escape takes every hex digit that follows it, so b
        // would otherwise become part of the last escape.
        store.SetString("Bad", std::string("a\xff\xfe" "b"));
    }
    db::KeyValueStore store(folder.Path());
    EXPECT_EQ(store.GetInt("Other"), 9);
    EXPECT_TRUE(store.HasKey("Bad"));
    EXPECT_FALSE(fs::exists(SettingsFile() + ".corrupt"));
}

TEST_F(Store, AwkwardTextAndExactFloatsSurviveARestart) {
    // The explicit length of 16 keeps the text whole past its embedded NUL; without it the string
    // would end after 12 characters. The other entries hold characters that JSON must escape, a
    // character of four bytes, and text that looks like JSON but has to stay a string.
    const std::string texts[] = {"quote \" and backslash \\", std::string("tab\tline\nnul\0end", 16), "\x01\x1f",
                                 "four bytes \xF0\x9F\x90\x9F", "", "{\"not\": \"json\"}"};
    // Picked for the edges of the type: fractions without an exact binary form, negative zero, a
    // value below the smallest normal float, and the largest finite one. 16777217 is 2^24 + 1,
    // which a float cannot hold, so 16777216 is what gets stored.
    const float floats[] = {0.1f, -0.0f, 1e-38f, 3.4028235e38f, 16777217.0f, 1.0f / 3.0f};
    {
        db::KeyValueStore store(folder.Path());
        for (size_t i = 0; i < std::size(texts); ++i) store.SetString("t" + std::to_string(i), texts[i]);
        for (size_t i = 0; i < std::size(floats); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
        store.SetInt("min", INT32_MIN);
        store.SetString("key \"quoted\"", "v");
    }
    db::KeyValueStore again(folder.Path());
    for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(again.GetString("t" + std::to_string(i)), texts[i]) << i;
    for (size_t i = 0; i < std::size(floats); ++i) {
        const float back = again.GetFloat("f" + std::to_string(i), 99.0f);
        // Compares bytes because == treats -0.0 and 0.0 as equal and would miss a lost sign. The
        // default of 99 matches no entry, so a missing key fails as well.
        EXPECT_EQ(std::memcmp(&back, &floats[i], sizeof back), 0) << i << ": " << back;
    }
    EXPECT_EQ(again.GetInt("min"), INT32_MIN);
    EXPECT_EQ(again.GetString("key \"quoted\""), "v");
    EXPECT_FALSE(fs::exists(SettingsFile() + ".corrupt"));
}

TEST_F(Store, BadUtf8BecomesReplacementCharacters) {
    {
        db::KeyValueStore store(folder.Path());
        // A stray continuation byte, a surrogate, an overlong form, a cut-off sequence at the end.
        store.SetString("Bad", std::string("a\x80" "b\xED\xA0\x80" "c\xC0\xAF" "d\xE2\x82"));
    }
    db::KeyValueStore store(folder.Path());
    const std::string got = store.GetString("Bad");
    // The stray byte used to stand directly before b, so finding the pair would mean it was passed
    // through unchanged.
    EXPECT_EQ(got.find('\x80' + std::string("b")), std::string::npos);
    // Four bytes are the letter a plus the three bytes EF BF BD, which encode one replacement
    // character.
    EXPECT_EQ(got.substr(0, 4), "a\xEF\xBF\xBD");
    EXPECT_NE(got.find("b\xEF\xBF\xBD"), std::string::npos);
    EXPECT_NE(got.find("c\xEF\xBF\xBD"), std::string::npos);
    // The cut-off sequence at the end has two bytes, and each becomes a replacement character of
    // its own. A decoder that gives one for the whole sequence would fail here.
    EXPECT_EQ(got.substr(got.find('d')), "d\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_TRUE(Json::parse(TempFolder::Read(SettingsFile()))["strings"]["Bad"].is_string());
}

TEST_F(Store, ChangingAValueInPlaceMarksItDirtyOnlyWhenItDiffers) {
    db::KeyValueStore store(folder.Path());
    store.SetInt("A", 1);
    store.SetFloat("B", 1.5f);
    store.SetString("C", "x");
    ASSERT_TRUE(store.SaveIfDirty());
    // Repeats the saved values for all three types; a setter that marks the store dirty without
    // comparing would be caught by the check below.
    store.SetInt("A", 1);
    store.SetFloat("B", 1.5f);
    store.SetString("C", "x");
    EXPECT_FALSE(store.Dirty());
    store.SetInt("A", 2);
    EXPECT_TRUE(store.Dirty());
    ASSERT_TRUE(store.SaveIfDirty());
    store.SetString("C", "y");
    EXPECT_TRUE(store.Dirty());
    ASSERT_TRUE(store.SaveIfDirty());
    db::KeyValueStore again(folder.Path());
    EXPECT_EQ(again.GetInt("A"), 2);
    EXPECT_EQ(again.GetString("C"), "y");
}

TEST_F(Store, CurrentStoreIsClearedWhenItGoes) {
    {
        db::KeyValueStore store(folder.Path());
        db::KeyValueStore::SetCurrent(&store);
        EXPECT_EQ(db::KeyValueStore::Current(), &store);
    }
    // The current store is a plain pointer shared by the whole program, so the destructor has to
    // reset it or later callers would reach a destroyed object.
    EXPECT_EQ(db::KeyValueStore::Current(), nullptr);
}

// The text is a std::string rather than a C string because one case contains NUL bytes and needs
// its explicit length.
struct CorruptCase {
    const char* name;
    std::string text;
};

// Lets GoogleTest print a failing case by name instead of dumping its raw content.
std::ostream& operator<<(std::ostream& out, const CorruptCase& c) { return out << c.name; }

class CorruptStore : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptStore, IsMovedAsideWithAWarningAndTheGameStartsEmpty) {
    TempFolder folder;
    std::string file = folder.Write("settings.json", GetParam().text);
    db::LogCapture log;
    {
        db::KeyValueStore store(folder.Path());
        // Several cases hold a perfectly good A next to the fault, for example the one with
        // version 2. Loading is all or nothing, so even that value must not show up.
        EXPECT_FALSE(store.HasKey("A"));
        EXPECT_FALSE(store.HasKey("B"));
        EXPECT_EQ(store.GetInt("A", 77), 77);
        // An ASSERT, because the lines below read the first log entry and must not run if there is
        // none.
        ASSERT_EQ(log.Count(db::LogLevel::Warning), 1);
        EXPECT_NE(log.Lines()[0].text.find(file), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find("settings.json.corrupt"), std::string::npos);
        EXPECT_EQ(TempFolder::Read(file + ".corrupt"), GetParam().text) << "kept as it was";
        // The bad file was renamed, not copied, which leaves its name free for the next save.
        EXPECT_FALSE(fs::exists(file));
        store.SetInt("Fresh", 1);
    }
    // The next save writes a good file; the corrupt one stays for whoever wants to look.
    db::KeyValueStore store(folder.Path());
    EXPECT_EQ(store.GetInt("Fresh"), 1);
    EXPECT_TRUE(fs::exists(file + ".corrupt"));
}

// Each case breaks one rule of the format, from text that is no JSON to values of the wrong kind.
// The two large integers guard against silent narrowing: 4294967296 is 2^32 and would become 0 in
// 32 bits, while 18446744073709551615 is 2^64 - 1 and would turn into -1.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptStore,
    ::testing::Values(
        CorruptCase{"NotJson", "{\"version\": 1, \"ints\": {\"A\": 1"},
        CorruptCase{"Empty", ""},
        CorruptCase{"Binary", std::string("\x00\x01\x02\xff", 4)},
        CorruptCase{"Array", "[1, 2]"},
        CorruptCase{"WrongVersion", R"({"version": 2, "ints": {"A": 1}, "floats": {}, "strings": {}})"},
        CorruptCase{"VersionString", R"({"version": "1", "ints": {}, "floats": {}, "strings": {}})"},
        CorruptCase{"MissingSection", R"({"version": 1, "ints": {"A": 1}, "floats": {}})"},
        CorruptCase{"SectionNotObject", R"({"version": 1, "ints": [], "floats": {}, "strings": {}})"},
        CorruptCase{"IntNotWhole", R"({"version": 1, "ints": {"A": 1.5}, "floats": {}, "strings": {}})"},
        CorruptCase{"IntOutOfRange", R"({"version": 1, "ints": {"A": 4294967296}, "floats": {}, "strings": {}})"},
        CorruptCase{"IntHuge", R"({"version": 1, "ints": {"A": 18446744073709551615}, "floats": {}, "strings": {}})"},
        CorruptCase{"FloatNotNumber", R"({"version": 1, "ints": {}, "floats": {"B": "x"}, "strings": {}})"},
        CorruptCase{"StringNotString", R"({"version": 1, "ints": {}, "floats": {}, "strings": {"B": 3}})"}));

} // namespace
