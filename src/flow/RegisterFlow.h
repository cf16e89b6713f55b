#pragma once
// Registers the game-flow components and the methods their buttons call by name.
namespace deepbreath {
void RegisterFlowComponents();
}
