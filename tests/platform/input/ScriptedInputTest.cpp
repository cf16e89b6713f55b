// Scripted input through the Input facade: a table of scripts and what the game reads in
// chosen frames (held and went-down buttons, axes, the last controller, the pointer's press
// and hold), then the script file's error path.
#include <gtest/gtest.h>

#include "platform/data/DataError.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"

namespace {

// Plays scripted events into an InputSystem frame by frame and reads the outcome through the
// static Input calls, as game code would. In the table cases, text becomes an InputScript,
// BeginFrame applies the events due, and Read turns a named reading into a number to compare. The
// remaining tests queue events while running, play a long script without an input system, and
// check the DataError raised for bad lines or an absent file. The Input calls answer from the
// InputSystem that currently exists, so one must be constructed and its frame begun before a
// reading means anything.
struct Reading {
    long frame;
    const char* what; // "held:X", "down:X", "axis:X", "keyboard", "pointerHeld", "pointerPressed", "pointerX", "pointerY"
    float expected;
};

// The script holds one JSON object per line and may be empty. The readings need no order, because
// the test goes through the whole list in each frame.
struct ScriptCase {
    const char* name;
    const char* script;
    std::vector<Reading> readings;
};

// Turns yes-or-no answers into 1 and 0 so that they share one expected column with axis values and
// pointer coordinates.
float Read(const std::string& what) {
    // Cuts off as many characters as the prefix has: "held:Stroke" loses five and leaves "Stroke".
    auto after = [&](const char* prefix) { return what.substr(std::string(prefix).size()); };
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    if (what.rfind("held:", 0) == 0) return db::Input::GetButton(after("held:")) ? 1.0f : 0.0f;
    if (what.rfind("down:", 0) == 0) return db::Input::GetButtonDown(after("down:")) ? 1.0f : 0.0f;
    if (what.rfind("axis:", 0) == 0) return db::Input::GetAxis(after("axis:"));
    if (what == "keyboard") return db::Input::LastControllerIsKeyboard() ? 1.0f : 0.0f;
    if (what == "pointerHeld") return db::Input::PointerHeld() ? 1.0f : 0.0f;
    if (what == "pointerPressed") return db::Input::PointerPressed() ? 1.0f : 0.0f;
    if (what == "pointerX") return db::Input::PointerPosition().x;
    if (what == "pointerY") return db::Input::PointerPosition().y;
    // A mistyped reading fails the test even where 0 is expected, so the value returned below
    // cannot hide it.
    ADD_FAILURE() << "unknown reading " << what;
    return 0.0f;
}

class ScriptedInput : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptedInput, GameReadsWhatTheScriptSays) {
    const ScriptCase& c = GetParam();
    db::InputSystem input;
    input.SetScript(db::InputScript::FromText(c.script, "case.jsonl"));
    // The run ends at the highest frame any reading asks for. The first case reads up to frame 5,
    // so frames 0 to 5 are begun, six in all.
    long last = 0;
    for (const Reading& r : c.readings) last = std::max(last, r.frame);
    // Frames without readings are begun as well, because script events may fall in them and a
    // went-down state lasts for one frame only.
    for (long frame = 0; frame <= last; ++frame) {
        input.BeginFrame(frame);
        for (const Reading& r : c.readings)
            if (r.frame == frame) { EXPECT_FLOAT_EQ(Read(r.what), r.expected) << c.name << ": " << r.what << " in frame " << frame; }
    }
}

// Each case pairs a script with readings around the frames where something changes. In the second,
// Submit is pressed and released in frame 3: it went down there (1) but is not held (0), and in
// frame 4 it is no longer down. The lambda at the end names tests by index, because the
// descriptions contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedInput,
    ::testing::Values(
        ScriptCase{"press holds until release, down only in the first frame",
                   R"({"frame":2,"press":"Stroke"}
{"frame":5,"release":"Stroke"})",
                   {{1, "held:Stroke", 0}, {1, "down:Stroke", 0}, {2, "held:Stroke", 1}, {2, "down:Stroke", 1},
                    {3, "held:Stroke", 1}, {3, "down:Stroke", 0}, {4, "held:Stroke", 1}, {5, "held:Stroke", 0},
                    {5, "down:Stroke", 0}}},
        ScriptCase{"press and release in one frame is a press that is not held",
                   R"({"frame":3,"press":"Submit"}
{"frame":3,"release":"Submit"})",
                   {{3, "down:Submit", 1}, {3, "held:Submit", 0}, {4, "down:Submit", 0}}},
        ScriptCase{"actions are separate",
                   R"({"frame":0,"press":"Pause"})",
                   {{0, "down:Pause", 1}, {0, "down:Cancel", 0}, {0, "held:Stroke", 0}}},
        ScriptCase{"axis keeps its value until the next one",
                   R"({"frame":0,"axis":"Horizontal","value":-1.0}
{"frame":3,"axis":"Horizontal","value":0.25}
{"frame":3,"axis":"Vertical","value":1})",
                   {{0, "axis:Horizontal", -1}, {2, "axis:Horizontal", -1}, {2, "axis:Vertical", 0},
                    {3, "axis:Horizontal", 0.25f}, {3, "axis:Vertical", 1}}},
        ScriptCase{"lines out of order are applied by frame",
                   R"({"frame":4,"release":"Stroke"}
{"frame":1,"press":"Stroke"})",
                   {{1, "down:Stroke", 1}, {3, "held:Stroke", 1}, {4, "held:Stroke", 0}}},
        ScriptCase{"last controller starts as the keyboard and follows the script",
                   R"({"frame":2,"controller":"gamepad"}
{"frame":4,"controller":"keyboard"})",
                   {{0, "keyboard", 1}, {2, "keyboard", 0}, {3, "keyboard", 0}, {4, "keyboard", 1}}},
        ScriptCase{"pointer press, hold with moves, release",
                   R"({"frame":1,"pointer":[10,20],"down":true}
{"frame":2,"pointer":[30,40]}
{"frame":4,"pointer":[35,45],"down":false})",
                   {{0, "pointerHeld", 0}, {1, "pointerPressed", 1}, {1, "pointerHeld", 1}, {1, "pointerX", 10},
                    {1, "pointerY", 20}, {2, "pointerPressed", 0}, {2, "pointerHeld", 1}, {2, "pointerX", 30},
                    {3, "pointerHeld", 1}, {3, "pointerY", 40}, {4, "pointerHeld", 0}, {4, "pointerPressed", 0},
                    {4, "pointerX", 35}}},
        ScriptCase{"pointer already down is no new press",
                   R"({"frame":0,"pointer":[1,1],"down":true}
{"frame":1,"pointer":[2,2],"down":true})",
                   {{0, "pointerPressed", 1}, {1, "pointerPressed", 0}, {1, "pointerHeld", 1}}},
        ScriptCase{"pointer tap within a frame",
                   R"({"frame":2,"pointer":[5,6],"down":true}
{"frame":2,"pointer":[5,6],"down":false})",
                   {{2, "pointerPressed", 1}, {2, "pointerHeld", 0}, {3, "pointerPressed", 0}}},
        ScriptCase{"unknown names read as nothing", "", {{0, "held:Jump", 0}, {0, "axis:Sideways", 0}}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return "case" + std::to_string(info.index); });

TEST(Input, EventsQueuedFromInsideTheGameApplyFromTheNextFrame) {
    db::InputSystem input;
    input.BeginFrame(0);
    input.BeginFrame(1);
    // As the autopilot would, during frame 1: press now, and release in frame 3.
    db::ScriptEvent press;
    // Frame 0 is already over when this is queued during frame 1. A late event is not dropped but
    // applied when the next frame begins, which is frame 2.
    press.frame = 0;
    press.kind = db::ScriptEvent::Kind::Press;
    press.action = "Stroke";
    db::Input::Current()->Queue(press);
    db::ScriptEvent release = press;
    release.kind = db::ScriptEvent::Kind::Release;
    // Queued at the same moment as the press but meant for a later frame, so it must wait: Stroke
    // goes down in frame 2 and is up in frame 3.
    release.frame = 3;
    db::Input::Current()->Queue(release);
    EXPECT_FALSE(db::Input::GetButton("Stroke")) << "not within the frame already polled";
    input.BeginFrame(2);
    EXPECT_TRUE(db::Input::GetButtonDown("Stroke"));
    input.BeginFrame(3);
    EXPECT_FALSE(db::Input::GetButton("Stroke"));
}

// Adds and plays one event per frame, the way live input uses a script, to show that events
// already played do not stay in memory.
TEST(InputScript, LiveEventsDoNotPileUpOverALongRun) {
    db::InputScript script;
    long applied = 0;
    for (long frame = 0; frame < 100000; ++frame) {
        db::ScriptEvent tap;
        tap.frame = frame;
        // Even frames press and odd frames release, giving 50000 of each.
        tap.kind = frame % 2 ? db::ScriptEvent::Kind::Release : db::ScriptEvent::Kind::Press;
        tap.action = "Stroke";
        script.Add(tap);
        // The comparison adds 1 only for an event played in its own frame, so one that is skipped
        // or comes late leaves the total short of 100000.
        script.ForFrame(frame, [&](const db::ScriptEvent& e) { applied += e.frame == frame; });
    }
    EXPECT_EQ(applied, 100000) << "every event played, in its own frame";
    // The bound leaves room for played events to be removed in batches rather than at once;
    // without removal the list would hold all 100000.
    EXPECT_LT(script.Events().size(), 2000u);
    // The end is one past the last event's frame, 99999, and must stay right although earlier
    // events have been removed.
    EXPECT_EQ(script.EndFrame(), 100000);
}

// Needs the input systems of earlier tests to be gone, with Current() back to null. The keyboard
// answer is false here, whereas an existing input system starts with true.
TEST(Input, ReportsNothingWithoutAnInputSystem) {
    EXPECT_EQ(db::Input::Current(), nullptr);
    EXPECT_FALSE(db::Input::GetButton("Stroke"));
    EXPECT_FALSE(db::Input::GetButtonDown("Stroke"));
    EXPECT_EQ(db::Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(db::Input::LastControllerIsKeyboard());
    EXPECT_FALSE(db::Input::PointerHeld());
    EXPECT_FALSE(db::Input::PointerPressed());
    EXPECT_EQ(db::Input::PointerPosition(), glm::vec2(0.0f));
}

struct BadLine {
    const char* text;
    const char* problem; // a part of the message
};

class BadScript : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScript, NamesTheFileAndTheLine) {
    std::string text = std::string(R"({"frame":0,"press":"Stroke"})") + "\n\n" + GetParam().text + "\n";
    try {
        // The name is only a label for messages; the script is taken from the text and no file is
        // opened.
        db::InputScript::FromText(text, "replay.jsonl");
        FAIL() << "accepted " << GetParam().text;
    } catch (const db::DataError& e) {
        EXPECT_EQ(e.File(), "replay.jsonl");
        EXPECT_EQ(e.Where(), "line 3");
        EXPECT_NE(e.Problem().find(GetParam().problem), std::string::npos) << e.what();
    }
}

// Among the rules covered: a frame is a whole number from 0 up, so -1 and 1.5 are refused like a
// missing one; an axis without a value gets the same message as the out-of-range 2; and a line
// carries a single event, so a release beside a press is named as the problem.
INSTANTIATE_TEST_SUITE_P(Lines, BadScript,
                         ::testing::Values(BadLine{R"({"frame":1,"press":)", "not valid JSON"},
                                           BadLine{R"([1,2])", "expected an object"},
                                           BadLine{R"({"press":"Stroke"})", "\"frame\""},
                                           BadLine{R"({"frame":-1,"press":"Stroke"})", "\"frame\""},
                                           BadLine{R"({"frame":1.5,"press":"Stroke"})", "\"frame\""},
                                           BadLine{R"({"frame":1,"press":7})", "action name"},
                                           BadLine{R"({"frame":1,"axis":"Horizontal","value":2})", "-1 to 1"},
                                           BadLine{R"({"frame":1,"axis":"Horizontal"})", "-1 to 1"},
                                           BadLine{R"({"frame":1,"pointer":[1],"down":true})", "[x, y]"},
                                           BadLine{R"({"frame":1,"pointer":[1,2],"down":"yes"})", "true or false"},
                                           BadLine{R"({"frame":1,"controller":"mouse"})", "\"keyboard\" or \"gamepad\""},
                                           BadLine{R"({"frame":1,"press":"Stroke","release":"Stroke"})", "\"release\""},
                                           BadLine{R"({"frame":1})", "one of"}));

TEST(InputScript, MissingFileIsADataErrorNamingIt) {
    try {
        // The absent file must raise the same exception type as a bad line, so a caller can handle
        // both with one catch.
        db::InputScript::FromFile("/nonexistent/replay.jsonl");
        FAIL();
    } catch (const db::DataError& e) {
        EXPECT_EQ(e.File(), "/nonexistent/replay.jsonl");
    }
}

} // namespace
