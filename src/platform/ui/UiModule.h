#pragma once
// Registration of the user-interface module: its component types, the "font" asset kind
// and the widget methods that data can wire to events. The app calls it at start-up;
// tests call it before loading UI data.
namespace db {

void RegisterUiTypes();

} // namespace db
