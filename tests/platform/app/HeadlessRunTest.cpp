// The built `deepbreath` program in headless mode, as tools and benchmarks call it: the
// report it writes, and exit status 2 with a clear message for bad flags and bad data.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/TempFolder.h"

using dbtest::TempFolder;

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

class Headless : public ::testing::Test {
protected:
    // Pastes `args` into a shell command as it stands, so a caller must put single quotes around
    // paths itself, and those paths must hold no single quote. Both output files are overwritten
    // by the next call, which is why their text is read into the Outcome before returning.
    Outcome Deepbreath(const std::string& args) {
        std::string out = folder.File("stdout.txt"), err = folder.File("stderr.txt");
        std::string command = std::string("'") + DEEPBREATH_EXE + "' " + args + " >'" + out + "' 2>'" + err + "'";
        // `std::system` gives back a wait status, not an exit code, so it has to be unpacked
        // before it can be compared with 0, 1 or 2.
        int raw = std::system(command.c_str());
        Outcome r;
        // A crash maps to 128 plus the signal, as shells report it: exit 2 stays 2, while a
        // segmentation fault (signal 11) becomes 139 and cannot pass for an expected status.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        r.out = TempFolder::Read(out);
        r.err = TempFolder::Read(err);
        return r;
    }
    // Headless with a private store and the given scene text.
    Outcome RunScene(const std::string& sceneText, const std::string& more) {
        // The fixed name matters: the test with text that is not JSON looks for "scene.json" in
        // the error message.
        std::string scene = folder.Write("scene.json", sceneText);
        return Deepbreath("--headless --store '" + folder.File("store") + "' --scene '" + scene + "' " + more);
    }
    // Parsing throws when the text is not JSON, so the tests assert the status first; a failed run
    // then shows its stderr instead of a parse exception.
    nlohmann::json Report() const { return nlohmann::json::parse(TempFolder::Read(folder.File("report.json"))); }
    std::string ReportFlag() const { return "--report '" + folder.File("report.json") + "'"; }

    TempFolder folder;
    const std::string emptyScene = R"({"objects": [{"name": "Root", "children": [{"name": "Child"}]}]})";
};

TEST_F(Headless, RunsTheAskedFramesAndReports) {
    // No --frame-time is given, so the game time checked below rests on the default step: 30
    // frames at 1/60 s make 0.5 s.
    Outcome r = RunScene(emptyScene, "--frames 30 " + ReportFlag());
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json j = Report();
    EXPECT_EQ(j["frames"], 30);
    EXPECT_NEAR(j["gameSeconds"].get<double>(), 0.5, 1e-6);
    for (const char* key : {"wallSeconds", "worstFrameSeconds"}) {
        ASSERT_TRUE(j.contains(key)) << key;
        EXPECT_GE(j[key].get<double>(), 0.0) << key;
    }
    // The worst frame is a part of the whole run, so it can at most equal the run's wall time.
    EXPECT_LE(j["worstFrameSeconds"].get<double>(), j["wallSeconds"].get<double>());
    EXPECT_TRUE(j["warnings"].is_number_integer());
    EXPECT_EQ(j["errors"], 0);
}

TEST_F(Headless, GameSecondsStopAtTheFirstFrameThatReachesThem) {
    // 1 s at 0.025 s a frame is 40 frames. A summed time that rounding left just short of 1 would
    // run a 41st.
    Outcome r = RunScene(emptyScene, "--game-seconds 1 --frame-time 0.025 " + ReportFlag());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Report()["frames"], 40);
}

TEST_F(Headless, ZeroFramesIsAValidRun) {
    // Zero must count as a given value, not as a missing one, and the report is still written.
    Outcome r = RunScene(emptyScene, "--frames 0 " + ReportFlag());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Report()["frames"], 0);
}

TEST_F(Headless, BadFlagsExitWithStatusTwoAndSayWhy) {
    // Arguments, then text that stderr must contain. Status 2 alone could come from some other
    // complaint, so the fragment ties the failure to the flag at fault.
    const std::pair<std::string, std::string> cases[] = {
        {"--bogus", "--bogus"},
        {"--headless --frames", "--frames needs a value"},
        {"--headless --frames many", "--frames"},
        {"--headless --size 3x3", "--size"},
        {"--headless --seed -1", "--seed"},
    };
    for (const auto& [args, fragment] : cases) {
        Outcome r = Deepbreath(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find(fragment), std::string::npos) << args << ": " << r.err;
    }
}

TEST_F(Headless, MalformedSceneExitsWithStatusTwoNamingFileAndPointer) {
    // The fault sits in the second object's first component. The pointer counts from zero, hence
    // /objects/1/components/0/type below.
    std::string scene = folder.Write(
        "broken.json", R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "NoSuchThing"}]}]})");
    Outcome r = Deepbreath("--headless --frames 5 --store '" + folder.File("store") + "' --scene '" + scene + "'");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(scene), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("/objects/1/components/0/type"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("NoSuchThing"), std::string::npos) << r.err;
}

TEST_F(Headless, SceneThatIsNotJsonExitsWithStatusTwo) {
    Outcome r = RunScene("{\"objects\": [\n  {\"name\": }\n]}", "--frames 5");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("scene.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
}

TEST_F(Headless, MissingSceneExitsWithStatusTwo) {
    Outcome r = Deepbreath("--headless --frames 5 --store '" + folder.File("store") + "' --scene '" +
                       folder.File("absent.json") + "'");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("absent.json"), std::string::npos) << r.err;
}

TEST_F(Headless, UnwritableReportIsAFailure) {
    // Flags and scene are good here and the folder for the report does not exist, so the status is
    // 1, not the 2 kept for bad input.
    Outcome r = RunScene(emptyScene, "--frames 2 --report '" + folder.File("no/such/folder/report.json") + "'");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("report"), std::string::npos) << r.err;
}

TEST_F(Headless, HelpAndVersionExitWithZero) {
    // Help is looked for in `out`: it was asked for, so it belongs on stdout.
    Outcome help = Deepbreath("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* flag : {"--headless", "--frames", "--game-seconds", "--report", "--store", "--scene"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    Outcome version = Deepbreath("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find("Deep Breath"), std::string::npos) << version.out;
}

} // namespace
