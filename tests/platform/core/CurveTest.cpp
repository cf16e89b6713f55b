// Curves: cubic Hermite segments with tangents in value per second, step keys, and the
// pre- and post-wrap modes.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/Curve.h"

namespace {

db::Curve Hump(float length) {
    // Both ends at 0; leaves with slope 2/length and comes back with slope -2/length.
    return db::Curve({{0, 0, 0, 2.0f / length}, {length, 0, -2.0f / length, 0}});
}

TEST(Curve, FlatTangentsGiveSmoothstep) {
    db::Curve c({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 1);
}

TEST(Curve, TangentsAreSlopesPerSecondWhateverTheSegmentLength) {
    // h10 * dt * m0 + h11 * dt * m1 at the middle: 0.125 * 2 + 0.125 * 2 = 0.5 for any length.
    for (float length : {1.0f, 2.0f, 0.5f}) {
        db::Curve c = Hump(length);
        EXPECT_NEAR(c.Evaluate(length / 2), 0.5f, 1e-5f) << length;
        // Near the start the slope is the out tangent.
        float h = length * 1e-3f;
        EXPECT_NEAR(c.Evaluate(h) / h, 2.0f / length, 0.01f / length) << length;
    }
}

TEST(Curve, MatchingTangentsGiveAStraightLine) {
    db::Curve c = db::Curve::Linear(1, 10, 3, 20);
    for (float t : {1.0f, 1.5f, 2.0f, 2.9f, 3.0f}) EXPECT_NEAR(c.Evaluate(t), 10 + (t - 1) * 5, 1e-4f) << t;
}

TEST(Curve, SeveralSegmentsPickTheRightOne) {
    db::Curve c({{0, 0, 1, 1}, {1, 1, 1, 1}, {2, 1, 0, 0}, {4, 5, 0, 0}});
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(1.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(3.0f), 3.0f, 1e-5f);
}

TEST(Curve, KeysAreSortedByTime) {
    db::Curve c({{2, 20, 0, 0}, {0, 0, 0, 0}, {1, 10, 0, 0}});
    EXPECT_EQ(c.FirstKeyTime(), 0);
    EXPECT_EQ(c.LastKeyTime(), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 10);
}

TEST(Curve, InfiniteTangentMakesAStep) {
    db::Curve c({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
    EXPECT_EQ(c.Evaluate(0.99f), 1);
    EXPECT_EQ(c.Evaluate(1.0f), 5);
}

TEST(Curve, EmptyAndSingleKeyCurves) {
    EXPECT_EQ(db::Curve().Evaluate(3), 0);
    EXPECT_EQ(db::Curve().LastKeyTime(), 0);
    db::Curve one({{2, 7, 0, 0}}, db::WrapMode::Loop, db::WrapMode::PingPong);
    for (float t : {-5.0f, 2.0f, 9.0f}) EXPECT_EQ(one.Evaluate(t), 7);
    EXPECT_EQ(db::Curve::Constant(4).Evaluate(100), 4);
}

struct WrapCase {
    db::WrapMode pre, post;
    float t;
    float same; // a time inside the keys that must give the same value
};

class Wraps : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wraps, MapOutsideTimesBackInside) {
    const WrapCase& w = GetParam();
    // Keys from 1 to 3; an uneven shape so that a wrong mapping shows.
    db::Curve c({{1, 0, 0, 0}, {2, 4, 1, 1}, {3, 1, 0, 0}}, w.pre, w.post);
    EXPECT_NEAR(c.Evaluate(w.t), c.Evaluate(w.same), 1e-4f) << "t=" << w.t;
}

using W = db::WrapMode;
INSTANTIATE_TEST_SUITE_P(
    Modes, Wraps,
    ::testing::Values(WrapCase{W::Clamp, W::Clamp, -10, 1}, WrapCase{W::Clamp, W::Clamp, 10, 3},
                      WrapCase{W::Clamp, W::Loop, 3.5f, 1.5f}, WrapCase{W::Clamp, W::Loop, 7.25f, 1.25f},
                      WrapCase{W::Loop, W::Clamp, 0.5f, 2.5f}, WrapCase{W::Loop, W::Clamp, -2.75f, 1.25f},
                      WrapCase{W::Clamp, W::PingPong, 3.5f, 2.5f}, WrapCase{W::Clamp, W::PingPong, 5.5f, 1.5f},
                      WrapCase{W::Clamp, W::PingPong, 6.25f, 2.25f},
                      WrapCase{W::PingPong, W::Clamp, 0.25f, 1.75f},
                      WrapCase{W::PingPong, W::Clamp, -1.5f, 2.5f},
                      // Pre-wrap applies before the first key only, post-wrap after the last.
                      WrapCase{W::Loop, W::Clamp, 4.0f, 3}, WrapCase{W::Clamp, W::Loop, 0.0f, 1}));

TEST(Curve, LoopIsPeriodic) {
    db::Curve c({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {2, -1, 0, 0}}, W::Loop, W::Loop);
    // Away from the seam, where the last and first keys' values meet.
    for (float t = 0.05f; t < 1.95f; t += 0.1f) {
        EXPECT_NEAR(c.Evaluate(t + 2), c.Evaluate(t), 1e-4f);
        EXPECT_NEAR(c.Evaluate(t - 4), c.Evaluate(t), 1e-4f);
    }
}

} // namespace
