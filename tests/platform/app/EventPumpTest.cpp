// System events of a windowed run: focus and suspend reach the components (suspend once per
// change), quitting ends the run and the rest goes to the input.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/AppControl.h"
#include "platform/app/EventPump.h"
#include "platform/app/Window.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace {

class Lifecycle : public db::Component {
public:
    std::vector<std::string> heard;
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
};

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}
SDL_Event KeyDown(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    return e;
}

class EventPumpTest : public ::testing::Test {
protected:
    EventPumpTest() {
        db::AppControl::Reset(db::Options{});
        listener = &scene.CreateObject("listener").AddComponent<Lifecycle>();
        scene.Frame(0.0f); // started components hear broadcasts
    }
    db::Scene scene;
    db::Window window; // not opened: it keeps only what is its own
    db::InputSystem input;
    db::EventPump pump{window, scene, input};
    Lifecycle* listener = nullptr;
};

TEST_F(EventPumpTest, FocusAndSuspendReachComponentsOncePerChange) {
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    pump.Handle(Plain(SDL_APP_WILLENTERBACKGROUND)); // already suspended
    EXPECT_TRUE(pump.Suspended());
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    pump.Handle(Plain(SDL_APP_DIDENTERFOREGROUND)); // already back
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_FALSE(db::AppControl::QuitRequested());
}

TEST_F(EventPumpTest, QuitEndsTheRun) {
    pump.Handle(Plain(SDL_QUIT));
    EXPECT_TRUE(db::AppControl::QuitRequested());
    db::AppControl::Reset(db::Options{});
}

TEST_F(EventPumpTest, KeysGoToTheInput) {
    pump.Handle(KeyDown(SDL_SCANCODE_SPACE));
    input.BeginFrame(0);
    EXPECT_TRUE(db::Input::GetButtonDown("Stroke"));
}

} // namespace
