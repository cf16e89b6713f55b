#include "localization/Localize.h"

#include <algorithm>

#include "localization/LocalizationManager.h"
#include "platform/core/Fields.h"

namespace deepbreath {

namespace {
// Underscores hold words together: they become no-break spaces (U+00A0).
constexpr char kNoBreakSpace[] = "\xC2\xA0";

void WithNoBreakSpaces(const std::string& s, std::string& out) {
    out.clear();
    for (char c : s)
        if (c == '_')
            out += kNoBreakSpace;
        else
            out += c;
}

std::size_t ShownLength(const std::string& s) {
    return s.size() + static_cast<std::size_t>(std::count(s.begin(), s.end(), '_')) * (sizeof(kNoBreakSpace) - 2);
}

// The text being put together for showing, shared by every Localize.
std::string& Shown() {
    static std::string shown;
    return shown;
}
} // namespace

void Localize::Fields(db::FieldVisitor& v) { db::Field(v, "key", key); }

void Localize::OnEnable() {
    text = GetComponent<db::Text>();
    UpdateLanguage();
    if (LocalizationManager* m = LocalizationManager::Instance()) m->AddListener(this, [this] { UpdateLanguage(); });
}

void Localize::OnDisable() {
    if (LocalizationManager* m = LocalizationManager::Instance()) m->RemoveListener(this);
}

void Localize::UpdateLanguage() {
    if (!text) return;
    // Panels show their texts again each time they open: the same text, so it is kept
    // rather than replaced by an equal copy.
    std::string& shown = Shown();
    WithNoBreakSpaces(LocalizationManager::Get(key), shown);
    if (text->text != shown) text->SetText(shown);
}

void Localize::ReserveLongest(const LocalizationFile& table) {
    std::size_t longest = 0;
    for (int language = 0; language < kLanguageCount; ++language)
        longest = std::max(longest, ShownLength(table.Get(key, language)));
    if (db::Text* t = GetComponent<db::Text>()) t->ReserveText(longest);
    Shown().reserve(longest);
}

} // namespace deepbreath
