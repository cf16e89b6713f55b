#include "flow/RegisterFlow.h"

#include "flow/GameManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/UiMethods.h"

namespace deepbreath {

void RegisterFlowComponents() {
    db::ComponentRegistry::Register<GameManager>("GameManager");
    GameManager::RegisterMenuMethods();
}

} // namespace deepbreath
