#include "GameRegistry.h"

#include "boss/RegisterBoss.h"
#include "creatures/RegisterCreatures.h"
#include "localization/RegisterLocalization.h"
#include "platform/core/ComponentRegistry.h"

namespace deepbreath {

void RegisterGameComponents() {
    // Each game subsystem adds its components here as it lands.
    RegisterLocalizationComponents();
    RegisterCreaturesComponents();
    RegisterBossComponents();
}

db::GameHooks MakeGameHooks() {
    db::GameHooks hooks;
    hooks.registerTypes = RegisterGameComponents;
    return hooks;
}

} // namespace deepbreath
