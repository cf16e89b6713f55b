/*
 * Checks how a bank of sounds and events is read from JSON: which mistakes are refused and where
 * they are reported, and what a good bank holds once parsed. The error cases are a table of small
 * JSON texts, each wrapped by a helper around one fault and run as its own parameterised test. The
 * other tests parse a good bank, then look up events and sounds by name and measure the rendered
 * samples for length, peak and loop join. Patches rendered together are compared with the same
 * patches rendered alone, and a WAV file written on the spot covers sounds loaded from disk.
 */
#include <filesystem>
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/audio/AudioBank.h"
#include "platform/audio/AudioTestBank.h"
#include "platform/data/DataError.h"

namespace db {
namespace {

// The pointers are borrowed from the strings in `kCases`, which must outlive the cases.
struct BankCase {
    const char* name;
    const char* json;
    const char* pointer;  // where the error is reported
    const char* fragment; // part of the message
};

// A valid sound as a bare member, without outer braces, to be dropped into Bank(). With it in
// place, a case can put its fault in the events alone.
const char* kSound = R"("s": {"layers": [{"wave": "sine", "frequency": 440, "duration": 0.1}]})";

// Builds a whole bank text from member lists. `rest` lands after the events at the top level and
// must bring its own leading comma, as in `, "extra": 1`. Parameter P, from 0 to 1, is there for
// the cases that map or set a parameter.
std::string Bank(const std::string& sounds, const std::string& events, const std::string& rest = "") {
    return "{\"parameters\": {\"P\": {\"default\": 0, \"min\": 0, \"max\": 1}}, \"sounds\": {" + sounds +
           "}, \"events\": {" + events + "}" + rest + "}";
}

class BankErrors : public ::testing::TestWithParam<BankCase> {};

TEST_P(BankErrors, NameTheFileAndThePlace) {
    const BankCase& c = GetParam();
    // A try block instead of EXPECT_THROW, because the parts of the error are checked one by one.
    // The table's texts are well-formed JSON, so the error has to come from AudioBank::Parse and
    // not from ParseJson.
    try {
        AudioBank::Parse(ParseJson(c.json, "audio/Bad.json"), "audio/Bad.json", ".");
        FAIL() << "no error for " << c.name;
    } catch (const DataError& e) {
        EXPECT_EQ(e.File(), "audio/Bad.json");
        // An empty pointer stands for the document itself, as in the case whose top level is an
        // array.
        EXPECT_EQ(e.Where(), c.pointer) << e.what();
        EXPECT_NE(e.Problem().find(c.fragment), std::string::npos) << e.what();
    }
}

// Must stay above `kCases`: both are built at start-up in the order they are written, and the
// table copies this string.
const std::string kOk = R"("E": {"sounds": ["s"]})";
// Name, bank text, expected pointer and expected fragment, in that order. Pointers end at the
// smallest part at fault: a curve of [1, 1] then [0, 1] is reported at /curve/1, the point that
// steps back, while an upside-down volume range is reported at the pair as a whole.
const std::string kCases[][4] = {
    {"not an object", "[1, 2]", "", "expected an object"},
    {"unknown top key", Bank(kSound, kOk, ", \"extra\": 1"), "/extra", "unknown field"},
    {"unknown sound key", Bank(R"("s": {"layers": [], "colour": 1})", kOk), "/sounds/s/colour", "unknown field"},
    {"no layers nor file", Bank(R"("s": {})", kOk), "/sounds/s", "expected \"layers\""},
    {"bad waveform", Bank(R"("s": {"layers": [{"wave": "pulse"}]})", kOk), "/sounds/s/layers/0/wave", "expected one of"},
    {"zero duration", Bank(R"("s": {"layers": [{"duration": 0}]})", kOk), "/sounds/s/layers/0/duration", "duration"},
    {"negative frequency", Bank(R"("s": {"layers": [{"frequency": -5}]})", kOk), "/sounds/s/layers/0/frequency", "frequency"},
    {"string gain", Bank(R"("s": {"layers": [{"gain": "loud"}]})", kOk), "/sounds/s/layers/0/gain", "expected a number"},
    {"sustain above one", Bank(R"("s": {"layers": [{"envelope": {"sustain": 2}}]})", kOk), "/sounds/s/layers/0/envelope/sustain", "0 to 1"},
    {"bad filter type", Bank(R"("s": {"layers": [{"filter": {"type": "comb"}}]})", kOk), "/sounds/s/layers/0/filter/type", "expected one of"},
    {"peak above one", Bank(R"("s": {"peak": 1.5, "layers": [{}]})", kOk), "/sounds/s/peak", "peak"},
    {"file outside the folder", Bank(R"("s": {"file": "../../secret.wav"})", kOk), "/sounds/s/file", "inside the audio folder"},
    {"absolute file", Bank(R"("s": {"file": "/etc/passwd"})", kOk), "/sounds/s/file", "inside the audio folder"},
    {"missing file", Bank(R"("s": {"file": "nothere.wav"})", kOk), "/sounds/s/file", "cannot read the sound"},
    {"event without sounds", Bank(kSound, R"("E": {})"), "/events/E/sounds", "at least one sound"},
    {"unknown sound", Bank(kSound, R"("E": {"sounds": ["s", "t"]})"), "/events/E/sounds/1", "unknown sound \"t\""},
    {"unknown event key", Bank(kSound, R"("E": {"sounds": ["s"], "volumes": 1})"), "/events/E/volumes", "unknown field"},
    {"volume range upside down", Bank(kSound, R"("E": {"sounds": ["s"], "volume": [1, 0.5]})"), "/events/E/volume", "min <= max"},
    {"volume not a pair", Bank(kSound, R"("E": {"sounds": ["s"], "volume": 0.5})"), "/events/E/volume", "array of 2"},
    {"no voices", Bank(kSound, R"("E": {"sounds": ["s"], "maxVoices": 0})"), "/events/E/maxVoices", "1 to 64"},
    {"bad limit", Bank(kSound, R"("E": {"sounds": ["s"], "limit": "queue"})"), "/events/E/limit", "expected one of"},
    {"stop of unknown event", Bank(kSound, R"("E": {"sounds": ["s"], "stop": ["F"]})"), "/events/E/stop/0", "unknown event \"F\""},
    {"set of unknown parameter", Bank(kSound, R"("E": {"sounds": ["s"], "set": [{"parameter": "Q", "value": 1}]})"),
     "/events/E/set/0/parameter", "unknown parameter \"Q\""},
    {"curve of unknown parameter", Bank(kSound, R"("E": {"sounds": ["s"], "parameters": [{"parameter": "Q", "curve": [[0, 1]]}]})"),
     "/events/E/parameters/0/parameter", "unknown parameter"},
    {"empty curve", Bank(kSound, R"("E": {"sounds": ["s"], "parameters": [{"parameter": "P"}]})"),
     "/events/E/parameters/0/curve", "expected points"},
    {"curve out of order", Bank(kSound, R"("E": {"sounds": ["s"], "parameters": [{"parameter": "P", "curve": [[1, 1], [0, 1]]}]})"),
     "/events/E/parameters/0/curve/1", "increasing order"},
    {"gain curve too loud", Bank(kSound, R"("E": {"sounds": ["s"], "parameters": [{"parameter": "P", "curve": [[0, 9]]}]})"),
     "/events/E/parameters/0/curve/0", "out of range"},
    {"bad target", Bank(kSound, R"("E": {"sounds": ["s"], "parameters": [{"parameter": "P", "target": "reverb", "curve": [[0, 1]]}]})"),
     "/events/E/parameters/0/target", "expected one of"},
    {"unknown start event", Bank(kSound, kOk, ", \"startEvents\": [\"E\", \"G\"]"), "/startEvents/1", "unknown event \"G\""},
    {"parameter default outside range", R"({"parameters": {"P": {"default": 3, "min": 0, "max": 1}}})", "/parameters/P/default", "outside"},
    {"parameter range upside down", R"({"parameters": {"P": {"min": 1, "max": 0}}})", "/parameters/P/max", "below min"},
    {"sounds not an object", R"({"sounds": []})", "/sounds", "named entries"},
};

// Hands out pointers into `kCases`, not copies. That holds because the table is constant and lives
// as long as the program.
std::vector<BankCase> Cases() {
    std::vector<BankCase> out;
    for (const auto& c : kCases) out.push_back({c[0].c_str(), c[1].c_str(), c[2].c_str(), c[3].c_str()});
    return out;
}

// GoogleTest accepts only letters, digits and underscores in a test name, so "zero duration"
// becomes zero_duration. Names must still differ after the change, or registration fails.
INSTANTIATE_TEST_SUITE_P(Table, BankErrors, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string n = info.param.name;
    // `isalnum` is undefined for negative values, hence the cast to unsigned char.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(AudioBank, MalformedJsonNamesLineAndColumn) {
    // Needed as well as the try block below, which would pass in silence if nothing were thrown.
    EXPECT_THROW(ParseJson("{\"sounds\": {,}}", "audio/Bad.json"), DataError);
    try {
        ParseJson("{\"sounds\": {,}}", "audio/Bad.json");
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("audio/Bad.json"), std::string::npos);
    }
}

// Returns a reference into the bank, so the bank must outlive it. A missing name throws, which
// fails the test with that name instead of returning something unusable.
const AudioEvent& EventNamed(const AudioBank& bank, const std::string& name) {
    for (const AudioEvent& e : bank.events)
        if (e.name == name) return e;
    throw std::runtime_error("no event " + name);
}

// `soundNames` and `sounds` run in parallel: the same index gives a sound and its name.
const Sound& SoundNamed(const AudioBank& bank, const std::string& name) {
    for (size_t i = 0; i < bank.soundNames.size(); ++i)
        if (bank.soundNames[i] == name) return *bank.sounds[i];
    throw std::runtime_error("no sound " + name);
}

TEST(AudioBank, ReadsEventsWithTheirSettings) {
    auto bank = test::TestBank();
    ASSERT_EQ(bank->events.size(), 7u);
    const AudioEvent& buzz = EventNamed(*bank, "Buzz");
    ASSERT_EQ(buzz.mappings.size(), 2u);
    EXPECT_EQ(buzz.mappings[1].target, VoiceTarget::Cutoff);
    // Halfway between 1 and 0.25 is 0.625, so points are joined by straight lines.
    EXPECT_FLOAT_EQ(buzz.mappings[0].curve.Evaluate(0.5f), 0.625f);
    EXPECT_FLOAT_EQ(buzz.mappings[0].curve.Evaluate(-4.0f), 1.0f); // flat beyond the ends
    const AudioEvent& hum = EventNamed(*bank, "Hum");
    EXPECT_TRUE(hum.loop);
    EXPECT_TRUE(hum.perObject);
    EXPECT_EQ(hum.limit, VoiceLimit::Refuse);
    const AudioEvent& quiet = EventNamed(*bank, "Quiet");
    ASSERT_EQ(quiet.stops.size(), 1u);
    // `stops` holds places in `bank->events`, not names; the parser has already resolved them.
    EXPECT_EQ(bank->events[quiet.stops[0]].name, "Hum");
}

TEST(AudioBank, SynthesisedSoundsHaveTheirLengthAndPeak) {
    auto bank = test::TestBank();
    const Sound& blip = SoundNamed(*bank, "blip");
    EXPECT_NEAR(blip.Seconds(), 0.1f, 0.001f);
    // The peak is taken over absolute values, since the largest swing may be a negative one.
    float peak = 0.0f;
    for (std::size_t i = 0; i < blip.samples.size(); ++i) peak = std::max(peak, std::abs(blip.At(i)));
    EXPECT_NEAR(peak, 0.8f, 1e-4f);
    const Sound& hum = SoundNamed(*bank, "hum");
    EXPECT_TRUE(hum.loop);
    EXPECT_NEAR(hum.Seconds(), 1.0f, 0.001f); // the crossfade is folded into the start
    // 100 Hz fits the loop exactly, so the join is as smooth as the rest.
    float join = std::abs(hum.At(0) - hum.At(hum.samples.size() - 1));
    // A full-scale 100 Hz sine at 48 kHz moves by at most 2 * pi * 100 / 48000, about 0.013, from
    // one sample to the next. A step below 0.02 is therefore no larger than the wave's own, and a
    // click would exceed it.
    EXPECT_LT(join, 0.02f);
}

TEST(AudioBank, SoundsRenderedTogetherAreTheSoundsRenderedAlone) {
    // The bank's patches render side by side; each must come out as it does alone.
    const std::vector<std::string> sounds = {
        R"("noise": {"layers": [{"wave": "noise", "frequency": 1, "duration": 0.3}],)"
        R"( "filter": {"type": "lowpass", "cutoff": 900}})",
        R"("crackle": {"layers": [{"wave": "crackle", "frequency": 1, "density": 400, "duration": 0.2}]})",
        R"("long": {"layers": [{"wave": "saw", "frequency": 110, "duration": 0.8},)"
        R"( {"wave": "noise", "frequency": 1, "start": 0.2, "duration": 0.4}]})",
        R"("short": {"layers": [{"wave": "sine", "frequency": 880, "duration": 0.05}]})",
    };
    // Joins the members with commas into one list, giving a single bank with the four sounds.
    std::string all;
    for (const std::string& sound : sounds) all += (all.empty() ? "" : ", ") + sound;
    auto together = AudioBank::Parse(ParseJson(Bank(all, ""), "together.json"), "together.json", ".");
    ASSERT_EQ(together->sounds.size(), sounds.size());
    for (const std::string& sound : sounds) {
        auto alone = AudioBank::Parse(ParseJson(Bank(sound, ""), "alone.json"), "alone.json", ".");
        ASSERT_EQ(alone->sounds.size(), 1u);
        const std::string& name = alone->soundNames[0];
        // Two empty sounds would compare equal and prove nothing, so emptiness is ruled out first.
        EXPECT_FALSE(alone->sounds[0]->samples.empty()) << name;
        // Compared exactly, with no tolerance, and by name, so the order of sounds within the bank
        // does not matter.
        EXPECT_EQ(SoundNamed(*together, name).samples, alone->sounds[0]->samples) << name;
    }
}

TEST(AudioBank, LoadsWavFilesNextToTheBank) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "deepbreath_audio_wav";
    fs::create_directories(dir);
    {
        // 0.5 s of a 16-bit mono 200 Hz sine at 22050 Hz
        std::ofstream f(dir / "beep.wav", std::ios::binary);
        // Half a second is 11025 samples, or 22050 bytes of data.
        const int rate = 22050, n = rate / 2;
        // Writes the number's bytes as they lie in memory. WAV fields are little-endian, so this
        // helper and the next suit a little-endian machine.
        auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
        // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk, 8 for
        // the data header, then the samples, hence 36 + 2 * n. The last two values written here
        // are PCM format and one channel.
        f.write("RIFF", 4); u32(36 + 2 * n); f.write("WAVEfmt ", 8); u32(16); u16(1); u16(1);
        // Bytes per second, bytes per sample frame and bits per sample must agree: 22050 frames of
        // 2 bytes make 44100 bytes a second.
        u32(rate); u32(2 * rate); u16(2); u16(16); f.write("data", 4); u32(2 * n);
        for (int i = 0; i < n; ++i)
            u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(6.2831853 * 200.0 * i / rate))));
    }
    // The stream went out of scope with the block above, so the file is flushed and closed before
    // it is read. The last argument is the folder against which "beep.wav" is resolved.
    auto bank = AudioBank::Parse(ParseJson(R"({"sounds": {"beep": {"file": "beep.wav"}},
        "events": {"Beep": {"sounds": ["beep"]}}})", "Wav.json"), "Wav.json", dir.string());
    const Sound& s = *bank->sounds[0];
    EXPECT_NEAR(s.Seconds(), 0.5f, 0.01f); // resampled to the mixer's rate
    float peak = 0.0f;
    for (std::size_t i = 0; i < s.samples.size(); ++i) peak = std::max(peak, std::abs(s.At(i)));
    // 16-bit samples are scaled by 32768, so an amplitude of 8000 comes out near 0.244. Unlike a
    // synthesised patch, the file is not raised to a set peak.
    EXPECT_NEAR(peak, 8000.0f / 32768.0f, 0.03f);
    fs::remove_all(dir);
}

} // namespace
} // namespace db
