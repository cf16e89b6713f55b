/*
 * Checks that an event's bus decides which volume setting scales it. A small bank puts the same
 * looping hum on the effects bus and on the ambience bus, so any difference in level comes from
 * the bus and not from the sound. The tests post an event, let the glide pass and measure the
 * mixed samples. Bus volumes are set through static calls, so code that changes them puts them
 * back to full afterwards.
 */
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioTestBank.h"
#include "platform/data/DataError.h"

namespace db {
namespace {

using test::AudioRig;
using test::Measure;

// One looping event on each bus, so each bus's share of the mix can be heard alone.
const char* kBusBank = R"({
    "parameters": {},
    "startEvents": [],
    "sounds": {
        "hum": {"loop": true, "loopCrossfade": 0.1, "layers": [{"wave": "sine", "frequency": 100, "duration": 1.1,
                "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}}]}
    },
    "events": {
        "Hit": {"sounds": ["hum"], "loop": true},
        "Bed": {"sounds": ["hum"], "loop": true, "bus": "ambience"}
    }
})";

// A rig with the bus bank already added. It is separate from the fixture so that HitLevelAt can
// build fresh ones.
struct BusRig {
    AudioRig rig;
    BusRig() {
        auto bank = AudioBank::Parse(ParseJson(kBusBank, "bus.json"), "bus.json", ".");
        bank->name = "Bus";
        rig.audio.AddBank(std::move(bank));
    }
    // Leaves the looping voice running, so a second call on the same rig measures both voices
    // together.
    double LevelOf(const char* event) {
        rig.audio.PostEvent(event, nullptr);
        rig.Frames(3); // past the glide
        return Measure(rig.Take(10)).rms;
    }
};

struct AudioBusTest : ::testing::Test, BusRig {
    // Brings both buses back to full, so that no test starts from a volume set by the one before.
    void TearDown() override {
        Audio::SetBusVolume(AudioBus::Effects, 1.0f);
        Audio::SetBusVolume(AudioBus::Ambience, 1.0f);
    }
};

TEST_F(AudioBusTest, EventsAreEffectsUnlessTheBankSaysAmbience) {
    auto bank = AudioBank::Parse(ParseJson(kBusBank, "bus.json"), "bus.json", ".");
    ASSERT_EQ(bank->events.size(), 2u);
    for (const AudioEvent& e : bank->events)
        EXPECT_EQ(e.bus, e.name == "Bed" ? AudioBus::Ambience : AudioBus::Effects) << e.name;
}

TEST_F(AudioBusTest, UnknownBusIsAnErrorNamingThePlace) {
    std::string text = kBusBank;
    // Ten characters are the word "ambience" with its two quotes; the replacement keeps the JSON
    // well formed, so the bus name is the only fault.
    text.replace(text.find("\"ambience\""), 10, "\"music\"");
    try {
        AudioBank::Parse(ParseJson(text, "bus.json"), "bus.json", ".");
        FAIL() << "an unknown bus was accepted";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("bus.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("bus"), std::string::npos) << e.what();
    }
}

TEST_F(AudioBusTest, ZeroSilencesOnlyThatBus) {
    Audio::SetBusVolume(AudioBus::Ambience, 0.0f);
    // Exactly zero, not merely quiet. It also leaves the next line measuring "Hit" alone, although
    // "Bed" is still looping.
    EXPECT_EQ(LevelOf("Bed"), 0.0);
    EXPECT_GT(LevelOf("Hit"), 0.05);
}

// The same post on a fresh system at each volume: the samples are the designed ones scaled.
double HitLevelAt(float volume) {
    // A new rig makes each measurement start at the same point of the wave, so the ratios can be
    // held to 1e-3.
    BusRig fresh;
    Audio::SetBusVolume(AudioBus::Effects, volume);
    const double level = fresh.LevelOf("Hit");
    Audio::SetBusVolume(AudioBus::Effects, 1.0f);
    return level;
}

// A plain TEST without the fixture, since each HitLevelAt call brings a live system of its own.
TEST(AudioBus, VolumeScalesTheBusAndIsClampedToFull) {
    const double full = HitLevelAt(1.0f);
    ASSERT_GT(full, 0.05);
    struct Case { float volume; double ratio; };
    // Volume 2 is expected at ratio 1: values above full are cut to full, not amplified.
    for (Case c : {Case{0.5f, 0.5}, Case{0.1f, 0.1}, Case{0.0f, 0.0}, Case{2.0f, 1.0}})
        EXPECT_NEAR(HitLevelAt(c.volume) / full, c.ratio, 1e-3) << "volume " << c.volume;
}

TEST_F(AudioBusTest, AChangeReachesAVoiceThatIsAlreadyPlaying) {
    ASSERT_GT(LevelOf("Hit"), 0.05);
    Audio::SetBusVolume(AudioBus::Effects, 0.0f);
    // The change glides in; measuring at once would catch the tail of the old level and miss the
    // exact zero.
    rig.Frames(2);
    EXPECT_EQ(Measure(rig.Take(5)).peak, 0.0);
}

} // namespace
} // namespace db
