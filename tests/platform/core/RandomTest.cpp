// The seeded random source: repeatable, float ranges that include both bounds, integer
// ranges that exclude the upper one, points inside the unit circle.
#include <set>

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "platform/core/Random.h"

namespace {

// Advances a copy of `r` until its next Value() would be `target` (0 or 1); returns how many
// draws that takes, or -1. Value() takes 24 bits, so each extreme turns up once in ~16.7M.
long DrawsUntilExtreme(db::Random r, uint32_t top24) {
    for (long i = 0; i < 200'000'000; ++i)
        if ((r.NextUInt() >> 8) == top24) return i;
    return -1;
}

TEST(Random, SameSeedSameSequence) {
    db::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    a.Seed(7);
    b.Seed(7);
    EXPECT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));
}

TEST(Random, FloatRangeStaysInsideItsBounds) {
    db::Random r(3);
    const std::pair<float, float> ranges[] = {{0.1f, 0.7f}, {-3.3f, 1e-7f}, {5.0f, 5.0f},
                                              {1e6f, 1e6f + 1}, {2.0f, -2.0f}};
    for (auto [a, b] : ranges) {
        float lo = std::min(a, b), hi = std::max(a, b);
        for (int i = 0; i < 20000; ++i) {
            float v = r.Range(a, b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
}

TEST(Random, FloatRangeCanReturnEitherBound) {
    // Ranges where a + (b - a) * 1 rounds away from b.
    const std::pair<float, float> ranges[] = {{0.1f, 0.7f}, {-39.5334854f, 99.8081055f},
                                              {75.6234894f, -54.0845566f}, {-60.3797035f, 55.6778412f}};
    for (uint32_t extreme : {0u, 0xFFFFFFu}) {
        db::Random r(11);
        long skip = DrawsUntilExtreme(r, extreme);
        ASSERT_GE(skip, 0);
        for (long i = 0; i < skip; ++i) r.NextUInt();
        for (auto [a, b] : ranges) {
            db::Random draw = r; // the same extreme draw for every range
            EXPECT_EQ(draw.Range(a, b), extreme == 0 ? a : b) << a << ".." << b;
        }
    }
}

TEST(Random, ValueCoversZeroToOne) {
    db::Random r(5);
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(Random, IntRangeExcludesTheUpperBoundAndReachesEveryOtherValue) {
    db::Random r(9);
    const std::pair<int, int> ranges[] = {{0, 2}, {-3, 4}, {10, 11}, {-1000000, -999990}};
    for (auto [a, b] : ranges) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = r.Range(a, b);
            ASSERT_GE(v, a);
            ASSERT_LT(v, b);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), b - a) << a << ".." << b;
    }
}

TEST(Random, EmptyIntRangeGivesItsLowerBound) {
    db::Random r(9);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 1), 5);
}

TEST(Random, IntRangeOverTheWholeIntDomainStaysInside) {
    db::Random r(1);
    for (int i = 0; i < 1000; ++i) EXPECT_LT(r.Range(INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(Random, InsideUnitCircleStaysInsideAndFillsIt) {
    db::Random r(8);
    int quadrants[4] = {};
    int outer = 0;
    for (int i = 0; i < 4000; ++i) {
        glm::vec2 p = r.InsideUnitCircle();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        quadrants[(p.x >= 0) + 2 * (p.y >= 0)]++;
        outer += glm::length(p) > 0.7071f;
    }
    for (int q : quadrants) EXPECT_GT(q, 800);
    // Uniform over the area: half of the points lie beyond radius 1/sqrt(2).
    EXPECT_NEAR(outer / 4000.0, 0.5, 0.05);
}

TEST(Random, SharedSourceIsOneObject) {
    EXPECT_EQ(&db::Random::Shared(), &db::Random::Shared());
    db::Random::Shared().Seed(123);
    db::Random fresh(123);
    EXPECT_EQ(db::Random::Shared().NextUInt(), fresh.NextUInt());
}

} // namespace
