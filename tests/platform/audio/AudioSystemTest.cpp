/*
 * Drives the whole audio system frame by frame without a sound card and judges it by the samples
 * it mixes and the voices it counts. A rig holds a scene and an audio system: tests post events or
 * set parameters, advance some frames so that glides and fades finish, then measure a stretch of
 * output or ask which voices are still active. Parameters can be global or belong to one object,
 * and several tests check which of the two a voice hears. The static Audio calls are covered with
 * a live system and without one. The closing tests look at the mix itself: repeatability,
 * limiting, a full voice pool and exact timing.
 */
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioTestBank.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace db {
namespace {

using test::AudioRig;
using test::Measure;

// Each test gets a fresh rig with the shared test bank, so cooldowns, voices and parameters do not
// carry over.
struct AudioSystemTest : ::testing::Test {
    AudioRig rig;
    void SetUp() override { rig.audio.AddBank(test::TestBank()); }
};

TEST_F(AudioSystemTest, PostedEventMakesSoundAndSilenceBefore) {
    // Taken before the post, to show that the level measured below comes from the event.
    EXPECT_EQ(Measure(rig.Take(10)).peak, 0.0);
    rig.audio.PostEvent("Buzz", nullptr);
    auto s = rig.Take(10);
    EXPECT_EQ(s.size(), size_t(2 * 8000)); // ten frames of 1/60 s at 48 kHz, stereo
    EXPECT_GT(Measure(s).rms, 0.05);
    EXPECT_LT(Measure(s).peak, 1.0);
}

TEST_F(AudioSystemTest, VolumeParameterLowersTheLevel) {
    rig.audio.PostEvent("Buzz", nullptr);
    // Both measurements start two frames after the last change, so each sees a settled level.
    rig.Frames(2);
    double loud = Measure(rig.Take(10)).rms;
    rig.audio.SetParameter("Level", 1.0f, nullptr);
    rig.Frames(2); // let the glide finish
    double quiet = Measure(rig.Take(10)).rms;
    // The curve takes the volume down to a quarter at Level 1, so the ratio of the two levels is
    // the curve's value there.
    EXPECT_NEAR(quiet / loud, 0.25, 0.03);
}

TEST_F(AudioSystemTest, LowpassParameterTakesAwayHighFrequencies) {
    rig.audio.PostEvent("Buzz", nullptr);
    rig.Frames(2);
    test::Levels open = Measure(rig.Take(10));
    rig.audio.SetParameter("Cut", 1.0f, nullptr);
    rig.Frames(2);
    test::Levels closed = Measure(rig.Take(10));
    // Compares the high part with its own earlier value, since the overall level drops too when
    // the filter closes.
    EXPECT_LT(closed.highEnergy, open.highEnergy * 0.1);
    EXPECT_GT(closed.rms, 0.0); // the low end is still there
}

TEST_F(AudioSystemTest, ObjectParameterOnlyReachesThatObjectsVoices) {
    GameObject& a = rig.scene.CreateObject("A");
    GameObject& b = rig.scene.CreateObject("B");
    // Set before anything plays: an object can hold a value of its own without having a voice. The
    // other object and the global value stay at 0.
    rig.audio.SetParameter("Level", 1.0f, &a);
    EXPECT_FLOAT_EQ(rig.audio.GetParameter("Level", &a), 1.0f);
    EXPECT_FLOAT_EQ(rig.audio.GetParameter("Level", &b), 0.0f);
    EXPECT_FLOAT_EQ(rig.audio.GetParameter("Level"), 0.0f);

    rig.audio.PostEvent("Buzz", &b);
    rig.Frames(2);
    double onB = Measure(rig.Take(10)).rms;
    // The voice on `b` is still sounding, so the next measurement hears the two together.
    rig.audio.PostEvent("Buzz", &a);
    rig.Frames(2);
    // Both voices now: b at full level, a at a quarter.
    double both = Measure(rig.Take(10)).rms;
    EXPECT_GT(both, onB);
    // A quarter-level voice adds at most about a quarter, some 1.25 times `onB`. Had the value
    // missed `a`, two full voices in step would head for twice the level.
    EXPECT_LT(both, onB * 1.5);
}

TEST_F(AudioSystemTest, AVoiceOutlivingItsObjectHearsTheGlobalValueAgain) {
    GameObject& a = rig.scene.CreateObject("A");
    rig.audio.SetParameter("Level", 1.0f, &a);
    rig.audio.PostEvent("Buzz", &a);
    rig.Frames(2);
    double withObjectValue = Measure(rig.Take(10)).rms;
    // The object's value goes with the object while the voice plays on. The global Level is 0,
    // full volume, so the sound becomes about four times louder.
    rig.scene.Destroy(a);
    rig.Frames(2); // let the glide finish
    double withGlobalValue = Measure(rig.Take(10)).rms;
    EXPECT_NEAR(withObjectValue / withGlobalValue, 0.25, 0.03);
}

TEST_F(AudioSystemTest, APitchSetAfterAVolumeChangeStillSpeedsTheVoice) {
    // A two-second sound, an octave up from its third frame on, ends after about a second.
    // Volume changes come before and after, and the rate is to be kept through both.
    auto bank = AudioBank::Parse(ParseJson(R"({
        "parameters": {"Level": {"default": 0, "min": 0, "max": 1}, "Pitch": {"default": 0, "min": 0, "max": 1}},
        "startEvents": [],
        "sounds": {"tone": {"peak": 0.8, "layers": [{"wave": "sine", "frequency": 220, "duration": 2}]}},
        "events": {"Rising": {"sounds": ["tone"], "parameters": [
            {"parameter": "Level", "target": "volume", "curve": [[0, 1], [1, 0.25]]},
            {"parameter": "Pitch", "target": "pitch", "curve": [[0, 0], [1, 12]]}]}}})", "rising.json"), "rising.json", ".");
    bank->name = "Rising";
    rig.audio.AddBank(std::move(bank));
    // The sound would last 2 s at its normal speed, which is what the frame counts below are
    // measured against.
    rig.audio.PostEvent("Rising", nullptr);
    rig.Frames(1);
    rig.audio.SetParameter("Level", 0.5f, nullptr);
    rig.Frames(1);
    // The curve ends at 12 semitones, one octave, which doubles the playing speed.
    rig.audio.SetParameter("Pitch", 1.0f, nullptr);
    rig.Frames(1);
    rig.audio.SetParameter("Level", 0.25f, nullptr);
    // 57 frames so far: two at normal speed and 55 at double use up 112/60, about 1.87 s of the 2
    // s sound, so the voice is still there.
    rig.Frames(54); // one second in all
    EXPECT_EQ(rig.audio.ActiveVoices(), 1) << "not yet through the sound";
    // At 69 frames, 136/60 or about 2.27 s would have been used, so the voice is over. Had the
    // later volume change reset the speed, far less of the sound would be used and the voice would
    // still be playing.
    rig.Frames(12);
    EXPECT_EQ(rig.audio.ActiveVoices(), 0) << "played at twice the speed";
}

TEST_F(AudioSystemTest, ParameterValuesAreClampedToTheirRange) {
    // One value beyond each end of the range: 7 is stored as 1, and -3 as 0.
    rig.audio.SetParameter("Level", 7.0f, nullptr);
    EXPECT_FLOAT_EQ(rig.audio.GetParameter("Level"), 1.0f);
    rig.audio.SetParameter("Level", -3.0f, nullptr);
    EXPECT_FLOAT_EQ(rig.audio.GetParameter("Level"), 0.0f);
}

TEST_F(AudioSystemTest, CooldownDropsPostsThatComeTooSoon) {
    rig.audio.PostEvent("Blip", nullptr);
    // Posted at the same moment as the first, so it falls within the cooldown and is dropped.
    rig.audio.PostEvent("Blip", nullptr);
    EXPECT_EQ(rig.audio.ActiveVoices(), 1);
    rig.Frames(10); // 1/6 s: still cooling down
    rig.audio.PostEvent("Blip", nullptr);
    EXPECT_EQ(rig.audio.ActiveVoices(), 0); // the first blip (0.1 s) is over, no new one
    // 16 frames after the first blip is about 0.267 s. The dropped post at frame 10 must not
    // restart the cooldown: counted from there only 0.1 s has passed, and the next post would be
    // dropped as well.
    rig.Frames(6);  // past 0.25 s
    rig.audio.PostEvent("Blip", nullptr);
    EXPECT_EQ(rig.audio.ActiveVoices(), 1);
}

TEST_F(AudioSystemTest, VoiceLimitStealsTheOldestOrRefuses) {
    for (int i = 0; i < 5; ++i) rig.audio.PostEvent("Limited", nullptr);
    // Three frames are 50 ms, longer than the fade, so the stolen voices are gone before the
    // count.
    rig.Frames(3); // stolen voices fade out in 20 ms
    EXPECT_EQ(rig.audio.ActiveVoices(), 2);
    for (int i = 0; i < 5; ++i) rig.audio.PostEvent("Refused", nullptr);
    rig.Frames(3);
    // The two "Limited" voices plus a single "Refused" one: further posts of that event were
    // turned away and the voice already playing was kept.
    EXPECT_EQ(rig.audio.ActiveVoices(), 3);
}

TEST_F(AudioSystemTest, StopEventEndsAnotherEventsVoicesOnTheSameObjectAndSetsParameters) {
    GameObject& a = rig.scene.CreateObject("A");
    GameObject& b = rig.scene.CreateObject("B");
    rig.audio.PostEvent("Hum", &a);
    rig.audio.PostEvent("Hum", &a); // per object, refused: still one
    rig.audio.PostEvent("Hum", &b);
    // One voice on each object: the limit is counted per object, so the hum on `a` does not keep
    // `b` from having its own.
    EXPECT_EQ(rig.audio.ActiveVoices(), 2);
    rig.Frames(60); // loops keep going
    EXPECT_TRUE(rig.audio.IsPlaying("Hum", &a));
    // Posted on `a`, so it stops the hum there and leaves the one on `b` alone.
    rig.audio.PostEvent("Quiet", &a);
    rig.Frames(2);
    EXPECT_FALSE(rig.audio.IsPlaying("Hum", &a));
    EXPECT_TRUE(rig.audio.IsPlaying("Hum", &b));
    // The event also sets this parameter. Left alone it reads 1, as the test of parameter places
    // shows, so 0 proves the setting was applied.
    EXPECT_FLOAT_EQ(rig.audio.GetParameter("Submerged"), 0.0f);
}

TEST_F(AudioSystemTest, LoopEndsWhenItsObjectIsDestroyed) {
    GameObject& a = rig.scene.CreateObject("A");
    rig.audio.PostEvent("Hum", &a);
    rig.Frames(2);
    rig.scene.Destroy(a);
    // Leaves time for the loop to fade out. A looping voice has no end of its own, so it would
    // otherwise go on for good after its object.
    rig.Frames(3);
    EXPECT_EQ(rig.audio.ActiveVoices(), 0);
}

TEST_F(AudioSystemTest, PanFollowsTheObjectThroughTheProvider) {
    GameObject& a = rig.scene.CreateObject("A");
    a.GetTransform().SetPosition2D({10.0f, 0.0f});
    // Turns a world position into a pan from -1, left, to 1, right: x = 10 gives 1, and x = -10
    // gives -1.
    rig.audio.SetPanProvider([](const glm::vec3& p) { return glm::clamp(p.x / 10.0f, -1.0f, 1.0f); });
    rig.audio.PostEvent("Buzz", &a);
    // Taken straight after the post, with no frames to settle, so the voice has to start at its
    // pan instead of gliding there from the centre.
    auto s = rig.Take(5);
    double left = 0, right = 0;
    // Samples are interleaved, left then right, so the loop steps by two.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        left += std::abs(s[i]);
        right += std::abs(s[i + 1]);
    }
    EXPECT_LT(left, right * 0.01);
    a.GetTransform().SetPosition2D({-10.0f, 0.0f});
    // Gives the pan a frame to cross from one side to the other before measuring again.
    rig.Frames(1);
    s = rig.Take(5);
    left = right = 0;
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        left += std::abs(s[i]);
        right += std::abs(s[i + 1]);
    }
    EXPECT_LT(right, left * 0.01);
}

TEST_F(AudioSystemTest, UnknownNamesAreLoggedOncePerNameAndIgnored) {
    LogCapture log;
    rig.audio.PostEvent("NoSuchEvent", nullptr);
    rig.audio.PostEvent("NoSuchEvent", nullptr);
    rig.audio.PostEvent("OtherEvent", nullptr);
    rig.audio.SetParameter("NoSuchParameter", 1.0f, nullptr);
    rig.audio.SetParameter("NoSuchParameter", 2.0f, nullptr);
    rig.audio.PostEvent("", nullptr); // empty: nothing, not even a warning
    rig.audio.SetParameter("", 1.0f, nullptr);
    // Two event names and one parameter name make three warnings; repeats and empty names add
    // none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"NoSuchEvent\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"OtherEvent\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"NoSuchParameter\""));
    EXPECT_EQ(rig.audio.ActiveVoices(), 0);
}

// The static calls take no system as an argument, so they must find the rig's one by themselves.
TEST_F(AudioSystemTest, StaticCallsReachTheLiveSystem) {
    Audio::PostEvent("Buzz", nullptr);
    EXPECT_EQ(rig.audio.ActiveVoices(), 1);
    Audio::SetParameter("Level", 0.5f);
    EXPECT_FLOAT_EQ(rig.audio.GetParameter("Level"), 0.5f);
}

TEST_F(AudioSystemTest, ParameterPlacesSetTheirOwnParameterAndHoldWhenALaterBankAddsMore) {
    LogCapture log;
    // A place is a number looked up once by name and then used in place of the name. Code may hold
    // on to it, so it must stay the same when more banks are added.
    const int level = Audio::ParameterIndex("Level");
    const int cut = Audio::ParameterIndex("Cut");
    ASSERT_GE(level, 0);
    ASSERT_GE(cut, 0);
    EXPECT_NE(level, cut);
    // Asked twice on purpose: the answer is -1 both times, but only the first may log.
    EXPECT_EQ(Audio::ParameterIndex("NoSuchParameter"), -1);
    EXPECT_EQ(Audio::ParameterIndex("NoSuchParameter"), -1);
    EXPECT_EQ(Audio::ParameterIndex(""), -1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "an unknown name is logged once, as by name";

    // A later bank shares "Level" and brings a parameter of its own.
    auto later = AudioBank::Parse(ParseJson(R"({"parameters": {
        "Extra": {"default": 0.5, "min": 0, "max": 1}, "Level": {"default": 0, "min": 0, "max": 1}},
        "startEvents": [], "sounds": {}, "events": {}})", "later.json"), "later.json", ".");
    later->name = "Later";
    rig.audio.AddBank(std::move(later));
    EXPECT_EQ(Audio::ParameterIndex("Level"), level);

    // Like the name-based calls, a place can set the global value or that of one object; the
    // checks below show that the two stay apart.
    GameObject& a = rig.scene.CreateObject("a");
    Audio::SetParameterAt(level, 0.75f);
    Audio::SetParameterAt(cut, 3.0f); // clamped, as by name
    Audio::SetParameterAt(level, 0.25f, &a);
    Audio::SetParameterAt(-1, 1.0f);
    // "Extra" came with the newest bank and holds the last place, so one beyond it is out of
    // range.
    Audio::SetParameterAt(Audio::ParameterIndex("Extra") + 1, 1.0f); // past the last: nothing
    EXPECT_FLOAT_EQ(rig.audio.GetParameter("Level"), 0.75f);
    EXPECT_FLOAT_EQ(rig.audio.GetParameter("Level", &a), 0.25f);
    EXPECT_FLOAT_EQ(rig.audio.GetParameter("Cut"), 1.0f);
    EXPECT_FLOAT_EQ(rig.audio.GetParameter("Extra"), 0.5f);
    // Not written by this test: its untouched value shows that no write landed on a neighbour.
    EXPECT_FLOAT_EQ(rig.audio.GetParameter("Submerged"), 1.0f);
}

TEST(AudioFacade, DoesNothingWithoutASystem) {
    // Needs a moment when no rig exists, hence a plain TEST without the fixture.
    ASSERT_EQ(Audio::Current(), nullptr);
    LogCapture log;
    Audio::PostEvent("Anything", nullptr);
    Audio::SetParameter("Anything", 1.0f);
    EXPECT_EQ(Audio::ParameterIndex("Anything"), -1);
    Audio::SetParameterAt(0, 1.0f);
    Audio::LoadBank("Main");
    // Quiet even about an unknown name, which a live system would warn of, so game code can make
    // these calls whether or not there is sound.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(AudioMix, SameInputsGiveTheSameSamples) {
    // The rig is local to the lambda, so the first system is gone before the second is built. A
    // parameter change and a second voice part-way through bring gliding and mixing into the
    // comparison.
    auto run = [] {
        AudioRig rig;
        rig.audio.AddBank(test::TestBank());
        rig.audio.PostEvent("Buzz", nullptr);
        rig.Frames(3);
        rig.audio.SetParameter("Cut", 0.6f, nullptr);
        rig.audio.PostEvent("Blip", nullptr);
        return rig.Take(20);
    };
    // Compares sample by sample with no tolerance, so any dependence on the clock or on leftover
    // random state would fail here.
    EXPECT_EQ(run(), run());
}

TEST(AudioMix, LimiterKeepsAPileOfLoudVoicesBelowFullScale) {
    AudioRig rig;
    rig.audio.AddBank(test::TestBank());
    // Eight copies of the same sound started together add up in step, the hardest case for the
    // limiter.
    for (int i = 0; i < 8; ++i) rig.audio.PostEvent("Buzz", nullptr);
    test::Levels l = Measure(rig.Take(30));
    EXPECT_LT(l.peak, 0.9);
    EXPECT_GT(l.peak, 0.8); // limited, not muted
}

} // namespace
} // namespace db

namespace db {
namespace {

TEST(AudioMix, AFullPoolStealsOneShotsBeforeLoops) {
    AudioRig rig;
    rig.audio.AddBank(test::TestBank());
    std::vector<GameObject*> objects;
    for (int i = 0; i < 4; ++i) {
        // The hum allows one voice per object, so four loops need four objects.
        objects.push_back(&rig.scene.CreateObject("Looper"));
        rig.audio.PostEvent("Hum", objects.back());
    }
    // Each one-shot on its own object, so the event's own limit does not come into play.
    for (int i = 0; i < Mixer::kVoices; ++i) rig.audio.PostEvent("Shot", &rig.scene.CreateObject("Shot"));
    EXPECT_EQ(rig.audio.ActiveVoices(), Mixer::kVoices);
    for (GameObject* o : objects) EXPECT_TRUE(rig.audio.IsPlaying("Hum", o));
}

TEST(AudioRecording, UnwritablePathIsRefusedWithTheReason) {
    AudioRig rig;
    std::string error;
    EXPECT_FALSE(rig.audio.RecordTo("/no/such/folder/out.wav", error));
    // The message must contain the path, so that the user can tell which file was refused.
    EXPECT_NE(error.find("/no/such/folder/out.wav"), std::string::npos);
    EXPECT_TRUE(rig.audio.FinishRecording(error)); // nothing was open: nothing failed
}

} // namespace
} // namespace db

namespace db {
namespace {

TEST(AudioMix, NullOutputMixesExactlyTheElapsedTimeWithoutDrift) {
    AudioRig rig;
    size_t frames = 0;
    // The tap's `n` counts stereo sample frames, not single floats, so the sum can be compared
    // directly with seconds times the mix rate.
    rig.audio.SetTap([&](const float*, int n) { frames += static_cast<size_t>(n); });
    // At 48 kHz one such frame is about 786.9 samples. Rounding each to 787 would end some 115
    // samples too far after 1000 frames, and cutting to 786 some 885 short, so the fraction must
    // be carried over from frame to frame.
    const float frameTime = 1.0f / 61.0f; // not a whole number of samples per frame
    for (int i = 0; i < 1000; ++i) rig.scene.Frame(frameTime);
    // Uses the float that was actually passed, widened to double; the exact 1/61 would bring in an
    // error of its own.
    double expected = 1000.0 * double(frameTime) * kMixRate;
    EXPECT_NEAR(double(frames), expected, 1.0);
}

} // namespace
} // namespace db
