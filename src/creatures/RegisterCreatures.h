#pragma once
// Registers the creature component types (DamageTrigger, Jelly, JellyLeg, Frog) by name.
namespace deepbreath {
void RegisterCreaturesComponents();
}
