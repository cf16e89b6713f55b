// The bindings file: the shipped file equals the built-in table, a good file replaces the
// actions it names, and a malformed one is reported with file and place while the built-in
// bindings stay in force.
#include <cctype>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"

namespace {

// Named after the running test and the process, as CTest runs tests side by side.
std::string WriteTemp(const std::string& text) {
    // A parameterised test's name ends in a slash and an index, which would read as a folder in
    // the path, hence the underscores.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    std::string path = (std::filesystem::temp_directory_path() /
                        ("deepbreath-bindings-" + name + "-" + std::to_string(getpid()) + ".json"))
                           .string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller opens the path.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

bool SameBinding(const db::ActionBinding& a, const db::ActionBinding& b) {
    return a.name == b.name && a.kind == b.kind && a.negativeKeys == b.negativeKeys && a.positiveKeys == b.positiveKeys &&
           a.negativeButtons == b.negativeButtons && a.positiveButtons == b.positiveButtons && a.stick == b.stick &&
           a.invertStick == b.invertStick;
}

TEST(Bindings, ShippedFileMatchesTheBuiltInTable) {
    // Without the variable the path is relative, so the test then depends on being run from the
    // folder that holds assets.
    std::string path = std::string(std::getenv("DEEPBREATH_ASSETS") ? std::getenv("DEEPBREATH_ASSETS") : "assets") +
                       "/input/bindings.json";
    db::InputBindings file = db::InputBindings::FromFile(path);
    db::InputBindings builtIn = db::InputBindings::BuiltIn();
    // With equal counts, finding each built-in action below also shows that the file adds no
    // action of its own.
    ASSERT_EQ(file.Actions().size(), builtIn.Actions().size());
    for (const db::ActionBinding& a : builtIn.Actions()) {
        const db::ActionBinding* f = file.Find(a.name);
        ASSERT_NE(f, nullptr) << a.name;
        EXPECT_TRUE(SameBinding(*f, a)) << a.name;
    }
}

TEST(Bindings, FileReplacesTheActionsItNames) {
    // Stroke alone is named here, so Submit, which shares Space with it in the built-in table,
    // shows whether unnamed actions survive.
    std::string path = WriteTemp(R"({"version":1,"actions":{
        "Stroke": {"type":"button","keys":["X"],"gamepadButtons":["y"]}}})");
    db::InputSystem input(db::InputBindings::FromFile(path));
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    input.HandleEvent(e);
    // Events only reach the actions through BeginFrame, so each check follows a HandleEvent and
    // BeginFrame pair.
    input.BeginFrame(0);
    EXPECT_FALSE(db::Input::GetButtonDown("Stroke")) << "Space no longer strokes";
    EXPECT_TRUE(db::Input::GetButtonDown("Submit")) << "other actions keep their keys";
    // Space is never released, so X alone has to account for the new press of Stroke.
    e.key.keysym.scancode = SDL_SCANCODE_X;
    input.HandleEvent(e);
    input.BeginFrame(1);
    EXPECT_TRUE(db::Input::GetButtonDown("Stroke"));
    std::filesystem::remove(path);
}

// A malformed text and the place its error must name: a line and column when the JSON does not
// parse, otherwise a path of keys and array indices to the offending value. The place is empty
// when the root itself is wrong.
struct BadFile {
    const char* text;
    const char* where;
};

class BadBindings : public ::testing::TestWithParam<BadFile> {};

// Runs each bad file through both entry points. FromFile must throw a DataError carrying the path
// and the place, while Load must take the same file, log one error with both in it and return
// usable bindings.
TEST_P(BadBindings, IsReportedWithFileAndPlaceAndTheBuiltInTableIsUsed) {
    std::string path = WriteTemp(GetParam().text);
    try {
        db::InputBindings::FromFile(path);
        // Reached only if nothing was thrown; the failure quotes the text that got through.
        FAIL() << "accepted " << GetParam().text;
    } catch (const db::DataError& e) {
        EXPECT_EQ(e.File(), path);
        EXPECT_EQ(e.Where(), GetParam().where) << e.what();
    }
    // Capturing starts after the FromFile call, so the single expected line is Load's own.
    db::LogCapture capture;
    db::InputBindings loaded = db::InputBindings::Load(path);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, db::LogLevel::Error);
    EXPECT_NE(capture.Lines()[0].text.find(path), std::string::npos);
    EXPECT_NE(capture.Lines()[0].text.find(GetParam().where), std::string::npos);
    const db::ActionBinding* stroke = loaded.Find("Stroke");
    ASSERT_NE(stroke, nullptr);
    // Several of the bad files touch Stroke itself, so finding it on Space alone shows that no
    // part of such a file was applied.
    EXPECT_EQ(stroke->positiveKeys, std::vector<SDL_Scancode>{SDL_SCANCODE_SPACE});
    std::filesystem::remove(path);
}

// The unparsable text is 24 characters long, so its error sits at column 25, just past the end.
// Array indices count from 0: "east" is the second gamepad button, hence the 1. In the last case
// the key name is good, but an axis does not accept a plain "keys" list.
INSTANTIATE_TEST_SUITE_P(
    Files, BadBindings,
    ::testing::Values(BadFile{R"({"version":1,"actions":{)", "line 1, column 25"},
                      BadFile{R"([])", ""},
                      BadFile{R"({"version":2,"actions":{}})", "/version"},
                      BadFile{R"({"version":1,"controls":{}})", "/controls"},
                      BadFile{R"({"version":1,"actions":[]})", "/actions"},
                      BadFile{R"({"version":1,"actions":{"Stroke":{"type":"trigger"}}})", "/actions/Stroke/type"},
                      BadFile{R"({"version":1,"actions":{"Stroke":{"type":"button","keys":["Spacebar"]}}})",
                              "/actions/Stroke/keys/0"},
                      BadFile{R"({"version":1,"actions":{"Stroke":{"type":"button","keys":"Space"}}})",
                              "/actions/Stroke/keys"},
                      BadFile{R"({"version":1,"actions":{"Cancel":{"type":"button","gamepadButtons":["a","east"]}}})",
                              "/actions/Cancel/gamepadButtons/1"},
                      BadFile{R"({"version":1,"actions":{"Vertical":{"type":"axis","gamepadStick":"wheel"}}})",
                              "/actions/Vertical/gamepadStick"},
                      BadFile{R"({"version":1,"actions":{"Vertical":{"type":"axis","keys":["W"]}}})",
                              "/actions/Vertical/keys"}));

// A missing file is a normal state and not an error: Load logs nothing, unlike for a file that
// exists but is malformed.
TEST(Bindings, MissingFileGivesTheBuiltInTableQuietly) {
    db::LogCapture capture;
    db::InputBindings b = db::InputBindings::Load("/nonexistent/bindings.json");
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_NE(b.Find("Horizontal"), nullptr);
}

} // namespace
