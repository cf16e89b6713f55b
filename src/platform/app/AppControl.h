#pragma once
// What game code may ask of the running application: to quit, which options it runs with
// (headless or not, the autopilot, the render size), where its data folder is, and to open
// a web page in the user's browser.
#include <string>
#include <string_view>

#include "platform/app/CommandLine.h"

namespace db::AppControl {

void Reset(const Options& options);
const Options& CurrentOptions();
void RequestQuit();
bool QuitRequested();

} // namespace db::AppControl

namespace db::Application {

// Opens an http:// or https:// address in the browser; anything else is refused (logged),
// so data can never make the game launch local files or other programs. Headless runs
// only log the address. False when refused or when the system could not open it.
bool OpenURL(std::string_view url);
// The folder where the game keeps its settings and progress (the store's folder).
const std::string& DataFolder();
void SetDataFolder(std::string folder);

} // namespace db::Application
