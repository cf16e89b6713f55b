#pragma once
// Registers the progression's components: the director and the waves.
namespace deepbreath {
void RegisterProgressionComponents();
}
