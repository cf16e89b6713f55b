/*
 * Enters four creature classes in the component registry in a single call, each under a string
 * that matches its class name exactly, without the namespace.
 */
#include "creatures/RegisterCreatures.h"

#include "creatures/DamageTrigger.h"
#include "creatures/Frog.h"
#include "creatures/Jelly.h"
#include "creatures/JellyLeg.h"
#include "platform/core/ComponentRegistry.h"

namespace deepbreath {

void RegisterCreaturesComponents() {
    db::ComponentRegistry::Register<DamageTrigger>("DamageTrigger");
    db::ComponentRegistry::Register<Jelly>("Jelly");
    db::ComponentRegistry::Register<JellyLeg>("JellyLeg");
    db::ComponentRegistry::Register<Frog>("Frog");
}

} // namespace deepbreath
