/*
 * Registers the autopilot component type and adds an object carrying it to a given scene, with
 * looping chosen by an environment variable.
 */
#include "autopilot/RegisterAutopilot.h"

#include <cstdlib>
#include <string_view>

#include "autopilot/Autopilot.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace deepbreath {

void RegisterAutopilotComponents() { db::ComponentRegistry::Register<Autopilot>("Autopilot"); }

void AddAutopilot(db::Scene& scene) {
    Autopilot& pilot = scene.CreateObject("Autopilot").AddComponent<Autopilot>();
    const char* loop = std::getenv("DEEPBREATH_AUTOPILOT_LOOP");
    // An unset variable gives null, which means no looping; so does any text other than exactly
    // "1".
    pilot.restartAfterEnding = loop && std::string_view(loop) == "1";
}

} // namespace deepbreath
