#pragma once
// What game code may ask of the running application: to quit, and which options it runs
// with (headless or not, the autopilot, the render size).
#include "platform/app/CommandLine.h"

namespace db::AppControl {

void Reset(const Options& options);
const Options& CurrentOptions();
void RequestQuit();
bool QuitRequested();

} // namespace db::AppControl
