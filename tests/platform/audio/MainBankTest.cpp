/*
 * Checks the game's Main bank both as data and as sound. The name lists drive this: each listed
 * event must exist in the bank, and each is also posted, recorded to a WAV file, read back and
 * measured. The remaining tests use the in-memory rig instead of files. The fixture sets the asset
 * root before any bank is loaded, and the audio systems use the null output.
 */
#include <cstdlib>
#include <filesystem>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/audio/AudioTestBank.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/DataError.h"

namespace db {
namespace {

// The names the game's scene fields are wired to (docs/AUDIO.md).
const char* kEvents[] = {
    "Pause", "Unpause", "Fade", "GameStart", "Lightning", "Damage", "Poison", "Heal", "HealBig",
    "Drowning", "Restored", "EndBreath", "Splash", "Breath", "SurfacePaddle", "BubbleSurface",
    "JellyExplode", "JellyGrab", "JellyHum", "JellyGrabFrog", "JellyGulp", "JellyPoisonGulp",
    "JellyLetGo", "MooseAbsorb", "MooseDeath", "MooseDying", "MoosePoison", "FrogCroak", "FrogDeath",
    "FrogHeal", "FrogHealBig", "FrogPoison", "FrogSaved", "FrogBump", "BossWake", "BossHurt",
    "BossExplode", "MenuClick", "MenuSelect", "AmbientDepth", "AmbientCreaks", "StrokeWhoosh"};
const char* kParameters[] = {"Depth", "Boost", "ScreenPos", "Oxygen", "Submerged", "Paused"};

struct MainBank : ::testing::Test {
    void SetUp() override {
        // The variable wins over the default, which is relative to the working directory.
        const char* env = std::getenv("DEEPBREATH_ASSETS");
        AssetPaths::SetRoot(env ? env : "assets");
    }
};

// A missing name does not stop the loops, so one run reports all of them.
TEST_F(MainBank, HasEveryEventAndParameterTheGameUses) {
    auto bank = AudioBank::Load("Main");
    for (const char* name : kEvents) {
        bool found = false;
        for (const AudioEvent& e : bank->events) found = found || e.name == name;
        EXPECT_TRUE(found) << name;
    }
    for (const char* name : kParameters) {
        bool found = false;
        for (const AudioParameter& p : bank->parameters) found = found || p.name == name;
        EXPECT_TRUE(found) << name;
    }
}

// Reads back a recording the way any player would.
std::vector<float> ReadWav(const std::string& path) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // An unreadable file gives an empty vector, which then fails the caller's size check.
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) return {};
    EXPECT_EQ(spec.freq, kMixRate);
    EXPECT_EQ(spec.channels, 2);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    // The length is in bytes, two per sample. Dividing by 32768 turns -32768 into -1.0 and 16384
    // into 0.5.
    std::vector<float> out(length / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = reinterpret_cast<const int16_t*>(data)[i] / 32768.0f;
    SDL_FreeWAV(data);
    return out;
}

// Each event gets its own recording of 180 frames at 1/60 s, then 240 more frames pass with the
// recording finished so that its voices run out. Requiring zero voices keeps the tail of one event
// out of the next file.
TEST_F(MainBank, EveryEventRecordsAudibleAndUnclipped) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "deepbreath_audio_main";
    fs::create_directories(dir);
    Scene scene;
    AudioSystem audio(AudioSystem::Output::Null);
    scene.AddSystem(audio);
    auto bank = AudioBank::Load("Main");
    bank->startEvents.clear(); // each recording holds its event alone
    audio.AddBank(std::move(bank));
    for (const char* name : kEvents) {
        // Deep under water, a stroke just now: where every sound of the bank is heard.
        audio.SetParameter("Boost", 0.0f, nullptr);
        // Set again for each event, since an event can itself change parameters when posted.
        audio.SetParameter("Depth", 1.0f, nullptr);
        audio.SetParameter("Submerged", 1.0f, nullptr);
        audio.SetParameter("Paused", 0.0f, nullptr);
        std::string path = (dir / (std::string(name) + ".wav")).string();
        std::string error;
        // Recording begins before the event is posted, so the very start of the sound is in the
        // file.
        ASSERT_TRUE(audio.RecordTo(path, error)) << error;
        GameObject& on = scene.CreateObject("Source");
        audio.SetParameter("Oxygen", 0.3f, &on);
        audio.PostEvent(name, &on);
        for (int i = 0; i < 180; ++i) scene.Frame(1.0f / 60.0f); // the beds fade in over 3 s
        ASSERT_TRUE(audio.FinishRecording(error)) << error;
        // Loops end with their object; the longest one-shots are over within four seconds.
        scene.Destroy(on);
        for (int i = 0; i < 240; ++i) scene.Frame(1.0f / 60.0f);
        ASSERT_EQ(audio.ActiveVoices(), 0) << name;

        std::vector<float> s = ReadWav(path);
        ASSERT_EQ(s.size(), size_t(2 * 3 * kMixRate)) << name; // three seconds, stereo
        test::Levels l = test::Measure(s);
        EXPECT_GT(l.peak, 0.02) << name;
        EXPECT_LT(l.peak, 1.0) << name;
    }
    scene.RemoveSystem(audio);
    fs::remove_all(dir);
}

// Each event is posted twice, on an object and without one, before any frame is mixed; then two
// seconds are measured. The rms floor keeps a silent mix from passing.
TEST_F(MainBank, EverythingAtOnceStaysBelowFullScale) {
    test::AudioRig rig;
    rig.audio.LoadBank("Main");
    GameObject& on = rig.scene.CreateObject("Source");
    for (const char* name : kEvents) rig.audio.PostEvent(name, &on);
    for (const char* name : kEvents) rig.audio.PostEvent(name, nullptr);
    test::Levels l = test::Measure(rig.Take(120));
    EXPECT_LT(l.peak, 0.9);
    EXPECT_GT(l.rms, 0.05);
}

// Each depth gets a fresh rig, so no state carries over. Dividing highEnergy by the squared rms
// takes volume out of the comparison: doubling every sample multiplies both by four and leaves the
// ratio alone.
TEST_F(MainBank, AmbienceDeepensWithDepth) {
    auto ambience = [](float depth) {
        test::AudioRig rig;
        rig.audio.LoadBank("Main");
        rig.audio.SetParameter("Depth", depth, nullptr);
        rig.Frames(240); // past the fade-in
        return test::Measure(rig.Take(120));
    };
    test::Levels shallow = ambience(0.0f), deep = ambience(1.0f);
    EXPECT_GT(shallow.rms, 0.005);
    EXPECT_GT(deep.rms, shallow.rms * 1.5);
    // Darker: less of the energy is in quick changes.
    EXPECT_LT(deep.highEnergy / (deep.rms * deep.rms), shallow.highEnergy / (shallow.rms * shallow.rms));
}

TEST_F(MainBank, LoadingTwiceStartsTheAmbienceOnce) {
    test::AudioRig rig;
    rig.audio.LoadBank("Main");
    int voices = rig.audio.ActiveVoices();
    rig.audio.LoadBank("Main");
    EXPECT_EQ(rig.audio.ActiveVoices(), voices);
    // Rules out that the two counts matched merely because nothing was playing.
    EXPECT_TRUE(rig.audio.IsPlaying("AmbientDepth", nullptr));
}

TEST_F(MainBank, BadBankNamesAreRefused) {
    test::AudioRig rig;
    EXPECT_THROW(rig.audio.LoadBank("../Main"), DataError);
    EXPECT_THROW(rig.audio.LoadBank("NoSuchBank"), DataError);
}

} // namespace
} // namespace db
