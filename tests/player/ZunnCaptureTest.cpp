// Capture from the swimmer's side, with real jellyfish: the drag of a drowning swimmer and
// its death, the hold and the poison conversion, and escapes by catching bubbles.
#include <gtest/gtest.h>

#include "creatures/CreatureWorld.h"

namespace deepbreath {
namespace {

using testing::CreatureWorld;

// The creature test level with the swimmer in play at (0, -10), the view centred on it.
struct CaptureWorld : CreatureWorld {
    // The normal oxygen drain is switched off, so exact checks such as 40 and 50 below see only
    // what a test does on purpose. The view reaches from y = -5 down to y = -15, and the tests
    // place the swimmer on either side of that lower edge.
    CaptureWorld() {
        CameraAt(-10.0f);
        zunn->SetEnabled(true);
        zunn->playable = true;
        zunn->oxygenLoss = 0.0f;
        zunn->convertTime = 3.0f;
        zunn->GetTransform().SetPosition({0.0f, -10.0f, 0.0f});
    }
    Jelly& MakeJelly(bool head, bool poison, const glm::vec3& at) {
        Jelly* j = progression->CreateJelly(head, poison, nullptr);
        j->GetTransform().SetPosition(at);
        return *j;
    }
    // The bubble appears about 3.6 units from the swimmer, and the tests hand it to TakeBubble
    // themselves instead of waiting for a touch. A negative amount makes it poisonous: -10 takes
    // 50 oxygen down to 40.
    Bubble& Air(float air = 10.0f) {
        Bubble* b = SpawnBubble({2.0f, -13.0f, 0.0f});
        b->airValue = air;
        return *b;
    }
};

TEST(ZunnCapture, ADrowningSwimmerIsDraggedAndDiesExactlyOnceBelowTheView) {
    for (bool moose : {true, false}) {
        CaptureWorld w;
        w.zunn->oxygen = 0.0f;
        Jelly& j = w.MakeJelly(moose, false, {0.0f, -10.0f, 0.0f});
        // The drag has to start from stepping the world alone, with no direct HandleOverlap call
        // as in the hold tests. It needs an empty oxygen store and a jellyfish without poison.
        w.Step(2);
        ASSERT_TRUE(w.zunn->Dragged()) << moose;
        EXPECT_EQ(w.zunn->dragger, &j);
        EXPECT_TRUE(j.IsDragging());
        EXPECT_EQ(w.zunn->sprite->Enabled(), !moose); // a moose swallows the swimmer
        // Counted after the drag has begun and before the death, so the differences below show
        // only what the death itself adds.
        size_t jellies = w.progression->activeJellies.size();
        size_t heads = w.progression->activeHeads.size();

        w.zunn->GetTransform().SetPosition({0.0f, -17.5f, 0.0f}); // 2.5 below the bottom edge
        // Five frames instead of one: a death that repeated in each frame below the view would add
        // more than one jellyfish or head. Outside the boss wave the dying phase is also over by
        // then.
        w.Step(5);
        EXPECT_TRUE(w.zunn->isDead) << moose;
        EXPECT_FALSE(w.zunn->dying);
        EXPECT_FALSE(w.zunn->Dragged());
        EXPECT_FALSE(w.zunn->sprite->Enabled());
        if (moose) {
            // The moose keeps its head; one new moose comes instead.
            EXPECT_EQ(w.progression->activeJellies.size(), jellies + 1);
        } else {
            // The swimmer became the head of its dragger.
            EXPECT_TRUE(j.HasHead());
            // The dragger was created headless, so the one extra active head is its own, taken
            // from the swimmer.
            EXPECT_EQ(w.progression->activeHeads.size(), heads + 1);
            EXPECT_TRUE(j.Fast());
        }
    }
}

TEST(ZunnCapture, AHeadlessPoisonJellyCannotDragAndABreathingSwimmerIsNotDragged) {
    struct Case {
        bool poison;
        float oxygen;
    };
    // Each case breaks one condition for a drag and keeps the other: poison with an empty oxygen
    // store, then no poison with 50 oxygen left.
    for (Case c : {Case{true, 0.0f}, Case{false, 50.0f}}) {
        CaptureWorld w;
        w.zunn->oxygen = c.oxygen;
        w.MakeJelly(false, c.poison, {0.0f, -10.0f, 0.0f});
        w.Step(2);
        EXPECT_FALSE(w.zunn->Dragged()) << c.poison;
    }
}

TEST(ZunnCapture, ConversionAlwaysKillsAfterConvertTimeAndTheHoldsOxygenLossDoesNotHurryIt) {
    CaptureWorld w;
    // Huge against the 50 oxygen in store, so if running out could bring the death forward, the
    // swimmer would already be dead at the 2.9 s check.
    w.zunn->grabbedOxygenLoss = 1000.0f;
    w.zunn->oxygen = 50.0f;
    Jelly& p = w.MakeJelly(false, true, {0.0f, -9.5f, 0.0f});
    // Calling the overlap directly starts the hold without a frame passing, which is why the timer
    // can be compared with the full 3 s right after it.
    p.HandleOverlap(CreatureWorld::Area(*w.zunn));
    ASSERT_TRUE(w.zunn->Grabbed());
    EXPECT_FLOAT_EQ(w.zunn->convertTimer, 3.0f);
    // The two waits bracket the 3 s conversion: alive at 2.9 s, dead at 3.1 s. The 0.1 s on each
    // side leaves room for whole frames.
    w.Seconds(2.9f);
    EXPECT_FALSE(w.zunn->isDead);
    EXPECT_TRUE(w.zunn->Grabbed()); // a headless poison jellyfish never drags
    w.Seconds(0.2f);
    EXPECT_TRUE(w.zunn->isDead);
    EXPECT_FALSE(w.zunn->Grabbed());
    EXPECT_TRUE(p.HasHead());
    EXPECT_TRUE(p.Fast());
}

TEST(ZunnCapture, AnAirBubbleOnScreenFreesTheHeldSwimmerOffScreenItOnlyRefillsAndPoisonNeverFrees) {
    // No frame is stepped in this test, so each bubble has to take effect inside the TakeBubble
    // call. The oxygen runs 50, 40, 50 through the first two bubbles.
    CaptureWorld w;
    w.zunn->oxygen = 50.0f;
    w.zunn->grabbedOxygenLoss = 0.0f;
    Jelly& j = w.MakeJelly(false, false, {0.0f, -9.5f, 0.0f});
    j.HandleOverlap(CreatureWorld::Area(*w.zunn));
    ASSERT_TRUE(w.zunn->Grabbed());

    Bubble& poison = w.Air(-10.0f);
    w.zunn->TakeBubble(poison);
    EXPECT_TRUE(w.zunn->Grabbed());
    EXPECT_FLOAT_EQ(w.zunn->oxygen, 40.0f);

    w.zunn->GetTransform().SetPosition({0.0f, -15.5f, 0.0f}); // just off screen
    // Half a unit below the edge the air still counts, 40 + 10 = 50, but the hold stays. The same
    // amount taken back inside the view then frees the swimmer.
    w.zunn->TakeBubble(w.Air());
    EXPECT_TRUE(w.zunn->Grabbed());
    EXPECT_FLOAT_EQ(w.zunn->oxygen, 50.0f);

    w.zunn->GetTransform().SetPosition({0.0f, -10.0f, 0.0f});
    w.zunn->TakeBubble(w.Air());
    EXPECT_FALSE(w.zunn->Grabbed());
    // Swimmer and jellyfish each keep their own side of the hold, so both must be seen to let go.
    EXPECT_FALSE(j.IsGrabbing());
    EXPECT_TRUE(w.zunn->Invulnerable());
}

TEST(ZunnCapture, AnAirBubbleOnScreenFreesTheDraggedSwimmer) {
    CaptureWorld w;
    w.zunn->oxygen = 0.0f;
    Jelly& m = w.MakeJelly(true, false, {0.0f, -10.0f, 0.0f});
    w.Step(2);
    ASSERT_TRUE(w.zunn->Dragged());
    w.zunn->TakeBubble(w.Air());
    EXPECT_FALSE(w.zunn->Dragged());
    EXPECT_FALSE(m.IsDragging());
    EXPECT_TRUE(w.zunn->Invulnerable());
    // The moose hid the sprite when it swallowed the swimmer, so an escape has to show it again.
    EXPECT_TRUE(w.zunn->sprite->Enabled());
    EXPECT_FLOAT_EQ(w.zunn->oxygen, 10.0f);
}

TEST(ZunnCapture, RestartClearsTheCapture) {
    CaptureWorld w;
    // A poisonous holder is used because its hold starts the conversion timer, which Restart must
    // then bring back to exactly zero.
    Jelly& p = w.MakeJelly(false, true, {0.0f, -9.5f, 0.0f});
    p.HandleOverlap(CreatureWorld::Area(*w.zunn));
    ASSERT_TRUE(w.zunn->Grabbed());
    w.zunn->Restart();
    EXPECT_FALSE(w.zunn->Grabbed());
    EXPECT_FALSE(w.zunn->Dragged());
    EXPECT_EQ(w.zunn->convertTimer, 0.0f);
}

TEST(ZunnCapture, DuringTheBossWaveTheDeathByDraggingTakesASecondMore) {
    // The plain world is used, so the swimmer is switched on by hand and the places are taken from
    // the boss root instead of the fixed view at y = -10.
    CreatureWorld w;
    w.ArmBoss();
    w.Activate();
    const float y = w.bossRoot->Position().y;
    w.zunn->SetEnabled(true);
    w.zunn->playable = true;
    w.zunn->oxygenLoss = 0.0f;
    w.zunn->oxygen = 0.0f;
    w.zunn->GetTransform().SetPosition({-1.0f, y + 3.0f, 0.0f});
    Jelly* m = w.progression->CreateJelly(true, false, nullptr);
    m->GetTransform().SetPosition({-1.0f, y + 3.0f, 0.0f});
    w.Step(2);
    ASSERT_TRUE(w.zunn->Dragged());
    w.zunn->GetTransform().SetPosition({-1.0f, y - 7.0f, 0.0f}); // below the view and the floor
    w.Step();
    // One frame below the view only starts the dying phase here. The waits of 0.8 s and 0.3 s then
    // bracket its length of one second.
    EXPECT_TRUE(w.zunn->dying);
    w.Seconds(0.8f);
    EXPECT_FALSE(w.zunn->isDead);
    w.Seconds(0.3f);
    EXPECT_TRUE(w.zunn->isDead);
    EXPECT_FALSE(w.zunn->dying);
}

} // namespace
} // namespace deepbreath
