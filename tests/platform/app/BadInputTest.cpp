// The built program on damaged data, one case per kind of file a modder or a bad disk can
// hand it: a copy of the shipped assets with one file broken, run headless for a few game
// seconds. Each case says whether the game goes on (status 0) or stops with status 2, and
// what the message must name (the file, and the place where there is one). No case may end
// in a signal, and the player's settings file must come out of every case unchanged.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/TempFolder.h"

using dbtest::TempFolder;
namespace fs = std::filesystem;

namespace {

enum class Damage {
    Truncate,      // the file cut in the middle, as a failed copy leaves it
    Replace,       // `find` replaced by `with` (the first occurrence)
    Remove,        // the file gone
    None,          // data intact; the case is in the flags or the store
};

struct Case {
    const char* name;
    const char* file; // relative to the assets copy; "atlas/..." in a copy of the atlas pages
    Damage damage;
    int status;                        // 0: the game goes on; 2: it cannot
    std::vector<std::string> mentions; // in the program's stderr
    const char* find = "";
    const char* with = "";
    const char* flags = "--game-seconds 20";
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const fs::path kAssets = fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "assets";
// What the player has: a wave to continue from and a quiet music setting.
const std::string kSettings = R"({"version":1,"ints":{"LastWaveFinished":3},"floats":{"MusicVolume":0.25},"strings":{}})";

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

class BadInput : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        fs::copy(kAssets, assets, fs::copy_options::recursive);
        // The pages beside the program, as the build lays them out.
        fs::copy(fs::path(DEEPBREATH_EXE).parent_path() / "atlas", atlas, fs::copy_options::recursive);
        fs::create_directories(store);
        WriteAll(store / "settings.json", kSettings);
    }

    void Apply(const Case& c) {
        const std::string name = c.file;
        const fs::path file = name.rfind("atlas/", 0) == 0 ? fs::path(folder.File(name)) : assets / name;
        switch (c.damage) {
        case Damage::Truncate: {
            std::string text = ReadAll(file);
            ASSERT_GT(text.size(), 16u) << c.file;
            WriteAll(file, text.substr(0, text.size() / 2));
            break;
        }
        case Damage::Replace: {
            std::string text = ReadAll(file);
            size_t at = text.find(c.find);
            ASSERT_NE(at, std::string::npos) << c.find << " not in " << c.file;
            text.replace(at, std::string(c.find).size(), c.with);
            WriteAll(file, text);
            break;
        }
        case Damage::Remove: ASSERT_TRUE(fs::remove(file)) << c.file; break;
        case Damage::None: break;
        }
    }

    int Run(const Case& c, std::string& err, const std::string& storeFolder) {
        const std::string errFile = folder.File("stderr.txt");
        std::string command = "DEEPBREATH_ATLAS='" + atlas.string() + "' '" + DEEPBREATH_EXE + "' --headless --assets '" +
                              assets.string() + "' --store '" + storeFolder + "' " + c.flags +
                              " >/dev/null 2>'" + errFile + "'";
        int raw = std::system(command.c_str());
        err = TempFolder::Read(errFile);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }

    TempFolder folder;
    const fs::path assets = fs::path(folder.File("assets"));
    const fs::path store = fs::path(folder.File("store"));
    const fs::path atlas = fs::path(folder.File("atlas"));
};

TEST_P(BadInput, SaysWhereAndKeepsThePlayersSettings) {
    const Case& c = GetParam();
    Apply(c);
    std::string err;
    int status = 0;
    if (std::string(c.name) == "unwritable_store") {
        // A plain file where the folder should be: no one, root included, can save there.
        const std::string blocker = folder.Write("blocker", "not a folder");
        status = Run(c, err, blocker + "/store");
    } else {
        status = Run(c, err, store.string());
    }
    EXPECT_LT(status, 128) << "ended by a signal\n" << err;
    EXPECT_EQ(status, c.status) << err;
    for (const std::string& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << "no '" << m << "' in:\n" << err;
    if (c.damage == Damage::None && std::string(c.name) == "unwritable_store") return;
    // The game may write the settings back with defaults added; the player's own must stay.
    const nlohmann::json settings = nlohmann::json::parse(ReadAll(store / "settings.json"), nullptr, false);
    ASSERT_FALSE(settings.is_discarded()) << "the settings file is no longer JSON";
    EXPECT_EQ(settings["ints"]["LastWaveFinished"], 3) << settings.dump();
    EXPECT_EQ(settings["floats"]["MusicVolume"], 0.25) << settings.dump();
    EXPECT_FALSE(fs::exists(store / "settings.json.corrupt")) << "the settings were taken for damaged";
}

// clang-format off
const Case kCases[] = {
    {"scene_malformed", "scenes/Main.json", Damage::Truncate, 2, {"scenes/Main.json"}},
    {"template_malformed", "templates/Jelly.json", Damage::Truncate, 2, {"templates/Jelly.json"}},
    {"material_malformed", "materials/Glow.json", Damage::Truncate, 2, {"materials/Glow.json"}},
    {"animator_malformed", "animators/Zunn.json", Damage::Truncate, 2, {"animators/Zunn.json"}},
    {"audio_bank_malformed", "audio/Main.json", Damage::Truncate, 2, {"audio/Main.json"}},
    {"bindings_malformed", "input/bindings.json", Damage::Truncate, 0, {"input/bindings.json", "built-in controls"}},
    {"atlas_table_malformed", "atlas/atlas.json", Damage::Truncate, 2, {"atlas.json"}},
    {"atlas_run_outside_its_sprite", "atlas/atlas.json", Damage::Replace, 2, {"atlas.json", "/columns"},
     "\"columns\": [", "\"columns\": [-5, 0, "},
    {"fonts_table_malformed", "fonts/fonts.json", Damage::Truncate, 2, {"fonts/fonts.json"}},
    // The template is read when the first jellyfish comes, some way into the dive.
    {"unknown_sprite", "templates/Jelly.json", Damage::Replace, 2, {"templates/Jelly.json", "/components/2/sprite",
     "no_such_sprite"}, "creatures/jelly_", "creatures/no_such_sprite_", "--autopilot --game-seconds 300"},
    {"unknown_template", "scenes/Main.json", Damage::Replace, 2, {"scenes/Main.json", "/jellyTemplate", "NoSuchTemplate"},
     "\"jellyTemplate\": \"Jelly\"", "\"jellyTemplate\": \"NoSuchTemplate\""},
    {"missing_font_file", "fonts/fonts.json", Damage::Replace, 0, {"DejaVuSans"},
     "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\", \"fonts/DejaVuSans.ttf\"", "/nonexistent/DejaVuSans.ttf\""},
    {"missing_texts_file", "texts/texts.csv", Damage::Remove, 0, {"texts/texts.csv"}},
    {"unknown_flag", "", Damage::None, 2, {"--no-such-flag"}, "", "", "--game-seconds 20 --no-such-flag"},
    {"unwritable_store", "", Damage::None, 0, {"store"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

} // namespace
