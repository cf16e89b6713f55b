// Sounds are kept in 16 bits: each sample comes back within half a step of what was
// stored, and what lies beyond full scale is clipped, not wrapped.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/Sound.h"

namespace db {
namespace {

TEST(Sound, SamplesComeBackWithinHalfAStepAndClipAtFullScale) {
    struct Case {
        float stored;
        float expected;
    };
    const Case cases[] = {{0.0f, 0.0f},     {0.5f, 0.5f},   {-0.25f, -0.25f}, {1.0f, 1.0f}, {-1.0f, -1.0f},
                          {0.3333f, 0.3333f}, {1e-6f, 0.0f}, {1.7f, 1.0f},     {-3.0f, -1.0f}};
    std::vector<float> values;
    for (const Case& c : cases) values.push_back(c.stored);
    const Sound sound = Sound::FromFloats(values, true);
    ASSERT_EQ(sound.samples.size(), values.size());
    EXPECT_TRUE(sound.loop);
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(sound.At(i), cases[i].expected, 0.5f / Sound::kFullScale) << "stored " << cases[i].stored;
}

} // namespace
} // namespace db
