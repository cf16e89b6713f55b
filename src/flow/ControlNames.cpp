/*
 * Turns a key, a pad button, a stick direction or a whole action binding into text for display.
 * Keys and Pad pick the side of the action, name each control through Key, PadButton or Stick, and
 * let Join build the list. Nothing is kept between calls: the d-pad and stick words are looked up
 * anew on each call.
 */
#include "flow/ControlNames.h"

#include <SDL_keyboard.h>

#include "localization/LocalizationManager.h"

namespace deepbreath::ControlNames {

namespace {
// The escapes keep the arrow characters out of the source text itself.
const char* const kLeft = "\u2190";
const char* const kUp = "\u2191";
const char* const kRight = "\u2192";
const char* const kDown = "\u2193";

// An empty name adds neither text nor separator. Stick relies on this: it returns "" for a
// direction that has no name, and the list then shows no blank line.
void Join(std::string& list, const std::string& name, const char* separator) {
    if (name.empty()) return;
    if (!list.empty()) list += separator;
    list += name;
}

bool IsButton(const db::ActionBinding& a) { return a.kind == db::ActionKind::Button; }
} // namespace

std::string Key(SDL_Scancode key) {
    switch (key) {
    case SDL_SCANCODE_LEFT: return kLeft;
    case SDL_SCANCODE_RIGHT: return kRight;
    case SDL_SCANCODE_UP: return kUp;
    case SDL_SCANCODE_DOWN: return kDown;
    default: break;
    }
    // SDL gives an empty string for a scancode it has no name for, so both null and empty become
    // "?".
    const char* name = SDL_GetScancodeName(key);
    return name && *name ? name : "?";
}

std::string PadButton(SDL_GameControllerButton button) {
    // A std::string, because the cases below append a C string to it with +; two C strings could
    // not be added.
    const std::string dpad = LocalizationManager::Get("pad_dpad") + " ";
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "A";
    case SDL_CONTROLLER_BUTTON_B: return "B";
    case SDL_CONTROLLER_BUTTON_X: return "X";
    case SDL_CONTROLLER_BUTTON_Y: return "Y";
    case SDL_CONTROLLER_BUTTON_BACK: return "Back";
    case SDL_CONTROLLER_BUTTON_GUIDE: return "Guide";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "L3";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "R3";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RB";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return dpad + kUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return dpad + kDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return dpad + kLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return dpad + kRight;
    default: break;
    }
    // The rarer extras (paddles, share, touchpad) by SDL's own names.
    const char* name = SDL_GameControllerGetStringForButton(button);
    return name ? name : "?";
}

// SDL's Y axes grow downwards, so a positive Y is the down arrow.
std::string Stick(SDL_GameControllerAxis stick, bool positive) {
    switch (stick) {
    case SDL_CONTROLLER_AXIS_LEFTX: return LocalizationManager::Get("pad_leftstick") + " " + (positive ? kRight : kLeft);
    case SDL_CONTROLLER_AXIS_LEFTY: return LocalizationManager::Get("pad_leftstick") + " " + (positive ? kDown : kUp);
    case SDL_CONTROLLER_AXIS_RIGHTX: return LocalizationManager::Get("pad_rightstick") + " " + (positive ? kRight : kLeft);
    case SDL_CONTROLLER_AXIS_RIGHTY: return LocalizationManager::Get("pad_rightstick") + " " + (positive ? kDown : kUp);
    // Triggers only pull one way.
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return positive ? "LT" : "";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return positive ? "RT" : "";
    default: return "";
    }
}

// For a button action `positive` is ignored and the positive list is used for both sides.
std::string Keys(const db::ActionBinding& action, bool positive) {
    std::string list;
    for (SDL_Scancode k : positive || IsButton(action) ? action.positiveKeys : action.negativeKeys) Join(list, Key(k), ", ");
    return list.empty() ? "-" : list;
}

std::string Pad(const db::ActionBinding& action, bool positive) {
    std::string list;
    const bool side = positive || IsButton(action);
    for (SDL_GameControllerButton b : side ? action.positiveButtons : action.negativeButtons) Join(list, PadButton(b), "\n");
    // On an axis, `positive` true with invertStick true gives stickPositive false, so
    // SDL_CONTROLLER_AXIS_LEFTY shows the up arrow. A button on a trigger with invertStick set
    // gets "" from Stick, which Join drops.
    if (action.stick != SDL_CONTROLLER_AXIS_INVALID) {
        // An axis's positive side follows the stick's positive direction unless inverted;
        // a button is held by the direction it is inverted towards.
        const bool stickPositive = IsButton(action) ? !action.invertStick : positive != action.invertStick;
        Join(list, Stick(action.stick, stickPositive), "\n");
    }
    return list.empty() ? "-" : list;
}

} // namespace deepbreath::ControlNames
