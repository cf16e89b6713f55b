/*
 * Ties the names ProgressionHandler and Wave to their classes in the component registry, and makes
 * SnapPosition callable by name through the UI methods.
 */
#include "progression/RegisterProgression.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/UiMethods.h"
#include "progression/ProgressionHandler.h"
#include "progression/Wave.h"

namespace deepbreath {

void RegisterProgressionComponents() {
    db::ComponentRegistry::Register<ProgressionHandler>("ProgressionHandler");
    db::ComponentRegistry::Register<Wave>("Wave");
    db::UiMethods::Register<ProgressionHandler>("SnapPosition", &ProgressionHandler::SnapPosition);
}

} // namespace deepbreath
