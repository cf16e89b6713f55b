/*
 * Ties the names used in data to component types and to the methods that interface events can call
 * on them.
 */
#include "ui/RegisterUi.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/UiMethods.h"
#include "ui/CancelButton.h"
#include "ui/FPSCounter.h"
#include "ui/HighlightFix.h"
#include "ui/RingsButton.h"
#include "ui/ScaleOnAspect.h"
#include "ui/TouchReceptor.h"
#include "ui/WebLink.h"

namespace deepbreath {

void RegisterUiComponents() {
    using db::ComponentRegistry;
    using db::UiMethods;
    // The string is the key that data refers to, so renaming a class must leave it unchanged or
    // existing data no longer finds the type.
    ComponentRegistry::Register<RingsButton>("RingsButton");
    ComponentRegistry::Register<HighlightFix>("HighlightFix");
    ComponentRegistry::Register<CancelButton>("CancelButton");
    ComponentRegistry::Register<TouchReceptor>("TouchReceptor");
    ComponentRegistry::Register<WebLink>("WebLink");
    ComponentRegistry::Register<FPSCounter>("FPSCounter");
    ComponentRegistry::Register<ScaleOnAspect>("ScaleOnAspect");
    // These methods take no argument and return nothing, so their member pointers are registered
    // directly.
    UiMethods::Register<RingsButton>("Select", &RingsButton::Select);
    UiMethods::Register<RingsButton>("Deselect", &RingsButton::Deselect);
    UiMethods::Register<RingsButton>("Click", &RingsButton::Click);
    // Open returns a bool, so a lambda wraps it, dropping the result and ignoring the event's
    // argument.
    UiMethods::RegisterWith<WebLink>("Open", [](WebLink& link, const db::UiArgument&) { link.Open(); });
}

} // namespace deepbreath
