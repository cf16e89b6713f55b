#pragma once

namespace deepbreath {

// Registers the rendering and layout components under their data names.
void RegisterRenderComponents();

} // namespace deepbreath
