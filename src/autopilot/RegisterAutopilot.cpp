#include "autopilot/RegisterAutopilot.h"

#include "autopilot/Autopilot.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace deepbreath {

void RegisterAutopilotComponents() { db::ComponentRegistry::Register<Autopilot>("Autopilot"); }

void AddAutopilot(db::Scene& scene) { scene.CreateObject("Autopilot").AddComponent<Autopilot>(); }

} // namespace deepbreath
