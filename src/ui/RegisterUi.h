#pragma once

namespace deepbreath {

// Registers the menu widgets under their data names and the methods buttons call on them.
void RegisterUiComponents();

} // namespace deepbreath
