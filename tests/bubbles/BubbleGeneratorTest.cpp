// The bubble pools, the stream and its per-wave setting, the closest-bubble search.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "bubbles/BubbleWorld.h"
#include "platform/core/Log.h"

namespace deepbreath {
namespace {

using testing::BubbleWorld;
using Setting = BubbleGenerator::FrequencySetting;

// The tests drive the generator through BubbleWorld and look at its public lists, timer and
// lastXpos. A bubble moves from an active list through a short burst into the inactive list and
// out again on the next spawn, so object counts and pointer equality show reuse. The stream tests
// set a frequency, then step frame by frame and take a change of lastXpos as a release. Step
// counts stand for time at 60 frames a second. Contains is the lookup used for the pool lists.
bool Contains(const std::vector<Bubble*>& v, const Bubble* b) { return std::find(v.begin(), v.end(), b) != v.end(); }

TEST(BubblePool, AReturnedBubbleBurstsForHalfASecondAndIsReusedNotRemade) {
    BubbleWorld w;
    Bubble* b = w.generator->SpawnBubble({2.0f, -12.0f, 0.0f}, false, false, 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->ComboValue(), 3);
    EXPECT_TRUE(Contains(w.generator->activeBubbles, b));
    // Counted while the bubble exists, so an equal count after the second spawn means that no new
    // object was made.
    size_t objects = w.scene.ObjectCount();

    EXPECT_TRUE(w.generator->ReturnBubble(*b));
    EXPECT_TRUE(b->IsDying());
    // The area goes off as soon as the burst starts, so a bursting bubble cannot be touched again.
    EXPECT_FALSE(b->Area()->Enabled());
    w.Step(20);
    EXPECT_TRUE(b->GetGameObject().ActiveSelf()); // still bursting
    // 20 and 12 frames make 32, just past the 30 frames of the half-second burst.
    w.Step(12);
    EXPECT_FALSE(b->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Contains(w.generator->nonActiveBubbles, b));
    EXPECT_FALSE(Contains(w.generator->activeBubbles, b));
    // Switched on again on the way into the pool. Without this the next release could not be
    // taken.
    EXPECT_TRUE(b->Area()->Enabled());

    Bubble* again = w.generator->SpawnBubble({1.0f, -12.0f, 0.0f}, false, false, 0);
    EXPECT_EQ(again, b);
    EXPECT_FALSE(again->IsDying());
    EXPECT_EQ(w.scene.ObjectCount(), objects);
}

TEST(BubblePool, ASecondReturnOfABurstingBubbleIsIgnoredAndNeverDeactivatesItsNextRelease) {
    BubbleWorld w;
    Bubble* b = w.generator->SpawnBubble({2.0f, -12.0f, 0.0f}, false, false, 0);
    ASSERT_TRUE(w.generator->ReturnBubble(*b));
    // A third of the way through the burst, so the first return is still running when the next
    // ones arrive.
    w.Step(10);
    EXPECT_FALSE(w.generator->ReturnBubble(*b));
    EXPECT_FALSE(w.generator->ReturnBubble(*b, {0.0f, 0.0f, 0.0f}));
    // 35 frames after the first return the burst is over and the bubble is back in its pool.
    w.Step(25);
    ASSERT_EQ(w.generator->SpawnBubble({2.0f, -12.0f, 0.0f}, false, false, 0), b);
    // A burst restarted by the second return at frame 10 would end near frame 40, when the bubble
    // is already in use again. Running on to frame 75 would catch it.
    w.Step(40); // long past where a stale second motion would have ended
    EXPECT_TRUE(b->GetGameObject().ActiveSelf());
    EXPECT_FALSE(b->IsDying());
    // An active bubble must not be listed in the pool as well, or it could be handed out twice.
    EXPECT_EQ(std::count(w.generator->nonActiveBubbles.begin(), w.generator->nonActiveBubbles.end(), b), 0);
}

TEST(BubblePool, EachKindComesFromItsOwnPool) {
    BubbleWorld w;
    Bubble* normal = w.generator->SpawnBubble({2.0f, -12.0f, 0.0f}, false, false, 0);
    // The two flags are big and poison, in that order, and each of the four combinations has its
    // own list.
    Bubble* big = w.generator->SpawnBubble({2.0f, -12.0f, 0.0f}, true, false, 0);
    Bubble* poison = w.generator->SpawnBubble({2.0f, -12.0f, 0.0f}, false, true, 0);
    Bubble* bigPoison = w.generator->SpawnBubble({2.0f, -12.0f, 0.0f}, true, true, 0);
    EXPECT_TRUE(Contains(w.generator->activeBubbles, normal) && !normal->isBig && !normal->IsPoison());
    EXPECT_TRUE(Contains(w.generator->activeBigBubbles, big) && big->isBig && !big->IsPoison());
    EXPECT_TRUE(Contains(w.generator->activePoisonBubbles, poison) && poison->IsPoison());
    EXPECT_TRUE(Contains(w.generator->activeBigPoisonBubbles, bigPoison) && bigPoison->isBig);
}

TEST(BubblePool, RestartBurstsEveryBubbleInTheWater) {
    BubbleWorld w;
    Bubble* bubbles[] = {w.generator->SpawnBubble({2.0f, -12.0f, 0.0f}, false, false, 0),
                         w.generator->SpawnBubble({-2.0f, -12.0f, 0.0f}, true, false, 0),
                         w.generator->SpawnBubble({2.0f, -13.0f, 0.0f}, false, true, 0),
                         w.generator->SpawnBubble({-2.0f, -13.0f, 0.0f}, true, true, 0)};
    w.generator->Restart();
    // The bursts start at once, but the lists are emptied only when they end, hence the 35 frames
    // before the next checks.
    for (Bubble* b : bubbles) EXPECT_TRUE(b->IsDying());
    w.Step(35);
    EXPECT_TRUE(w.generator->activeBubbles.empty());
    EXPECT_TRUE(w.generator->activeBigBubbles.empty());
    EXPECT_TRUE(w.generator->activePoisonBubbles.empty());
    EXPECT_TRUE(w.generator->activeBigPoisonBubbles.empty());
}

TEST(BubblePool, WithoutATemplateTheBubbleIsLostWithAWarning) {
    BubbleWorld w;
    // The pool is still empty, so the spawn needs the template and has nothing to fall back on.
    w.generator->bigPoisonBubbleTemplate = db::AssetRef<db::Template>();
    db::LogCapture log;
    EXPECT_EQ(w.generator->SpawnBubble({0.0f, -12.0f, 0.0f}, true, true, 0), nullptr);
    EXPECT_TRUE(log.Contains(db::LogLevel::Warning, "Bubble Lost!"));
}

TEST(BubbleBursts, BurstEffectsArePooled) {
    BubbleWorld w;
    w.generator->SpawnParticle({1.0f, -12.0f, 0.0f}, false, nullptr, false);
    // Taken after the first effect was made. The second must wake that same object, so the count
    // may not grow.
    size_t objects = w.scene.ObjectCount();
    w.Step(35);
    ASSERT_EQ(w.generator->nonActiveSmallParticles.size(), 1u);
    db::ParticleSystem* p = w.generator->nonActiveSmallParticles.front();
    EXPECT_FALSE(p->GetGameObject().ActiveSelf());
    w.generator->SpawnParticle({1.0f, -12.0f, 0.0f}, false, nullptr, true);
    EXPECT_TRUE(p->GetGameObject().ActiveSelf());
    EXPECT_EQ(w.scene.ObjectCount(), objects);
}

TEST(BubbleStream, NothingComesBeforeTheFirstSetting) {
    BubbleWorld w;
    w.Step(600);
    EXPECT_TRUE(w.generator->activeBubbles.empty());
}

TEST(BubbleStream, EachSettingRestartsTheCountdownWithAFullInterval) {
    BubbleWorld w;
    // The interval has a random part, so it is drawn 20 times. With 3.0 and 0.5 each draw must lie
    // between 2.5 and 3.5.
    for (int i = 0; i < 20; ++i) {
        w.generator->UpdateFrequency(Setting(1.5f, 3.0f, 0.5f));
        EXPECT_GE(w.generator->timer, 2.5f);
        EXPECT_LE(w.generator->timer, 3.5f);
    }
    EXPECT_EQ(w.generator->closeRange, 1.5f);
    EXPECT_EQ(w.generator->frequency, 3.0f);
    EXPECT_EQ(w.generator->frequencyRand, 0.5f);
}

TEST(BubbleStream, ReleasesAreNeverCloserThanTwoInARowAndStayInTheBand) {
    BubbleWorld w;
    w.zunn->playable = false;
    // Frequent releases with a random part larger than the interval: zero or negative
    // intervals retry in the next frame.
    w.camera->orthographicSize = 8.0f; // a band wide enough for the 2-unit rule to leave room
    // 0.2 plus or minus 0.3 gives intervals from -0.1 to 0.5 seconds.
    w.generator->UpdateFrequency(Setting(1.0f, 0.2f, 0.3f));
    // Half the view height times 0.5625 is half its width, here 4.5, and the border margin is
    // taken off that.
    const float c = 8.0f * 0.5625f - w.generator->borderMargin;
    float last = w.generator->lastXpos;
    int releases = 0;
    for (int frame = 0; frame < 1200; ++frame) {
        w.Step();
        float x = w.generator->lastXpos;
        // Two releases in a row must lie at least 2 apart, so an unchanged position means that
        // nothing was released in this frame.
        if (x == last) continue;
        ++releases;
        EXPECT_GE(std::abs(x - last), 2.0f);
        EXPECT_LE(std::abs(x), c + 1e-4f);
        last = x;
    }
    // The checks in the loop run only on a release, so without this count a silent stream would
    // pass.
    EXPECT_GT(releases, 20);
    EXPECT_FALSE(w.generator->activeBubbles.empty());
}

TEST(BubbleStream, AReleaseIsAnnouncedAtTheBottomEdgeAndComesOneSecondLater) {
    BubbleWorld w;
    w.zunn->playable = false;
    w.scene.BeginBuild();
    db::GameObject& warning = w.scene.CreateObject("Warning");
    auto& particles = warning.AddComponent<db::ParticleSystem>();
    w.scene.EndBuild(warning);
    w.generator->warningParticles = &particles;
    w.camera->orthographicSize = 8.0f;
    // A frequency of zero makes the first release due at once.
    w.generator->UpdateFrequency(Setting(2.0f, 0.0f, 0.0f));
    float start = w.generator->lastXpos;
    for (int i = 0; i < 60 && w.generator->lastXpos == start; ++i) w.Step();
    ASSERT_NE(w.generator->lastXpos, start);
    float x = w.generator->lastXpos;
    // Stops further random releases. The one already announced still has to arrive, and it alone
    // may be in the list later.
    w.generator->SetSpawningRandomBubbles(false);
    EXPECT_TRUE(particles.emission.enabled);
    EXPECT_NEAR(warning.GetTransform().Position().x, x, 1e-5f);
    // The camera centre is at -10 and half the view height is 8.
    EXPECT_NEAR(warning.GetTransform().Position().y, -18.0f, 1e-5f); // the bottom edge
    // 57 and 3 frames add up to the one second between the warning and the bubble.
    w.Step(57);
    EXPECT_TRUE(w.generator->activeBubbles.empty());
    w.Step(3);
    ASSERT_EQ(w.generator->activeBubbles.size(), 1u);
    EXPECT_FALSE(particles.emission.enabled);
    glm::vec3 p = w.generator->activeBubbles.front()->GetTransform().Position();
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, -13.0f, 0.1f); // cy - (h + spawnOffsetY): 5 above the bottom edge
}

TEST(BubbleStream, NearReleasesStayInsideTheBand) {
    BubbleWorld w;
    w.zunn->playable = false;
    w.PlaceZunn({2.8f, -10.0f}); // at the right edge
    w.generator->UpdateFrequency(Setting(1.0f, 0.0f, 0.0f));
    // Half the width is 2.8125, and less a margin of 1 the band ends at 1.8125. The swimmer at 2.8
    // is outside it, so positions up to 1 away from it lie mostly beyond the band and must be held
    // back.
    const float c = 5.0f * 0.5625f - 1.0f;
    for (int frame = 0; frame < 600; ++frame) {
        w.Step();
        EXPECT_LE(std::abs(w.generator->lastXpos), c + 1e-4f);
    }
}

TEST(ClosestBubble, OnlyFreeNormalBubblesInTheBandCount) {
    BubbleWorld w;
    // Camera centre y -10, h 5: the band is -14.5 < y < -6.5.
    Bubble* far = w.generator->SpawnBubble({2.0f, -13.0f, 0.0f}, false, false, 0);
    EXPECT_EQ(w.generator->GetClosestBubble({0.0f, -12.0f, 0.0f}, false), far);
    // Half a unit from the asker. The big and poison bubbles below are closer still, at about 0.1,
    // so it is their kind that rules them out.
    Bubble* near = w.generator->SpawnBubble({0.5f, -12.0f, 0.0f}, false, false, 0);
    w.generator->SpawnBubble({0.1f, -12.0f, 0.0f}, true, false, 0);  // big: never
    w.generator->SpawnBubble({0.1f, -12.1f, 0.0f}, false, true, 0);  // poison: never
    w.generator->SpawnBubble({0.0f, -14.8f, 0.0f}, false, false, 0); // below the band
    EXPECT_EQ(w.generator->GetClosestBubble({0.0f, -12.0f, 0.0f}, false), near);
    // A bursting bubble no longer counts, although it has not left the active list yet, so the
    // search falls back to the farther one.
    w.generator->ReturnBubble(*near);
    EXPECT_EQ(w.generator->GetClosestBubble({0.0f, -12.0f, 0.0f}, true), far);

    // Above the camera's centre and above the asker: skipped; below the asker: fine.
    BubbleWorld u;
    // Spawned in a second world, where none of the earlier bubbles can be the answer.
    Bubble* high = u.generator->SpawnBubble({0.0f, -8.0f, 0.0f}, false, false, 0);
    EXPECT_EQ(u.generator->GetClosestBubble({0.0f, -9.0f, 0.0f}, false), nullptr);
    EXPECT_EQ(u.generator->GetClosestBubble({0.0f, -7.0f, 0.0f}, false), high);
}

TEST(BubbleColor, BlendsFromDyingToHealthyAndClamps) {
    BubbleWorld w;
    EXPECT_EQ(BubbleGenerator::bubbleColor(1.0f), db::Color::White());
    // Anything below zero gives the full dying colour, red. Halfway to white the green part is
    // 0.5.
    EXPECT_EQ(BubbleGenerator::bubbleColor(-3.0f), (db::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(BubbleGenerator::bubbleColor(0.5f).g, 0.5f);
}

} // namespace
} // namespace deepbreath
