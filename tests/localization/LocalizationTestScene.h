#pragma once
// A headless scene with a localisation manager reading a given table, a store in a
// temporary folder and helpers for UI texts that follow the language.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "localization/FontByLanguage.h"
#include "localization/LocalizationManager.h"
#include "localization/Localize.h"
#include "localization/RegisterLocalization.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetPaths.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"

namespace deepbreath::test {

inline std::string FreshFolder(const std::string& name) {
    std::string dir = ::testing::TempDir() + "/loc_" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string AssetsRoot() {
    const char* root = std::getenv("DEEPBREATH_ASSETS");
    return root ? root : "assets";
}

struct LocalizationScene {
    std::string storeDir;
    db::KeyValueStore store;
    db::Scene scene;
    LocalizationManager* manager = nullptr; // before managerObject: Setup sets it
    db::GameObject& managerObject;

    explicit LocalizationScene(const std::string& name, int storedLanguage = -1)
        : storeDir(FreshFolder(name)), store(storeDir), managerObject(Setup(storedLanguage)) {}

    db::GameObject& Setup(int storedLanguage) {
        db::RegisterUiTypes();
        RegisterLocalizationComponents();
        db::AssetPaths::SetRoot(AssetsRoot());
        db::KeyValueStore::SetCurrent(&store);
        if (storedLanguage >= 0) store.SetInt("Language", storedLanguage);
        scene.AddSystem(store);
        // Built as a scene file would be: fields first, then the creation callbacks.
        scene.BeginBuild();
        db::GameObject& o = scene.CreateObject("Localization");
        manager = &o.AddComponent<LocalizationManager>();
        manager->csvPath = "/texts/texts.csv";
        manager->defaultFont = db::AssetRef<db::Font>(db::Fonts::Find("DejaVuSans"));
        manager->cyrillicFont = db::AssetRef<db::Font>(db::Fonts::Find("DejaVuSans"));
        manager->japaneseFont = db::AssetRef<db::Font>(db::Fonts::Find("NotoSansCJK-JP"));
        manager->chineseFont = db::AssetRef<db::Font>(db::Fonts::Find("NotoSansCJK-SC"));
        scene.EndBuild(o);
        return o;
    }
    ~LocalizationScene() { db::KeyValueStore::SetCurrent(nullptr); }

    // A text with Localize (and FontByLanguage) on it.
    db::Text& LocalizedText(const std::string& key, bool withFont = true) {
        db::GameObject& o = scene.CreateObject("text_" + key);
        o.AddComponent<db::RectTransform>();
        db::Text& t = o.AddComponent<db::Text>();
        o.AddComponent<Localize>().key = key;
        // The key is set after the component was enabled here; enable again as a scene would.
        o.SetActive(false);
        o.SetActive(true);
        if (withFont) o.AddComponent<FontByLanguage>();
        return t;
    }
    void Frame() { scene.Frame(1.0f / 60.0f); }
};

} // namespace deepbreath::test
