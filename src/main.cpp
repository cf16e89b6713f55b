// Deep Breath: the game's entry point. Registers the game with the engine and runs it.
#include <string>
#include <vector>

#include "GameRegistry.h"
#include "platform/app/Application.h"

int main(int argc, char** argv) {
    db::GameHooks hooks = deepbreath::MakeGameHooks();
    hooks.version = DEEPBREATH_VERSION;
    hooks.sourceAssets = DEEPBREATH_SOURCE_ASSETS;
    return db::RunApplication(std::vector<std::string>(argv + 1, argv + argc), hooks);
}
