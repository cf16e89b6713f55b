/*
 * Runs the manager together with real text components in a headless scene, mostly on the game's
 * own table. A language change can take two paths: SetLanguage updates the listeners and the store
 * within the call, while a value written to currentLanguage is noticed in the next frame. Localize
 * and FontByLanguage register as listeners while they are enabled and so follow both. Each test
 * passes its own folder name to the scene, which keeps a language stored by one from reaching
 * another.
 */
#include <gtest/gtest.h>

#include "LocalizationTestScene.h"
#include "platform/core/Log.h"
#include "platform/ui/UiEvent.h"

namespace deepbreath::test {
namespace {

// SetLanguage, the store and the button data all carry the language as a plain int.
int L(Language l) { return static_cast<int>(l); }

// The stored language is applied in the first frame and not at creation, so a text made before
// that frame shows English first and turns German with it.
TEST(LocalizationManager, ReadsTheTableAndAppliesTheStoredLanguageBeforeTheFirstFrame) {
    LocalizationScene s("stored", L(Language::German));
    db::Text& text = s.LocalizedText("pause_resume");
    EXPECT_EQ(text.GetText(), "Resume"); // before Start: still the scene's language
    s.Frame();
    EXPECT_EQ(s.manager->currentLanguage, Language::German);
    EXPECT_EQ(text.GetText(), "Weiterspielen");
    EXPECT_EQ(LocalizationManager::Get("options_resolution"), "Auflösung");
}

// Start may read the choice but must not write one. With -1 nothing was stored, and the key has to
// be still absent after the frame; with Swedish the key is there because the scene's setup wrote
// it.
TEST(LocalizationManager, StartAppliesTheLanguageWithoutStoringIt) {
    for (int stored : {-1, L(Language::Swedish)}) {
        LocalizationScene s("nostore" + std::to_string(stored), stored);
        s.Frame();
        EXPECT_EQ(s.manager->currentLanguage, stored < 0 ? Language::English : Language::Swedish);
        EXPECT_EQ(s.store.HasKey("Language"), stored >= 0) << "nothing chosen, nothing to save";
    }
}

// No frame runs after SetLanguage, so the text, the font and the stored number must all have
// changed by the time the call returns.
TEST(LocalizationManager, SetLanguageUpdatesTextsFontsAndTheStore) {
    LocalizationScene s("switch");
    s.Frame();
    db::Text& text = s.LocalizedText("pause_quit");
    EXPECT_EQ(text.GetFont(), s.manager->defaultFont.Get());
    s.manager->SetLanguage(L(Language::Japanese));
    // In the same frame, without waiting for the per-frame check.
    EXPECT_EQ(text.GetText(), "ゲーム終了");
    EXPECT_EQ(text.GetFont(), s.manager->japaneseFont.Get());
    EXPECT_EQ(s.store.GetInt("Language", -1), L(Language::Japanese));
    s.manager->SetLanguage(L(Language::Russian));
    EXPECT_EQ(text.GetText(), "Выйти");
    EXPECT_EQ(text.GetFont(), s.manager->cyrillicFont.Get());
}

TEST(LocalizationManager, LanguageSetOnTheFieldIsNoticedNextFrame) {
    LocalizationScene s("field");
    s.Frame();
    db::Text& text = s.LocalizedText("ui_back");
    int calls = 0;
    // The address of calls serves as the listener's identity; the lambda does the counting.
    s.manager->AddListener(&calls, [&] { ++calls; });
    s.manager->currentLanguage = Language::Spanish;
    // Writing the field tells nobody, so the old text stays until the next frame compares the
    // languages. The frame after that sees no difference and leaves the count at 1.
    EXPECT_EQ(text.GetText(), "Back");
    s.Frame();
    EXPECT_EQ(text.GetText(), "Volver");
    EXPECT_EQ(calls, 1);
    s.Frame();
    EXPECT_EQ(calls, 1);
    // SetLanguage calls the listeners now and, since the last frame saw another language,
    // once more in the next frame.
    s.manager->SetLanguage(L(Language::Swedish));
    EXPECT_EQ(calls, 2);
    s.Frame();
    EXPECT_EQ(calls, 3);
}

// Neither SetLanguage nor a frame runs between the cases, so GetCurrentFont has to look at the
// field each time it is asked. Languages without a font of their own get the default one.
TEST(LocalizationManager, CurrentFontPerLanguage) {
    LocalizationScene s("fonts");
    struct Case {
        Language language;
        db::Font* font;
    } cases[] = {{Language::English, s.manager->defaultFont.Get()},
                 {Language::Portuguese, s.manager->defaultFont.Get()},
                 {Language::Swedish, s.manager->defaultFont.Get()},
                 {Language::Russian, s.manager->cyrillicFont.Get()},
                 {Language::Japanese, s.manager->japaneseFont.Get()},
                 {Language::Chinese, s.manager->chineseFont.Get()}};
    for (const Case& c : cases) {
        s.manager->currentLanguage = c.language;
        EXPECT_EQ(LocalizationManager::GetCurrentFont(), c.font) << L(c.language);
    }
}

// Valid languages run from 0 to 9. Both 17 from the store and -1 from a caller are refused, and
// the language in use stays as it was.
TEST(LocalizationManager, OutOfRangeLanguageIsRefused) {
    LocalizationScene s("refused", 17); // a damaged settings file
    // Must come before the frame, since that is when the stored 17 is read and the warning
    // written.
    db::LogCapture log;
    s.Frame();
    EXPECT_EQ(s.manager->currentLanguage, Language::English);
    EXPECT_TRUE(log.Contains(db::LogLevel::Warning, "language 17"));
    s.manager->SetLanguage(-1);
    EXPECT_EQ(s.manager->currentLanguage, Language::English);
}

// The first lookup proves that a table was loaded. After the failed read the same text must still
// be found, so a wrong path costs an error in the log but not the texts already there.
TEST(LocalizationManager, MissingSourceLogsAndKeepsTheTable) {
    LocalizationScene s("missing");
    EXPECT_EQ(LocalizationManager::Get("pause_title"), "Paused");
    s.manager->csvPath = "/texts/no_such_file.csv";
    db::LogCapture log;
    s.manager->ReadFromFile();
    EXPECT_TRUE(log.Contains(db::LogLevel::Error, "Cannot find csv!"));
    EXPECT_EQ(LocalizationManager::Get("pause_title"), "Paused");
}

TEST(LocalizationManager, ByteOrderMarkIsHonoured) {
    LocalizationScene s("bom");
    std::string dir = FreshFolder("bom_assets");
    {
        // Binary mode writes the bytes as they stand. The inner block closes the file before the
        // manager opens it.
        std::FILE* f = std::fopen((dir + "/t.csv").c_str(), "wb");
        std::fputs("\xEF\xBB\xBFkey,en,fr,it,de,es,sv,ja,zh,ru,pt\nhello,Hello,,,,,,,,,\n", f);
        std::fclose(f);
    }
    db::AssetPaths::SetRoot(dir);
    s.manager->csvPath = "/t.csv";
    s.manager->ReadFromFile();
    // The asset root is static and outlives this scene, so it is put back as soon as the temporary
    // table has been read.
    db::AssetPaths::SetRoot(AssetsRoot());
    EXPECT_EQ(LocalizationManager::Get("hello"), "Hello");
}

// Replaces the manager's table directly, without a file. Underscores are converted after the
// lookup, so a missing key, which comes back as its own name, has them replaced too.
TEST(Localize, UnderscoresBecomeNoBreakSpacesAlsoForMissingKeys) {
    LocalizationScene s("nbsp");
    s.manager->file.ReadCSV("key,en,fr,it,de,es,sv,ja,zh,ru,pt\ngo,Let's_go,On_y_va_!,,,,,,,,\n");
    db::Text& present = s.LocalizedText("go");
    db::Text& missing = s.LocalizedText("not_in_table");
    // A no-break space is the two bytes C2 A0 in UTF-8. An escape such as \xA0 goes on for as long
    // as hex digits follow, so a word starting with a to f right behind it would have to go into a
    // separate literal.
    EXPECT_EQ(present.GetText(), "Let's\xC2\xA0go");
    EXPECT_EQ(missing.GetText(), "not\xC2\xA0in\xC2\xA0table");
    s.manager->SetLanguage(L(Language::French));
    EXPECT_EQ(present.GetText(), "On\xC2\xA0y\xC2\xA0va\xC2\xA0!");
}

// Built by hand because LocalizedText switches its object on, whereas this label has to stay
// inactive from the build until the panel opens. The room must therefore be taken during the load,
// before Localize is ever enabled.
TEST(Localize, TextsOfClosedPanelsTakeRoomForTheirLongestTranslationAtLoad) {
    LocalizationScene s("room"); // the types, the assets and a store
    db::Scene scene;
    scene.BeginBuild();
    db::GameObject& level = scene.CreateObject("Level");
    auto& manager = scene.CreateObject("Localization", &level).AddComponent<LocalizationManager>();
    manager.file.ReadCSV("key,en,fr,it,de,es,sv,ja,zh,ru,pt\ngo,Go,On_y_va_maintenant_!,,,,,,,,\n");
    db::GameObject& panel = scene.CreateObject("Panel", &level);
    panel.SetActive(false);
    db::GameObject& label = scene.CreateObject("Label", &panel);
    label.AddComponent<db::RectTransform>();
    db::Text& text = label.AddComponent<db::Text>();
    label.AddComponent<Localize>().key = "go";
    label.AddComponent<FontByLanguage>();
    scene.EndBuild(level);

    const std::string french = "On\xC2\xA0y\xC2\xA0va\xC2\xA0maintenant\xC2\xA0!";
    // Each of the four underscores grows from one byte to two, so the 20 bytes in the table become
    // 24 on screen. Room measured on the raw text would be four bytes short.
    EXPECT_GE(text.text.capacity(), french.size()) << "with its no-break spaces";
    // The address is taken before the panel opens. If it is unchanged after the switch to French,
    // the string never had to allocate again.
    const char* storage = text.text.data();
    // The label is not listening yet while its panel is closed; opening the panel adds Localize
    // and FontByLanguage, hence the two more.
    const size_t listeners = manager.ListenerCount();
    panel.SetActive(true);
    EXPECT_EQ(text.GetText(), "Go");
    EXPECT_EQ(manager.ListenerCount(), listeners + 2);
    manager.SetLanguage(L(Language::French));
    EXPECT_EQ(text.GetText(), french);
    EXPECT_EQ(text.text.data(), storage) << "shown in the room taken at load";
}

// A disabled text misses the change to Italian and keeps "On". Enabling it must look the text up
// again as well as listen again, or it would show the old language until the next change.
TEST(Localize, DisabledTextsStopListening) {
    LocalizationScene s("disable");
    s.Frame();
    size_t before = s.manager->ListenerCount();
    db::Text& text = s.LocalizedText("ui_on");
    EXPECT_EQ(s.manager->ListenerCount(), before + 2); // Localize and FontByLanguage
    text.GetGameObject().SetActive(false);
    EXPECT_EQ(s.manager->ListenerCount(), before);
    s.manager->SetLanguage(L(Language::Italian));
    EXPECT_EQ(text.GetText(), "On");
    text.GetGameObject().SetActive(true); // catches up when enabled again
    EXPECT_EQ(text.GetText(), "Attivo");
}

// Invokes the call the way button data describes it, with the component and the method given as
// strings. Renaming either one in the code without its registered name would break such buttons at
// run time and not in the build, and this test notices.
TEST(Localize, LanguageButtonsWireToSetLanguageByData) {
    LocalizationScene s("button");
    s.Frame();
    db::UiCall call;
    call.target = &s.managerObject;
    call.component = "LocalizationManager";
    call.method = "SetLanguage";
    call.intArgument = L(Language::Chinese);
    call.Invoke(nullptr);
    EXPECT_EQ(s.manager->currentLanguage, Language::Chinese);
    EXPECT_EQ(LocalizationManager::Get("pause_options"), "选项");
}

} // namespace
} // namespace deepbreath::test
