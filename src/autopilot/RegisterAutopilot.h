#pragma once

namespace db {
class Scene;
}

namespace deepbreath {

void RegisterAutopilotComponents();
// Puts the player program into a freshly loaded scene (the app's --autopilot).
void AddAutopilot(db::Scene& scene);

} // namespace deepbreath
