// The circle test must give Box2D's own answer to the bit, above all where the circles just
// touch: pairs placed at the sum of their radii plus a tiny or small gap either way, with
// offsets, turns and far-off positions, and the degenerate pairs.
#include <cmath>
#include <random>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <gtest/gtest.h>

#include "platform/physics/CircleOverlap.h"

namespace dbtest {
namespace {

bool Box2DSays(const b2CircleShape& a, const b2Transform& xfA, const b2CircleShape& b,
               const b2Transform& xfB) {
    return b2TestOverlap(&a, 0, &b, 0, xfA, xfB);
}

TEST(CirclesOverlap, AgreesWithBox2DWhereCirclesJustTouch) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const float gaps[] = {1e-6f, 1e-5f, 1e-2f};
    int disagreements = 0, touching = 0, apart = 0;
    for (int i = 0; i < 60000; ++i) {
        b2CircleShape a, b;
        a.m_radius = 0.05f + std::fabs(unit(random));
        b.m_radius = 0.05f + std::fabs(unit(random));
        a.m_p.Set(0.5f * unit(random), 0.5f * unit(random));
        b.m_p.Set(0.5f * unit(random), 0.5f * unit(random));
        b2Transform xfA, xfB;
        xfA.Set(b2Vec2(50.0f * unit(random), 300.0f * unit(random)), 3.2f * unit(random));
        const b2Vec2 centreA = b2Mul(xfA, a.m_p);
        const float direction = 3.2f * unit(random);
        const float reach = a.m_radius + b.m_radius + gaps[i % 3] * unit(random);
        xfB.q.Set(3.2f * unit(random));
        xfB.p = centreA + reach * b2Vec2(std::cos(direction), std::sin(direction)) - b2Mul(xfB.q, b.m_p);
        const bool expected = Box2DSays(a, xfA, b, xfB);
        disagreements += db::CirclesOverlap(a, xfA, b, xfB) != expected;
        (expected ? touching : apart)++;
    }
    EXPECT_EQ(disagreements, 0);
    // Both answers came up often enough for the agreement to mean something.
    EXPECT_GT(touching, 20000);
    EXPECT_GT(apart, 20000);
}

TEST(CirclesOverlap, AgreesWithBox2DOnDegeneratePairs) {
    struct Case {
        const char* what;
        float radiusA, radiusB;
        b2Vec2 centreB;
    };
    const Case cases[] = {
        {"the same centre", 0.5f, 0.5f, {0.0f, 0.0f}},
        {"no radii, the same centre", 0.0f, 0.0f, {0.0f, 0.0f}},
        {"no radii, apart", 0.0f, 0.0f, {1e-3f, 0.0f}},
        {"one inside the other", 2.0f, 0.1f, {0.5f, 0.5f}},
        {"exactly the sum apart", 0.25f, 0.5f, {0.75f, 0.0f}},
        {"far apart", 0.5f, 0.5f, {1e6f, -1e6f}},
    };
    for (const Case& c : cases) {
        b2CircleShape a, b;
        a.m_radius = c.radiusA;
        b.m_radius = c.radiusB;
        b2Transform xfA, xfB;
        xfA.SetIdentity();
        xfB.Set(c.centreB, 0.0f);
        EXPECT_EQ(db::CirclesOverlap(a, xfA, b, xfB), Box2DSays(a, xfA, b, xfB)) << c.what;
    }
}

} // namespace
} // namespace dbtest
