#pragma once
// Shows the table's text for `key` on the text of its object, in the current language,
// and follows language changes while enabled. Underscores in the result become no-break
// spaces, so that authors can keep words together on one line.
#include <string>

#include "localization/LocalizationFile.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace deepbreath {

class Localize : public db::Component {
public:
    std::string key;
    db::Text* text = nullptr;

    void Fields(db::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateLanguage();
    // Room in its text for the longest of the key's translations, taken while the level
    // loads, so that a panel opened in play shows its text in any language without heap.
    void ReserveLongest(const LocalizationFile& table);
};

} // namespace deepbreath
