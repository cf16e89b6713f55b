// The numeric conventions: blends clamp, zero normalises to zero, Sign(0) is +1 and
// rounding sends halves to the even neighbour; and the angle helpers built on them.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace {

// Checks the math and colour helpers mostly by exact values, chosen at the edges where a plain
// formula would divide by zero, overflow, overshoot or take the long way round. Blending and
// rounding are table driven: a small struct holds one case, a parameterised fixture hands it to
// the test body, and the instantiation lists the cases. The remaining tests call the helpers
// directly and share no state, so they can run in any order.
struct LerpCase {
    float a, b, t, expected;
};

class Lerps : public ::testing::TestWithParam<LerpCase> {};

// Each case goes through the float, vec2, vec3 and Color overloads with the same number in every
// component, so one expected value serves all four. With 10, 0 and t = 1.5 the fraction is held at
// 1 and the result is 0, where an unclamped blend would give -5.
TEST_P(Lerps, ClampTheFraction) {
    const LerpCase& c = GetParam();
    EXPECT_FLOAT_EQ(db::Lerp(c.a, c.b, c.t), c.expected);
    glm::vec2 v = db::Lerp(glm::vec2(c.a), glm::vec2(c.b), c.t);
    EXPECT_FLOAT_EQ(v.x, c.expected);
    glm::vec3 w = db::Lerp(glm::vec3(c.a), glm::vec3(c.b), c.t);
    EXPECT_FLOAT_EQ(w.z, c.expected);
    db::Color col = db::Lerp(db::Color{c.a, c.a, c.a, c.a}, db::Color{c.b, c.b, c.b, c.b}, c.t);
    EXPECT_FLOAT_EQ(col.g, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Fractions, Lerps,
                         ::testing::Values(LerpCase{0, 10, 0.25f, 2.5f}, LerpCase{0, 10, -1, 0},
                                           LerpCase{0, 10, 2, 10}, LerpCase{10, 0, 1.5f, 0},
                                           LerpCase{-4, 4, 0.5f, 0}, LerpCase{3, 3, 0.7f, 3}));

TEST(Math, LerpUnclampedExtrapolates) { EXPECT_FLOAT_EQ(db::LerpUnclamped(0, 10, 2), 20); }

TEST(Math, InverseLerpClampsAndHandlesAnEmptyRange) {
    EXPECT_FLOAT_EQ(db::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(db::InverseLerp(2, 4, 10), 1.0f);
    EXPECT_FLOAT_EQ(db::InverseLerp(2, 4, -10), 0.0f);
    // A descending range works too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(db::InverseLerp(4, 2, 3.5f), 0.25f);
    // An empty range would divide 0 by 0; the expected answer is 0 rather than NaN.
    EXPECT_FLOAT_EQ(db::InverseLerp(3, 3, 3), 0.0f);
}

// The result is not wrapped into one turn. From 350 to 10 the short way is +20, half of it is 10,
// and the answer is 360 rather than 0. In the other direction, 10 - 10 gives 0.
TEST(Math, LerpAngleTakesTheShortWayAndClamps) {
    EXPECT_FLOAT_EQ(db::LerpAngle(350, 10, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(db::LerpAngle(10, 350, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(db::LerpAngle(0, 90, 2.0f), 90.0f);
}

TEST(Math, SignOfZeroIsPlusOne) {
    EXPECT_EQ(db::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so it counts as positive here although its sign bit is
    // set.
    EXPECT_EQ(db::Sign(-0.0f), 1.0f);
    EXPECT_EQ(db::Sign(1e-30f), 1.0f);
    EXPECT_EQ(db::Sign(-1e-30f), -1.0f);
    EXPECT_EQ(db::Sign(-7.0f), -1.0f);
}

struct RoundCase {
    float in;
    int expected;
};

class Rounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(Rounding, SendsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(db::RoundToInt(GetParam().in), GetParam().expected) << GetParam().in;
    // For -0.5 the float version may return negative zero and still pass, since -0.0f equals 0.0f.
    EXPECT_EQ(db::RoundHalfEven(GetParam().in), static_cast<float>(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Values, Rounding,
                         ::testing::Values(RoundCase{0.5f, 0}, RoundCase{1.5f, 2}, RoundCase{2.5f, 2},
                                           RoundCase{3.5f, 4}, RoundCase{-0.5f, 0}, RoundCase{-1.5f, -2},
                                           RoundCase{-2.5f, -2}, RoundCase{2.4999f, 2}, RoundCase{2.5001f, 3},
                                           RoundCase{-2.6f, -3}, RoundCase{7.0f, 7}, RoundCase{0.0f, 0},
                                           RoundCase{1000000.5f, 1000000}));

// Converting a float outside the int range is undefined behaviour in C++, so the limits have to be
// handled before the cast. -2147483648 is exactly representable as a float and is still in range,
// while NaN has no nearest integer and gives 0.
TEST(Math, RoundToIntSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(db::RoundToInt(1e10f), INT32_MAX);
    EXPECT_EQ(db::RoundToInt(-1e10f), INT32_MIN);
    EXPECT_EQ(db::RoundToInt(INFINITY), INT32_MAX);
    EXPECT_EQ(db::RoundToInt(-2147483648.0f), INT32_MIN);
    EXPECT_EQ(db::RoundToInt(NAN), 0);
}

TEST(Math, NormalizingZeroGivesZero) {
    EXPECT_EQ(db::Normalized(glm::vec2(0)), glm::vec2(0));
    EXPECT_EQ(db::Normalized(glm::vec3(0)), glm::vec3(0));
    glm::vec2 n = db::Normalized(glm::vec2(3, 4));
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    EXPECT_FLOAT_EQ(glm::length(db::Normalized(glm::vec3(0, 0, -9))), 1.0f);
    for (float v : {n.x, n.y}) EXPECT_FALSE(std::isnan(v));
}

TEST(Math, DeltaAngleIsTheShortestSignedDifference) {
    EXPECT_FLOAT_EQ(db::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(db::DeltaAngle(350, 10), 20);
    // Whole turns drop out: 810 - 720 leaves 90, and -270 is the same heading as +90.
    EXPECT_FLOAT_EQ(db::DeltaAngle(0, 720 + 90), 90);
    EXPECT_FLOAT_EQ(db::DeltaAngle(0, -270), 90);
}

TEST(Math, MoveTowardsStopsAtTheTarget) {
    EXPECT_FLOAT_EQ(db::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(db::MoveTowards(0, 2, 3), 2);
    EXPECT_FLOAT_EQ(db::MoveTowards(0, -10, 3), -3);
    // The distance to (3, 4) is 5, so a step of 1 covers a fifth of it and lands on (0.6, 0.8).
    glm::vec2 v = db::MoveTowards(glm::vec2(0), glm::vec2(3, 4), 1);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    // Already being at the target leaves no direction to normalise; the point must come back
    // unchanged, not as NaN.
    EXPECT_EQ(db::MoveTowards(glm::vec2(1), glm::vec2(1), 1), glm::vec2(1));
}

TEST(Math, SignedAngleIsCounterClockwisePositive) {
    EXPECT_NEAR(db::SignedAngle({1, 0}, {0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(db::SignedAngle({1, 0}, {0, -1}), -90.0f, 1e-4f);
    EXPECT_EQ(db::SignedAngle({0, 0}, {0, 1}), 0.0f);
    EXPECT_NEAR(db::Angle({1, 0}, {-1, 0}), 180.0f, 1e-3f);
}

TEST(Math, ClampMagnitudeShortensOnlyLongVectors) {
    EXPECT_FLOAT_EQ(glm::length(db::ClampMagnitude({30, 40}, 5)), 5);
    EXPECT_EQ(db::ClampMagnitude({1, 1}, 5), glm::vec2(1, 1));
    EXPECT_EQ(db::ClampMagnitude({0, 0}, 0), glm::vec2(0, 0));
}

TEST(Math, EulerRoundTrip) {
    // 181 and 359 must come back as they are, not as -179 and -1.
    for (float z : {0.0f, 30.0f, 179.0f, 181.0f, 359.0f}) {
        glm::vec3 e = db::ToEuler(db::FromEuler({0, 0, z}));
        EXPECT_NEAR(e.z, z, 1e-3f) << z;
    }
    glm::vec3 e = db::ToEuler(db::FromEuler({10, 20, 30}));
    EXPECT_NEAR(e.x, 10, 1e-3f);
    EXPECT_NEAR(e.y, 20, 1e-3f);
    EXPECT_NEAR(e.z, 30, 1e-3f);
}

TEST(Math, TheTurnAboutZAloneIsWhatTheFullEulerAnglesGive) {
    // Plain turns, turns of each sign past a half turn, tilted ones and the two straight up
    // or down (where the full conversion gives z no part).
    const glm::vec3 angles[] = {{0, 0, 0},   {0, 0, 30},  {0, 0, -45.5f}, {0, 0, 181},   {0, 0, 359.9f},
                                {10, 20, 30}, {-5, 0, 12}, {89.9f, 0, 40}, {90, 10, 20}, {-90, 0, 70}};
    for (const glm::vec3& a : angles) {
        const glm::quat q = db::FromEuler(a);
        // Compared with EXPECT_EQ on purpose: the z-only conversion must match the full one bit
        // for bit in value, not just closely.
        EXPECT_EQ(db::ToEulerZ(q), db::ToEuler(q).z) << a.x << " " << a.y << " " << a.z;
    }
}

TEST(Math, LookRotation2DTurnsXOntoTheDirection) {
    glm::vec3 x = db::LookRotation2D({0, 2}) * glm::vec3(1, 0, 0);
    EXPECT_NEAR(x.x, 0, 1e-5f);
    EXPECT_NEAR(x.y, 1, 1e-5f);
    glm::quat id = db::LookRotation2D({0, 0});
    EXPECT_EQ(id, glm::quat(1, 0, 0, 0));
}

TEST(Color, HexRoundTripAndBadInput) {
    auto c = db::Color::FromHex("#ff800040");
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->r, 1.0f);
    // Two hex digits make one channel: 80 is 128 and 40 is 64, each divided by 255. Without the
    // last pair, alpha is 1.
    EXPECT_NEAR(c->g, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c->b, 0.0f);
    EXPECT_NEAR(c->a, 64 / 255.0f, 1e-6f);
    EXPECT_EQ(c->ToHex(), "#ff800040");
    EXPECT_FLOAT_EQ(db::Color::FromHex("#000000")->a, 1.0f);
    for (const char* bad : {"", "ff8000", "#ff80", "#ff80004", "#gg0000", "#ff8000400"})
        EXPECT_FALSE(db::Color::FromHex(bad)) << bad;
    // Channels outside 0 to 1 are clamped when written: 2 becomes ff and -1 becomes 00. 0.5 * 255
    // = 127.5 rounds to 128, which is 80.
    EXPECT_EQ((db::Color{2, -1, 0.5f, 1}).ToHex(), "#ff0080ff");
}

} // namespace
