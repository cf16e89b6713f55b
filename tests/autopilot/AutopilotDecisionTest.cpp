// What the player program decides from what is on screen, one situation at a time, in a
// small level with the swimmer in the middle of a portrait view (5.6 wide, 10 high).
#include <gtest/gtest.h>

#include "autopilot/Autopilot.h"
#include "creatures/CreatureWorld.h"

namespace deepbreath {
namespace {

struct Decisions : ::testing::Test {
    testing::CreatureWorld world;
    Autopilot* pilot = nullptr;

    void SetUp() override {
        world.CameraAt(-3.0f);
        pilot = &world.scene.CreateObject("Autopilot").AddComponent<Autopilot>();
        world.zunn->GetTransform().SetPosition({0.0f, -3.0f, 0.0f});
    }
    Jelly& JellyAt(glm::vec2 at, bool head = false) {
        Jelly* j = world.progression->CreateJelly(head, false, nullptr);
        j->GetTransform().SetPosition({at, 0.0f});
        return *j;
    }
    Frog& FrogAt(glm::vec2 at) {
        Frog* f = world.progression->CreateFrog(false, nullptr);
        f->GetTransform().SetPosition({at, 0.0f});
        return *f;
    }
};

TEST_F(Decisions, LowOnAirItSwimsForTheBubbleRatherThanTheFrog) {
    world.zunn->oxygen = 20.0f;
    world.SpawnBubble({2.0f, -3.0f, 0.0f});
    FrogAt({-2.0f, -3.0f});
    Autopilot::Decision d = pilot->Decide();
    EXPECT_GT(d.steer.x, 0.5f);
}

TEST_F(Decisions, WithAirItFetchesAFrogThatIsNotFollowing) {
    world.SpawnBubble({2.0f, -3.0f, 0.0f});
    FrogAt({-2.0f, -1.0f});
    Autopilot::Decision d = pilot->Decide();
    EXPECT_LT(d.steer.x, -0.5f);
    EXPECT_GT(d.steer.y, 0.5f);
}

TEST_F(Decisions, AJellyfishCloseByIsFledWithAStrokeWhateverTheGoal) {
    FrogAt({1.5f, -3.0f}); // the frog lies behind the jellyfish
    JellyAt({0.8f, -3.0f});
    Autopilot::Decision d = pilot->Decide();
    EXPECT_LT(d.steer.x, 0.0f);
    EXPECT_TRUE(d.stroke);
}

TEST_F(Decisions, NothingInViewKeepsItStillInTheMiddle) {
    Autopilot::Decision d = pilot->Decide();
    EXPECT_EQ(d.steer, glm::vec2(0.0f));
    EXPECT_FALSE(d.stroke);
}

} // namespace
} // namespace deepbreath
