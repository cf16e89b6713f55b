/*
 * Connects the user interface's classes to the names that data uses for them. Component types go
 * into the ComponentRegistry and widget methods into UiMethods, where UiCall::Invoke later looks
 * them up.
 */
#include "platform/ui/UiModule.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiMethods.h"

namespace db {

void RegisterUiTypes() {
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Selectable>("Selectable");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<EventSystem>("EventSystem");
    ComponentRegistry::Register<EventTrigger>("EventTrigger");
    Fonts::RegisterAssetKind();

    // The class given here is the one UiMethods casts to, so a component derived from it answers
    // to the name too. The overload follows from the method's parameter: one taking a float would
    // receive the call's floatValue.
    UiMethods::Register<Selectable>("Select", &Selectable::Select);
    UiMethods::Register<Button>("Press", &Button::Press);
    UiMethods::Register<Slider>("SetValue", &Slider::SetValue);
}

} // namespace db
