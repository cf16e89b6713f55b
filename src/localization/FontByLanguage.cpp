/*
 * Sets the font once on enabling, then again at each call from the manager.
 */
#include "localization/FontByLanguage.h"

#include "localization/LocalizationManager.h"

namespace deepbreath {

void FontByLanguage::OnEnable() {
    text = GetComponent<db::Text>();
    UpdateFont();
    if (LocalizationManager* m = LocalizationManager::Instance()) m->AddListener(this, [this] { UpdateFont(); });
}

void FontByLanguage::OnDisable() {
    // The listener captures this component, so it must not outlive the enabled state.
    if (LocalizationManager* m = LocalizationManager::Instance()) m->RemoveListener(this);
}

void FontByLanguage::UpdateFont() {
    if (text) text->SetFont(LocalizationManager::GetCurrentFont());
}

} // namespace deepbreath
