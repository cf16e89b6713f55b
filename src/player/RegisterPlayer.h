#pragma once
// Registers the swimmer's component types (Zunn, Surface, OffscreenArrow) by name.
namespace deepbreath {
void RegisterPlayerComponents();
}
