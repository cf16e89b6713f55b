#pragma once
// Which keys and gamepad controls drive each named action of player 0. Buttons are held
// while any of their keys or gamepad buttons is; axes go to -1 with their negative controls
// and +1 with their positive ones, and follow a gamepad stick in between. The built-in
// table is the game's default; assets/input/bindings.json may replace any action's entry,
// and a file that does not read is reported (file and place) and leaves the built-in table.
// A button may also have a stick direction: it is held while that stick (or trigger) is
// pushed past half way.
#include <string>
#include <string_view>
#include <vector>

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

namespace db {

enum class ActionKind { Button, Axis };

struct ActionBinding {
    std::string name;
    ActionKind kind = ActionKind::Button;
    // Buttons use the positive lists only.
    std::vector<SDL_Scancode> negativeKeys, positiveKeys;
    std::vector<SDL_GameControllerButton> negativeButtons, positiveButtons;
    // Axes follow the stick; buttons are held while it is past kStickPress (towards -1 when
    // inverted).
    SDL_GameControllerAxis stick = SDL_CONTROLLER_AXIS_INVALID;
    bool invertStick = false; // SDL's stick y grows downwards; the game's "Vertical" grows up
};

class InputBindings {
public:
    static constexpr float kStickPress = 0.5f;

    static InputBindings BuiltIn();
    // The file's table over the built-in one; DataError when the file is malformed.
    static InputBindings FromFile(const std::string& path);
    // As FromFile, but a missing file gives the built-in table silently and a bad one logs
    // the error and gives the built-in table.
    static InputBindings Load(const std::string& path);

    // The player's own table: a file written by Save() in the data folder wins over `path`.
    // A player file that does not read is reported (file and place) and left as it is, and
    // `path` is used.
    static InputBindings LoadWithPlayerFile(const std::string& path, const std::string& playerFile);

    // Makes `key` (or `button`) the only key (button) of one side of an action; buttons
    // have the positive side only, and a button given to a button action replaces its stick
    // direction too. False, and nothing changed, for an unknown action.
    bool Rebind(std::string_view action, bool positive, SDL_GameControllerButton button);
    bool Rebind(std::string_view action, bool positive, SDL_Scancode key);
    // Binds a stick direction: an axis follows `stick` so that pushing it towards
    // `stickPositive` moves the action's `positive` side (the other way moves the other
    // side; its pad buttons stay); a button action is held by that direction alone.
    bool Rebind(std::string_view action, bool positive, SDL_GameControllerAxis stick, bool stickPositive);
    // Writes the whole table in the format FromFile reads (atomically: a temporary file
    // renamed over the old); false with the reason in `error` when it cannot.
    bool Save(const std::string& path, std::string& error) const;

    const std::vector<ActionBinding>& Actions() const { return actions; }
    const ActionBinding* Find(std::string_view name) const;

private:
    void Set(ActionBinding binding);
    ActionBinding* FindMutable(std::string_view name);
    std::vector<ActionBinding> actions;
};

} // namespace db
