#pragma once
// Registers the localisation components and the methods menus wire to them.
namespace deepbreath {

void RegisterLocalizationComponents();

} // namespace deepbreath
