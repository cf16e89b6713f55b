#include "localization/LocalizationManager.h"

#include <filesystem>

#include "flow/GameManager.h"
#include "localization/FontByLanguage.h"
#include "localization/Localize.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"
#include "platform/store/KeyValueStore.h"

namespace deepbreath {

LocalizationManager* LocalizationManager::instance = nullptr;

LocalizationManager::~LocalizationManager() {
    if (instance == this) instance = nullptr;
}

void LocalizationManager::Fields(db::FieldVisitor& v) {
    db::Field(v, "currentLanguage", currentLanguage);
    db::Field(v, "csvPath", csvPath);
    db::Field(v, "file", file);
    db::Field(v, "button", button);
    db::Field(v, "defaultFont", defaultFont);
    db::Field(v, "cyrillicFont", cyrillicFont);
    db::Field(v, "japaneseFont", japaneseFont);
    db::Field(v, "chineseFont", chineseFont);
    db::Field(v, "lastLanguage", lastLanguage);
}

void LocalizationManager::Awake() {
    instance = this;
    // The game has no authoring tool to bake the table, so it reads the source itself.
    if (!csvPath.empty()) ReadFromFile();
    ReserveForTexts();
}

void LocalizationManager::ReserveForTexts() {
    // Every text of the scene, also those of panels not open yet: each takes room for its
    // longest translation, and the listeners' list room for all of them, so that opening a
    // panel in play (the ending's, say) does not allocate.
    std::vector<Localize*> texts;
    std::vector<FontByLanguage*> fonts;
    for (db::GameObject* root : GetScene().Roots()) {
        root->GetComponentsInChildren(texts, true);
        root->GetComponentsInChildren(fonts, true);
    }
    for (Localize* text : texts) text->ReserveLongest(file);
    listeners.reserve(listeners.size() + texts.size() + fonts.size());
}

void LocalizationManager::Start() {
    // What the store holds (or the default) is not written back: a first frame that saved
    // the settings, durably, cost more than the whole rest of that frame.
    const db::KeyValueStore* store = db::KeyValueStore::Current();
    ApplyLanguage(store ? store->GetInt("Language", 0) : 0);
}

void LocalizationManager::Update() {
    if (lastLanguage != currentLanguage) InvokeListeners();
    lastLanguage = currentLanguage;
}

LocalizationManager* LocalizationManager::Instance() {
    if (!instance)
        if (db::Scene* scene = db::Scene::Current()) instance = scene->FindComponent<LocalizationManager>();
    return instance;
}

const std::string& LocalizationManager::Get(const std::string& key) {
    const LocalizationManager* m = Instance();
    return m ? m->file.Get(key, static_cast<int>(m->currentLanguage)) : key;
}

db::Font* LocalizationManager::GetCurrentFont() {
    const LocalizationManager* m = Instance();
    if (!m) return nullptr;
    switch (m->currentLanguage) {
    case Language::Russian: return m->cyrillicFont.Get();
    case Language::Chinese: return m->chineseFont.Get();
    case Language::Japanese: return m->japaneseFont.Get();
    default: return m->defaultFont.Get();
    }
}

void LocalizationManager::SetLanguage(int language) {
    if (!ApplyLanguage(language)) return;
    if (db::KeyValueStore* store = db::KeyValueStore::Current()) store->SetInt("Language", language);
}

bool LocalizationManager::ApplyLanguage(int language) {
    // A stored value from a damaged settings file must not index past the table.
    if (!IsLanguage(language)) {
        db::Log::Warning("language {} is not one of the {} languages; keeping the current one", language,
                         kLanguageCount);
        return false;
    }
    currentLanguage = static_cast<Language>(language);
    if (GameManager::instance) GameManager::instance->RefreshOptionsUI();
    InvokeListeners();
    return true;
}

void LocalizationManager::ReadFromFile() {
    std::string path = db::AssetPaths::Root() + csvPath;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        db::Log::Error("Cannot find csv! ({})", path);
        return;
    }
    std::string text;
    try {
        text = db::ReadTextFile(path);
    } catch (const db::DataError& e) {
        db::Log::Error("{}", e.what());
        return;
    }
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    file.ReadCSV(text, path);
}

void LocalizationManager::AddListener(const void* owner, std::function<void()> listener) {
    listeners.push_back({owner, std::move(listener)});
}

void LocalizationManager::RemoveListener(const void* owner) {
    for (size_t i = listeners.size(); i-- > 0;)
        if (listeners[i].owner == owner) {
            listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void LocalizationManager::InvokeListeners() {
    // A listener may enable or disable texts, which adds or removes listeners: each call
    // works on its own copy, and the ones added meanwhile wait for the next change.
    size_t count = listeners.size();
    for (size_t i = 0; i < count && i < listeners.size(); ++i) {
        std::function<void()> call = listeners[i].call;
        if (call) call();
    }
}

} // namespace deepbreath
