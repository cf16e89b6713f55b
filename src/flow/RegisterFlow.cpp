/*
 * Makes the flow components known to the registry by name, then has each class add the methods its
 * own menu calls.
 */
#include "flow/RegisterFlow.h"

#include "flow/ControlsMenu.h"
#include "flow/GameManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/UiMethods.h"

namespace deepbreath {

void RegisterFlowComponents() {
    db::ComponentRegistry::Register<GameManager>("GameManager");
    db::ComponentRegistry::Register<ControlsMenu>("ControlsMenu");
    GameManager::RegisterMenuMethods();
    ControlsMenu::RegisterMenuMethods();
}

} // namespace deepbreath
