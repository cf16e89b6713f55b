/*
 * Runs the listening cycle behind the controls panel. Rebind starts a capture and remembers the
 * row, time and frame; Update polls until an input arrives or the wait ends; Apply changes a copy
 * of the bindings, makes it live and hands it to Store for saving. listeningRow holds the state of
 * the cycle: -1 is idle, otherwise it is an index into rows. Messages go through statusKey, so a
 * later Refresh shows the same one again.
 */
#include "flow/ControlsMenu.h"

#include <filesystem>

#include "flow/ControlNames.h"
#include "localization/LocalizationManager.h"
#include "platform/app/AppControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/DataError.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiMethods.h"

namespace deepbreath {

namespace {
std::string Localized(const std::string& key) { return LocalizationManager::Get(key); }

// A reference that resolves to nothing is skipped, so a panel may leave out some of its texts.
void SetText(const db::Ref<db::Text>& ref, std::string text) {
    if (db::Text* t = ref.Get()) t->SetText(std::move(text));
}
} // namespace

void ControlsMenu::Row::Fields(db::FieldVisitor& v) {
    db::Field(v, "action", action);
    db::Field(v, "positive", positive);
    db::Field(v, "nameKey", nameKey);
    db::Field(v, "keysText", keysText);
    db::Field(v, "padText", padText);
}

// The listening state and statusKey are not visited here; they start from their initialisers in
// the class.
void ControlsMenu::Fields(db::FieldVisitor& v) {
    db::Field(v, "rows", rows);
    db::Field(v, "prompt", prompt);
    db::Field(v, "promptAction", promptAction);
    db::Field(v, "promptText", promptText);
    db::Field(v, "statusText", statusText);
    db::Field(v, "captureTimeout", captureTimeout);
}

// An empty result means there is no data folder. Store and ResetToDefaults test for it before they
// touch the disk.
std::string ControlsMenu::PlayerFile() {
    const std::string& folder = db::Application::DataFolder();
    return folder.empty() ? std::string() : folder + "/bindings.json";
}

std::string ControlsMenu::GameFile() { return db::AssetPaths::Resolve("input/bindings.json"); }

void ControlsMenu::OnEnable() {
    // Drops a save failure reported before the panel was last closed.
    statusKey = "controls_hint";
    Refresh();
}

// Ends the capture along with the panel, so the input system is not left capturing for a row
// nobody is waiting on.
void ControlsMenu::OnDisable() {
    if (!Listening()) return;
    if (db::InputSystem* input = db::Input::Current()) input->CancelCapture();
    StopListening();
}

void ControlsMenu::Refresh() {
    const db::InputSystem* input = db::Input::Current();
    // Without an input system the rows show the built-in bindings. A row whose action is not in
    // the table shows "-" in both columns.
    const db::InputBindings bindings = input ? input->Bindings() : db::InputBindings::BuiltIn();
    for (const Row& row : rows) {
        const db::ActionBinding* a = bindings.Find(row.action);
        SetText(row.keysText, a ? ControlNames::Keys(*a, row.positive) : "-");
        SetText(row.padText, a ? ControlNames::Pad(*a, row.positive) : "-");
    }
    SetText(statusText, Localized(statusKey));
    if (Listening()) {
        SetText(promptAction, Localized(rows[static_cast<size_t>(listeningRow)].nameKey));
        SetText(promptText, Localized("controls_press") + "\n\n" + Localized("controls_cancelhint"));
    }
}

void ControlsMenu::Rebind(int row) {
    db::InputSystem* input = db::Input::Current();
    // The sign is tested first, because a negative row cast to size_t would become a huge number.
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) {
        db::Log::Warning("ControlsMenu: no row {}", row);
        return;
    }
    if (!input) return;
    input->BeginCapture();
    listeningRow = row;
    listenStart = GetScene().GetTime().RealTime();
    // Update compares against this frame to tell the choosing tap from a later one.
    listenFrame = GetScene().GetTime().FrameCount();
    if (db::GameObject* p = prompt.Get()) p->SetActive(true);
    Refresh();
}

void ControlsMenu::Update() {
    if (!Listening()) return;
    db::InputSystem* input = db::Input::Current();
    if (!input) return StopListening();
    // Taken before the cancel checks, so an input that arrives in the same frame as the timeout
    // still counts.
    if (std::optional<db::CapturedInput> captured = input->TakeCaptured()) return Apply(*captured);
    const db::Time& time = GetScene().GetTime();
    // The tap that chose the row is not the one that cancels.
    const bool tapped = time.FrameCount() > listenFrame && db::Input::PointerPressed();
    // Capturing() turning false covers a capture that was ended elsewhere. With listenStart at
    // 10.0 and the default captureTimeout of 6, listening stops in the first frame at or after
    // 16.0.
    if (!input->Capturing() || tapped || time.RealTime() - listenStart >= captureTimeout) {
        input->CancelCapture();
        StopListening();
        Refresh();
    }
}

void ControlsMenu::StopListening() {
    listeningRow = -1;
    if (db::GameObject* p = prompt.Get()) p->SetActive(false);
}

void ControlsMenu::Apply(const db::CapturedInput& captured) {
    // Must be read before StopListening, which sets listeningRow to -1.
    const Row row = rows[static_cast<size_t>(listeningRow)];
    StopListening();
    db::InputSystem* input = db::Input::Current();
    using Kind = db::CapturedInput::Kind;
    if (!input || (captured.kind == Kind::Key && captured.key == SDL_SCANCODE_ESCAPE)) return Refresh();
    // The change is made on a copy, and only a successful Rebind reaches the input system and the
    // file.
    db::InputBindings bindings = input->Bindings();
    const bool changed = captured.kind == Kind::Key             ? bindings.Rebind(row.action, row.positive, captured.key)
                         : captured.kind == Kind::GamepadButton ? bindings.Rebind(row.action, row.positive, captured.button)
                                                                : bindings.Rebind(row.action, row.positive, captured.stick,
                                                                                  captured.positive);
    if (changed) {
        // Live before it is stored, so the new control works for this session even if saving
        // fails.
        input->SetBindings(bindings);
        Store(bindings);
    }
    Refresh();
}

bool ControlsMenu::Store(const db::InputBindings& bindings) {
    const std::string file = PlayerFile();
    if (file.empty()) {
        db::Log::Warning("the controls cannot be saved: no data folder");
        SetStatus("controls_notsaved");
        return false;
    }
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        try {
            // The result is thrown away; the file is parsed only to learn whether it is readable.
            db::InputBindings::FromFile(file);
        } catch (const db::DataError& e) {
            // The player may want what they wrote there; it goes aside, not away.
            std::filesystem::rename(file, file + ".bak", ec);
            db::Log::Warning("{}: kept as {}.bak{}", e.what(), file, ec ? " failed: " + ec.message() : "");
        }
    }
    std::string error;
    if (!bindings.Save(file, error)) {
        db::Log::Warning("the controls cannot be saved: {}", error);
        SetStatus("controls_notsaved");
        return false;
    }
    SetStatus("controls_hint");
    return true;
}

// Cancels a running capture, loads the game's table, then deletes the player's file so that it no
// longer overrides that table at the next start.
void ControlsMenu::ResetToDefaults() {
    if (db::InputSystem* input = db::Input::Current()) {
        if (Listening()) input->CancelCapture();
        input->SetBindings(db::InputBindings::Load(GameFile()));
    }
    StopListening();
    SetStatus("controls_hint");
    const std::string file = PlayerFile();
    std::error_code ec;
    // The exists test keeps a missing file from counting as a failed removal, since remove returns
    // false for that too.
    if (!file.empty() && std::filesystem::exists(file, ec) && !std::filesystem::remove(file, ec)) {
        db::Log::Warning("cannot remove {}: {}", file, ec.message());
        SetStatus("controls_notsaved");
    }
    Refresh();
}

// Stores the key rather than the translated text, so that Refresh can look it up again after a
// language change.
void ControlsMenu::SetStatus(const std::string& key) {
    statusKey = key;
    SetText(statusText, Localized(key));
}

void ControlsMenu::RegisterMenuMethods() {
    db::UiMethods::Register<ControlsMenu>("Rebind", &ControlsMenu::Rebind);
    db::UiMethods::Register<ControlsMenu>("ResetToDefaults", &ControlsMenu::ResetToDefaults);
}

} // namespace deepbreath
