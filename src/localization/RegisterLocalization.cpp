/*
 * Registers the component types under the names scenes and menus can refer to, and two manager
 * methods that can be called by name.
 */
#include "localization/RegisterLocalization.h"

#include "localization/FontByLanguage.h"
#include "localization/LocalizationManager.h"
#include "localization/Localize.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/UiMethods.h"

namespace deepbreath {

void RegisterLocalizationComponents() {
    db::ComponentRegistry::Register<LocalizationManager>("LocalizationManager");
    db::ComponentRegistry::Register<Localize>("Localize");
    db::ComponentRegistry::Register<FontByLanguage>("FontByLanguage");
    // The language menu's buttons pass the Language value as their int argument.
    db::UiMethods::Register<LocalizationManager>("SetLanguage", &LocalizationManager::SetLanguage);
    // This refills the table without calling the listeners, so texts already shown keep their
    // wording until their next update.
    db::UiMethods::Register<LocalizationManager>("ReadFromFile", &LocalizationManager::ReadFromFile);
}

} // namespace deepbreath
