// Skipping (a run nobody listens to) must leave the voices where mixing would have.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/Mixer.h"

namespace db {
namespace {

struct SkipCase {
    const char* name;
    int length;      // samples of the sound
    bool loop;
    float rate;
    float fadeOut;   // seconds; 0: no stop
    int frames;      // moved on in blocks of 100
};

class MixerSkipTest : public ::testing::TestWithParam<SkipCase> {};

// No low-pass (skipping does not run it), so that what is heard next hangs on the gains and
// fades alone.
constexpr float kUnfiltered = static_cast<float>(kMixRate);

// The next 100 frames the mixer makes.
std::vector<float> NextBlock(Mixer& m) {
    std::vector<float> out(200);
    m.Render(out.data(), 100);
    return out;
}

void Prepare(Mixer& m, const Sound& sound, const SkipCase& c) {
    Voice& v = m.Allocate();
    v.sound = &sound;
    v.targetRate = c.rate;
    v.targetCutoff = kUnfiltered;
    m.Start(v, 0.0f);
    if (c.fadeOut > 0.0f) m.Stop(v, c.fadeOut);
}

TEST_P(MixerSkipTest, VoicesEndAndMoveAsWhenMixed) {
    const SkipCase& c = GetParam();
    const Sound sound = Sound::FromFloats(std::vector<float>(std::size_t(c.length), 0.5f), c.loop);
    Mixer mixed, skipped;
    Prepare(mixed, sound, c);
    Prepare(skipped, sound, c);
    std::vector<float> out(200);
    for (int done = 0; done < c.frames; done += 100) {
        mixed.Render(out.data(), 100);
        skipped.Skip(100);
        ASSERT_EQ(mixed.ActiveCount(), skipped.ActiveCount()) << c.name << " after " << done + 100;
    }
    for (int i = 0; i < Mixer::kVoices; ++i) {
        const Voice& a = mixed.Voices()[std::size_t(i)];
        const Voice& b = skipped.Voices()[std::size_t(i)];
        if (!a.active) continue;
        EXPECT_NEAR(a.position, b.position, 1e-6) << c.name;
        EXPECT_NEAR(a.fade, b.fade, 1e-4) << c.name;
    }
    // What is heard next starts from the same gains.
    const std::vector<float> afterMixing = NextBlock(mixed), afterSkipping = NextBlock(skipped);
    for (std::size_t i = 0; i < afterMixing.size(); ++i)
        ASSERT_NEAR(afterMixing[i], afterSkipping[i], 1e-4) << c.name << " sample " << i;
}

TEST(MixerSkipGainsTest, GainsFollowATargetGainAndPanThatMoveLater) {
    const Sound sound = Sound::FromFloats(std::vector<float>(100000, 0.5f), false);
    Mixer mixed, skipped;
    Voice* voices[] = {&mixed.Allocate(), &skipped.Allocate()};
    for (Voice* v : voices) {
        v->sound = &sound;
        v->targetCutoff = kUnfiltered;
    }
    mixed.Start(*voices[0], 0.0f);
    skipped.Start(*voices[1], 0.0f);
    std::vector<float> out(200);
    mixed.Render(out.data(), 100);
    skipped.Skip(100);
    for (Voice* v : voices) {
        v->targetGain = 0.5f;
        v->pan = 0.75f;
    }
    mixed.Render(out.data(), 100);
    skipped.Skip(100);
    // Both start the next block from the gains of the moved target and pan, bit for bit.
    for (Voice* v : voices) {
        v->targetGain = 0.25f;
        v->pan = -0.5f;
    }
    EXPECT_EQ(NextBlock(mixed), NextBlock(skipped));
    EXPECT_FLOAT_EQ(voices[0]->gainLeft, voices[1]->gainLeft);
    EXPECT_FLOAT_EQ(voices[0]->gainRight, voices[1]->gainRight);
}

// The mixer walks only the pool up to its last voice in use; that part must follow voices
// freed before a later one and voices started after the pool emptied.
TEST(MixerInUseTest, VoicesAfterFreedOnesAndAfterAnEmptyPoolMoveOn) {
    const Sound sound = Sound::FromFloats(std::vector<float>(1000, 0.5f), false);
    Mixer m;
    Voice* started[3];
    for (Voice*& v : started) {
        v = &m.Allocate();
        v->sound = &sound;
        m.Start(*v, 0.0f);
    }
    m.Stop(*started[0], 0.0f);
    m.Stop(*started[1], 0.0f);
    m.Skip(100);
    EXPECT_EQ(m.ActiveCount(), 1);
    EXPECT_EQ(started[2]->position, 100.0);

    m.Skip(1000); // the last one ends too
    EXPECT_EQ(m.ActiveCount(), 0);
    Voice& again = m.Allocate();
    again.sound = &sound;
    m.Start(again, 0.0f);
    m.Skip(100);
    EXPECT_EQ(m.ActiveCount(), 1);
    EXPECT_EQ(again.position, 100.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerSkipTest,
                         ::testing::Values(SkipCase{"one-shot ends", 1000, false, 1.0f, 0.0f, 2000},
                                           SkipCase{"one-shot still playing", 5000, false, 1.5f, 0.0f, 2000},
                                           SkipCase{"loop wraps", 350, true, 1.0f, 0.0f, 2000},
                                           SkipCase{"fade out ends a loop", 350, true, 1.0f, 0.01f, 2000},
                                           SkipCase{"fade out still running", 100000, false, 1.0f, 1.0f, 2000}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

} // namespace
} // namespace db
