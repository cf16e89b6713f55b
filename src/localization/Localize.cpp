#include "localization/Localize.h"

#include "localization/LocalizationManager.h"
#include "platform/core/Fields.h"

namespace deepbreath {

namespace {
// Underscores hold words together: they become no-break spaces (U+00A0).
void WithNoBreakSpaces(const std::string& s, std::string& out) {
    out.clear();
    for (char c : s)
        if (c == '_')
            out += "\xC2\xA0";
        else
            out += c;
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
    static std::string shown;
    WithNoBreakSpaces(LocalizationManager::Get(key), shown);
    if (text->text != shown) text->SetText(shown);
}

} // namespace deepbreath
