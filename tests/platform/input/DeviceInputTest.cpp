// Keyboard, mouse and touch events mapped to the game's actions and pointer, and a played
// session recorded with --record and replayed from the file giving the same input.
#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"

namespace {

// The event is zeroed first, so fields a test does not set have a known value. The repeat flag
// marks the presses the system sends while a key stays down.
SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event Down(SDL_Scancode code) { return Key(SDL_KEYDOWN, code); }
SDL_Event Up(SDL_Scancode code) { return Key(SDL_KEYUP, code); }

// Motion and button events use different members of the SDL_Event union, so the position has to go
// into the one that matches the type. Passing SDL_TOUCH_MOUSEID as which marks the event as SDL's
// mouse copy of a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

// SDL gives touch positions as fractions of the window from 0 to 1, with y growing downwards, not
// in points as for the mouse.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = id;
    return e;
}

// Feeds hand-made events to an input system, so no window or device is needed. The checks go
// through the static db::Input calls, which answer from the state of the system created here.
class DeviceInput : public ::testing::Test {
protected:
    // The window is 100 by 200 points and is drawn at 200 by 400 pixels. The differing sides and
    // the factor of 2 make swapped axes or a forgotten scale show up.
    DeviceInput() { input.SetScreenMapping({100, 200}, {200, 400}); }
    // Plays one frame: events in the order given, then BeginFrame, which turns them into the state
    // the tests read. Keys and buttons stay down over later calls until their release is sent.
    void Frame(std::initializer_list<SDL_Event> events = {}) {
        for (const SDL_Event& e : events) input.HandleEvent(e);
        input.BeginFrame(frame++);
    }
    db::InputSystem input;
    long frame = 0;
};

TEST_F(DeviceInput, ArrowsAndWasdDriveTheAxes) {
    Frame({Down(SDL_SCANCODE_LEFT)});
    EXPECT_EQ(db::Input::GetAxis("Horizontal"), -1.0f);
    // Left is still held from the frame before, so -1 and +1 add up to 0.
    Frame({Down(SDL_SCANCODE_D)});
    EXPECT_EQ(db::Input::GetAxis("Horizontal"), 0.0f) << "left and right cancel";
    Frame({Up(SDL_SCANCODE_LEFT)});
    EXPECT_EQ(db::Input::GetAxis("Horizontal"), 1.0f);
    Frame({Down(SDL_SCANCODE_W)});
    EXPECT_EQ(db::Input::GetAxis("Vertical"), 1.0f) << "up is positive";
    // W has to go up in the same frame, or it would cancel the down arrow.
    Frame({Up(SDL_SCANCODE_W), Down(SDL_SCANCODE_DOWN)});
    EXPECT_EQ(db::Input::GetAxis("Vertical"), -1.0f);
}

TEST_F(DeviceInput, ButtonsGoDownOnceAndSharedKeysServeSeveralActions) {
    Frame({Down(SDL_SCANCODE_SPACE)});
    EXPECT_TRUE(db::Input::GetButtonDown("Stroke"));
    EXPECT_TRUE(db::Input::GetButtonDown("Submit"));
    EXPECT_FALSE(db::Input::GetButtonDown("Cancel"));
    Frame({Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true)}); // auto-repeat is no new press
    EXPECT_TRUE(db::Input::GetButton("Stroke"));
    EXPECT_FALSE(db::Input::GetButtonDown("Stroke"));
    Frame({Up(SDL_SCANCODE_SPACE), Down(SDL_SCANCODE_ESCAPE)});
    EXPECT_FALSE(db::Input::GetButton("Stroke"));
    EXPECT_TRUE(db::Input::GetButtonDown("Pause"));
    EXPECT_TRUE(db::Input::GetButtonDown("Cancel"));
    // The press and the release both arrive before BeginFrame, so the press is reported although
    // the key is no longer held when the frame starts.
    Frame({Up(SDL_SCANCODE_ESCAPE), Down(SDL_SCANCODE_RETURN), Up(SDL_SCANCODE_RETURN)});
    EXPECT_TRUE(db::Input::GetButtonDown("Submit")) << "a tap between two frames still counts";
    EXPECT_FALSE(db::Input::GetButton("Submit"));
    Frame({Down(SDL_SCANCODE_BACKSPACE)});
    EXPECT_TRUE(db::Input::GetButtonDown("Cancel"));
}

TEST_F(DeviceInput, PointerInRenderPixelsFromTheBottomLeft) {
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 20)});
    EXPECT_TRUE(db::Input::PointerPressed());
    EXPECT_TRUE(db::Input::PointerHeld());
    // Window y runs down and pointer y runs up: x is 10 * 2 = 20 and y is (200 - 20) * 2 = 360.
    EXPECT_EQ(db::Input::PointerPosition(), glm::vec2(20.0f, 360.0f)); // 2 pixels a point
    Frame({Mouse(SDL_MOUSEMOTION, 50, 100)});
    EXPECT_FALSE(db::Input::PointerPressed());
    EXPECT_TRUE(db::Input::PointerHeld());
    EXPECT_EQ(db::Input::PointerPosition(), glm::vec2(100.0f, 200.0f));
    Frame({Mouse(SDL_MOUSEBUTTONUP, 50, 100)});
    EXPECT_FALSE(db::Input::PointerHeld());
}

TEST_F(DeviceInput, TouchIsButtonZeroAndItsMouseCopyIsIgnored) {
    // The touch lands at 0.5 * 200 = 100 and (1 - 0.25) * 400 = 300. The mouse copy at (1, 1)
    // comes later and would move the pointer to (2, 398) if it were not ignored.
    Frame({Finger(SDL_FINGERDOWN, 0.5f, 0.25f), Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID)});
    EXPECT_TRUE(db::Input::PointerPressed());
    EXPECT_EQ(db::Input::PointerPosition(), glm::vec2(100.0f, 300.0f));
    // The second finger lands before the first lifts, so there is no moment without a touch.
    Frame({Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 2), Finger(SDL_FINGERUP, 0.5f, 0.25f)});
    EXPECT_TRUE(db::Input::PointerHeld()) << "a second finger still holds";
    Frame({Finger(SDL_FINGERUP, 0.1f, 0.1f, 2), Mouse(SDL_MOUSEBUTTONUP, 1, 1, SDL_TOUCH_MOUSEID)});
    EXPECT_FALSE(db::Input::PointerHeld());
    EXPECT_FALSE(db::Input::PointerPressed());
}

TEST_F(DeviceInput, KeyboardMakesItTheLastController) {
    // A script event stands in for a real pad here, making the gamepad the last controller so that
    // a change back to the keyboard can be seen.
    db::InputScript script;
    db::ScriptEvent pad;
    pad.frame = 0;
    pad.kind = db::ScriptEvent::Kind::Controller;
    pad.controller = db::ControllerKind::Gamepad;
    script.Add(pad);
    input.SetScript(script);
    Frame();
    EXPECT_FALSE(db::Input::LastControllerIsKeyboard());
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 1, 1)});
    EXPECT_FALSE(db::Input::LastControllerIsKeyboard()) << "the pointer leaves it alone";
    Frame({Down(SDL_SCANCODE_F1)});
    EXPECT_TRUE(db::Input::LastControllerIsKeyboard());
}

// What the game can see of the input in one frame, flattened so that two frames compare with ==.
// The floats are compared exactly, so a recording must keep their full value.
struct Snapshot {
    std::vector<std::tuple<std::string, bool, bool, float>> actions;
    bool pointerHeld, pointerPressed, keyboard;
    glm::vec2 pointer;
    bool operator==(const Snapshot&) const = default;
};

// An action the state does not hold is taken as released with value 0. It therefore equals an idle
// one, and a replay need not list actions that were never used.
Snapshot Take(const db::InputState& s, const std::vector<std::string>& names) {
    Snapshot out{{}, s.pointerHeld, s.pointerPressed, s.lastController == db::ControllerKind::Keyboard, s.pointerPosition};
    for (const std::string& n : names) {
        const db::ActionState* a = s.Find(n);
        out.actions.emplace_back(n, a && a->held, a && a->down, a ? a->value : 0.0f);
    }
    return out;
}

TEST(InputRecording, ReplayOfARecordedSessionGivesTheSameInputEveryFrame) {
    std::string file =
        (std::filesystem::temp_directory_path() / ("deepbreath-record-" + std::to_string(getpid()) + ".jsonl")).string();
    const std::vector<std::string> names{"Horizontal", "Vertical", "Stroke", "Pause", "Submit", "Cancel"};
    // A session: keys held across frames, a tap within a frame, a mouse drag, a touch tap,
    // a scripted gamepad stretch and an analogue axis value.
    std::vector<std::vector<SDL_Event>> session(12);
    // The index is the frame number. Frames left empty are played too, as held keys must carry
    // over and the scripted events fall on frames 5 and 7.
    session[1] = {Down(SDL_SCANCODE_LEFT), Down(SDL_SCANCODE_SPACE)};
    session[2] = {Up(SDL_SCANCODE_SPACE)};
    session[3] = {Down(SDL_SCANCODE_RETURN), Up(SDL_SCANCODE_RETURN), Mouse(SDL_MOUSEBUTTONDOWN, 3, 4)};
    session[4] = {Mouse(SDL_MOUSEMOTION, 7, 9), Up(SDL_SCANCODE_LEFT), Down(SDL_SCANCODE_UP)};
    session[6] = {Mouse(SDL_MOUSEBUTTONUP, 8, 9), Finger(SDL_FINGERDOWN, 0.5f, 0.5f), Finger(SDL_FINGERUP, 0.5f, 0.5f)};
    session[8] = {Down(SDL_SCANCODE_ESCAPE)};
    session[9] = {Up(SDL_SCANCODE_ESCAPE), Up(SDL_SCANCODE_UP)};
    // The value 0.375 is one that keys cannot produce, so it shows that analogue values survive
    // the file. It stays set through frame 6 until frame 7 puts it back to 0.
    db::InputScript extra = db::InputScript::FromText(R"({"frame":5,"controller":"gamepad"}
{"frame":5,"axis":"Horizontal","value":0.375}
{"frame":7,"axis":"Horizontal","value":0})",
                                                      "extra");
    std::vector<Snapshot> played;
    {
        db::InputSystem live;
        live.SetScreenMapping({100, 100}, {100, 100});
        live.SetScript(extra);
        db::InputRecorder recorder(file);
        ASSERT_TRUE(recorder.Good());
        // Attached before frame 0, so the recording covers the session from its first frame.
        live.SetRecorder(&recorder);
        for (long f = 0; f < static_cast<long>(session.size()); ++f) {
            for (const SDL_Event& e : session[f]) live.HandleEvent(e);
            live.BeginFrame(f);
            played.push_back(Take(live.State(), names));
        }
    }
    // The replaying system gets no device events and no screen mapping: everything it reports must
    // come from the file. The recorder was destroyed with the block above, before the file is
    // read.
    db::InputSystem replay;
    replay.SetScript(db::InputScript::FromFile(file));
    for (long f = 0; f < static_cast<long>(session.size()); ++f) {
        replay.BeginFrame(f);
        // Compared frame by frame, so an event replayed a frame early or late fails even if the
        // end state is right.
        EXPECT_TRUE(Take(replay.State(), names) == played[f]) << "frame " << f;
    }
    // Two empty sessions would also match, so this makes sure the played one held real input.
    EXPECT_TRUE(played[3].pointerPressed && played[1] != played[0]) << "the session did something";
    std::remove(file.c_str());
}

TEST(InputRecording, UnwritableFileIsReportedNotFatal) {
    db::InputRecorder recorder("/nonexistent-folder/record.jsonl");
    // A recorder that could not open its file can still be constructed and called. Good tells the
    // caller, and Record does nothing.
    EXPECT_FALSE(recorder.Good());
    db::InputState state;
    recorder.Record(0, state); // nothing happens
}

} // namespace

// A kept place spares the scan but must not answer for another name.
TEST(InputStatePlace, FollowsTheNameAskedFor) {
    db::InputState state;
    state.FindOrAdd("Submit");
    state.FindOrAdd("Cancel");
    // The place is a hint that the caller keeps between lookups, and Find may update it. It starts
    // at 0 although Cancel was added second, so the first lookup cannot just trust it.
    std::size_t place = 0;
    EXPECT_EQ(state.Find("Cancel", place), state.Find("Cancel"));
    EXPECT_EQ(state.Find("Submit", place), state.Find("Submit")); // the place was Cancel's
    EXPECT_EQ(state.Find("Nothing", place), nullptr);
    state.FindOrAdd("Pause"); // the list grows: places found before stay right
    // Both pointers are looked up after the list has grown, because adding an entry may move the
    // states; the kept place is an index and stays usable.
    EXPECT_EQ(state.Find("Submit", place), state.Find("Submit"));
    EXPECT_EQ(state.Find("Pause", place), state.Find("Pause"));
}
