// The stream keeps its releases away from jellyfish that are dragging their prey down.
#include <cmath>

#include <gtest/gtest.h>

#include "creatures/CreatureWorld.h"

namespace deepbreath {
namespace {

using testing::CreatureWorld;

// A jelly and its prey are placed at the same spot and the jelly starts to drag, then the stream
// runs with a short interval for 900 frames. Each change of lastXpos is one release, and its
// distance to the jelly is checked in that same frame.
TEST(BubbleStream, NoReleaseCloserThanTheMarginToADraggingJelly) {
    CreatureWorld w;
    w.CameraAt(-10.0f);
    w.camera->orthographicSize = 8.0f;
    db::GameObject& prey = w.scene.CreateObject("Prey");
    prey.GetTransform().SetPosition({0.5f, -12.0f, 0.0f});
    Jelly* j = w.progression->CreateJelly(false, false, nullptr);
    j->GetTransform().SetPosition({0.5f, -12.0f, 0.0f});
    j->Drag(prey.GetTransform());
    ASSERT_TRUE(j->IsDragging());
    w.generator->avoidDraggerMargin = 1.5f;
    w.generator->UpdateFrequency(BubbleGenerator::FrequencySetting(2.0f, 0.1f, 0.0f));
    float last = w.generator->lastXpos;
    int releases = 0;
    for (int frame = 0; frame < 900; ++frame) {
        w.Step();
        float x = w.generator->lastXpos;
        if (x == last) continue;
        ++releases;
        // The rule holds only during a drag, so the test stops if the jelly lets go early.
        ASSERT_TRUE(j->IsDragging()) << frame;
        // Measured against the jelly's present position, since it moves while it drags.
        EXPECT_GE(std::abs(x - j->GetTransform().Position().x), 1.5f);
        last = x;
    }
    // Shows that the stream found room beside the jelly and did not just fall silent.
    EXPECT_GT(releases, 20);
}

} // namespace
} // namespace deepbreath
