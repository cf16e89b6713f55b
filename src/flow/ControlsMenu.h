#pragma once
// The pause screen's controls panel: every action's keys and pad controls, one row per
// action side. A row's button listens for the next key, pad button or stick direction the
// player presses (a prompt shows meanwhile; Escape, a tap or `captureTimeout` real seconds
// cancel) and makes it the row's control of that kind at once. Every change is written to
// bindings.json in the data folder, which the next start reads; "reset to defaults" goes
// back to the game's own file and removes the player's. A player file that cannot be read
// is kept beside it (bindings.json.bak) before it is first written over.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace db {
class GameObject;
class InputBindings;
class Text;
struct CapturedInput;
} // namespace db

namespace deepbreath {

class ControlsMenu : public db::Component {
public:
    struct Row {
        std::string action;
        bool positive = true;       // the side of an axis; buttons have the positive one
        std::string nameKey;        // the row's caption in the text table
        db::Ref<db::Text> keysText; // shows the keys
        db::Ref<db::Text> padText;  // shows the pad buttons and stick
        void Fields(db::FieldVisitor& v);
    };

    std::vector<Row> rows;
    db::Ref<db::GameObject> prompt; // shown while listening
    db::Ref<db::Text> promptAction; // the row's caption
    db::Ref<db::Text> promptText;   // what to press, and how to cancel
    db::Ref<db::Text> statusText;   // the hint, or why the controls could not be saved
    float captureTimeout = 6.0f;    // real seconds

    void Fields(db::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Menu buttons: listen for a new control of row `row`; back to the game's controls.
    void Rebind(int row);
    void ResetToDefaults();
    // Rewrites the rows, the prompt and the hint in the current language.
    void Refresh();
    bool Listening() const { return listeningRow >= 0; }

    // <data folder>/bindings.json and assets/input/bindings.json.
    static std::string PlayerFile();
    static std::string GameFile();

    static void RegisterMenuMethods();

private:
    void Apply(const db::CapturedInput& input);
    void StopListening();
    // Writes the live table to the player's file; false (and the status says so) when it cannot.
    bool Store(const db::InputBindings& bindings);
    void SetStatus(const std::string& key);

    int listeningRow = -1;
    double listenStart = 0.0;
    long long listenFrame = 0;
    std::string statusKey = "controls_hint";
};

} // namespace deepbreath
