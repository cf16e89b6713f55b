#pragma once
// Runs the game: finds the data, opens the store, loads the scene and drives the frame loop,
// in a window or headless. Headless frames have a fixed frame time and run as fast as the
// machine allows, so the same seed and input give the same run. The game plugs in through
// GameHooks, its one registration point; the engine knows nothing else of it.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/app/CommandLine.h"

namespace db {

class Scene;

struct GameHooks {
    std::string title = "Deep Breath";
    std::string version;
    std::string defaultScene = "scenes/Main.json";
    std::string sourceAssets; // the assets folder of the source tree, for runs from the build tree
    std::function<void()> registerTypes;
    // Adds the game's keys (state, waves, frogs...) to the run report.
    std::function<void(const Scene&, nlohmann::json&)> fillReport;
    // Runs once the scene has loaded, before its first frame: the game adds what the
    // options ask for (the autopilot's player program).
    std::function<void(Scene&)> sceneLoaded;
};

// Exit status: 0 for a run that ended as asked, 2 for bad options or data, 1 otherwise.
int RunApplication(const std::vector<std::string>& args, const GameHooks& hooks);

} // namespace db
