#pragma once
// Readable names of the controls bound to an action, for the controls screen: keys by their
// keyboard label (arrows as arrows), pad buttons by their usual label, sticks and the d-pad
// in the current language with an arrow for the direction. Several keys join with ", ",
// several pad controls go one to a line (their names are longer).
#include <string>

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include "platform/input/InputBindings.h"

namespace deepbreath::ControlNames {

std::string Key(SDL_Scancode key);
std::string PadButton(SDL_GameControllerButton button);
// `positive`: pushed towards +1 as SDL counts (right, down, trigger pulled).
std::string Stick(SDL_GameControllerAxis stick, bool positive);

// The keys of one side of an action (buttons have the positive side only).
std::string Keys(const db::ActionBinding& action, bool positive);
// Its pad buttons and stick direction; "-" for none.
std::string Pad(const db::ActionBinding& action, bool positive);

} // namespace deepbreath::ControlNames
