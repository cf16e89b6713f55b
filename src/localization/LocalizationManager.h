#pragma once
// The scene's one keeper of the interface language. It reads the text table from the data
// folder at creation, applies the stored language before the first frame, answers look-ups
// in the current language, picks the font that can show it, and tells the texts on screen
// (its onUpdateLanguage listeners) when the language changes — also when someone sets
// currentLanguage directly, which the per-frame check catches.
#include <functional>
#include <string>
#include <vector>

#include "localization/Language.h"
#include "localization/LocalizationFile.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/ui/Font.h"

namespace deepbreath {

class LocalizationManager : public db::Component {
public:
    Language currentLanguage = Language::English;
    std::string csvPath;
    LocalizationFile file;
    std::string button = "ReadFromFile";
    db::AssetRef<db::Font> defaultFont;
    db::AssetRef<db::Font> cyrillicFont;
    db::AssetRef<db::Font> japaneseFont;
    db::AssetRef<db::Font> chineseFont;
    Language lastLanguage = Language::English;

    ~LocalizationManager() override;
    void Fields(db::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // The manager, found in the current scene when none has registered yet (or null).
    static LocalizationManager* Instance();
    // The key's text in the current language; the key itself without a manager or text
    // (so the result lives as long as the table or the key does).
    static const std::string& Get(const std::string& key);
    // The font for the current language (null without a manager).
    static db::Font* GetCurrentFont();

    // Values outside the ten languages are refused (logged) and change nothing.
    void SetLanguage(int language);
    // Refills the table from the data folder followed directly by csvPath.
    void ReadFromFile();

    // onUpdateLanguage: listeners by owner, so that an owner can take its listener back.
    void AddListener(const void* owner, std::function<void()> listener);
    void RemoveListener(const void* owner);
    void InvokeListeners();
    size_t ListenerCount() const { return listeners.size(); }

private:
    void ReserveForTexts();
    // SetLanguage without storing it; false for a value that is not a language.
    bool ApplyLanguage(int language);
    static LocalizationManager* instance;
    struct Listener {
        const void* owner;
        std::function<void()> call;
    };
    std::vector<Listener> listeners;
};

} // namespace deepbreath
