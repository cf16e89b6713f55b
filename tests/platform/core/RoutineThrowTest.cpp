// A routine that meets bad data and throws must not take the program down: the exception
// reaches whoever runs the frame, and the routine is gone.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Scene.h"

namespace db {
namespace {

struct Thrower : Component {
    Routine ThrowAfterAFrame() {
        co_await NextFrame();
        throw std::runtime_error("bad data");
    }
    Routine ThrowAtOnce() {
        throw std::runtime_error("bad data at once");
        co_return;
    }
};

TEST(RoutineThrowTest, ExceptionsReachTheFrameAndEndTheRoutine) {
    Scene scene;
    Thrower& t = scene.CreateObject("T").AddComponent<Thrower>();
    EXPECT_THROW(t.StartRoutine(t.ThrowAtOnce()), std::runtime_error);
    RoutineHandle later = t.StartRoutine(t.ThrowAfterAFrame());
    EXPECT_TRUE(t.IsRunning(later));
    EXPECT_THROW(scene.Frame(0.02f), std::runtime_error);
    EXPECT_FALSE(t.IsRunning(later));
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
    scene.Frame(0.02f); // the scene runs on
}

} // namespace
} // namespace db
