#pragma once
// The game's one registration point with the engine: its component types, asset kinds
// and the keys it adds to the run report.
#include "platform/app/Application.h"

namespace deepbreath {

db::GameHooks MakeGameHooks();
void RegisterGameComponents();

} // namespace deepbreath
