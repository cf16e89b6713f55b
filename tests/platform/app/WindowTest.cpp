// The game's window opens (offscreen, or under Xvfb through the window_under_xvfb test),
// takes the shape of the orientation, toggles fullscreen with F11 and Alt+Enter, reports
// its render size through Screen and closes cleanly.
#include <gtest/gtest.h>

#include "platform/app/Screen.h"
#include "platform/app/Window.h"

namespace {

SDL_Event KeyDown(SDL_Scancode code, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return e;
}

class WindowTest : public ::testing::Test {
protected:
    // One video system for all the tests: under Xvfb, starting SDL's X11 video again right
    // after stopping it sometimes finds no display, which the game (starting it once) never meets.
    static void SetUpTestSuite() { SDL_InitSubSystem(SDL_INIT_VIDEO); }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    void SetUp() override {
        db::Screen::Reset(360, 640);
        std::string error;
        ASSERT_TRUE(window.Open("Deep Breath test", {360, 640}, true, error)) << error;
    }
    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) window.HandleEvent(e);
    }
    db::Window window;
};

TEST_F(WindowTest, OpensPortraitWithTheRenderSizeAndAContext) {
    EXPECT_NE(window.GLContext(), nullptr);
    glm::ivec2 points = window.PointSize();
    EXPECT_GT(points.y, points.x) << "portrait is taller than wide";
    EXPECT_EQ(db::Screen::Width(), 360);
    EXPECT_EQ(db::Screen::Height(), 640);
    EXPECT_EQ(db::Screen::GetOrientation(), db::ScreenOrientation::Portrait);
    window.Present();
    Pump();
    EXPECT_FALSE(db::Screen::FullScreen());
}

TEST_F(WindowTest, ShapeFollowsTheOrientation) {
    db::Screen::SetOrientation(db::ScreenOrientation::LandscapeLeft);
    Pump();
    glm::ivec2 points = window.PointSize();
    EXPECT_GT(points.x, points.y);
    EXPECT_GT(db::Screen::Width(), db::Screen::Height());
    EXPECT_EQ(db::Screen::GetOrientation(), db::ScreenOrientation::LandscapeLeft);
    db::Screen::SetOrientation(db::ScreenOrientation::Portrait);
    Pump();
    points = window.PointSize();
    EXPECT_GT(points.y, points.x);
    EXPECT_EQ(db::Screen::Width(), 360);
    EXPECT_EQ(db::Screen::Height(), 640);
}

TEST_F(WindowTest, SetResolutionSetsTheRenderSize) {
    db::Screen::SetResolution(180, 320, false);
    Pump();
    EXPECT_NEAR(db::Screen::Width(), 180, 1);
    EXPECT_NEAR(db::Screen::Height(), 320, 1);
}

TEST_F(WindowTest, ResizingTheWindowScalesTheRenderSize) {
    glm::ivec2 points = window.PointSize();
    SDL_SetWindowSize(window.Handle(), points.x * 2, points.y); // as a player dragging its edge
    Pump();
    EXPECT_NEAR(db::Screen::Width(), 720, 2);
    EXPECT_EQ(db::Screen::Height(), 640);
}

TEST_F(WindowTest, F11AndAltEnterToggleFullscreen) {
    EXPECT_TRUE(window.HandleEvent(KeyDown(SDL_SCANCODE_F11)));
    Pump();
    EXPECT_TRUE(db::Screen::FullScreen());
    EXPECT_EQ(db::Screen::Width(), 360) << "fullscreen shows the render size letterboxed";
    EXPECT_EQ(db::Screen::Height(), 640);
    EXPECT_TRUE(SDL_GetWindowFlags(window.Handle()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_TRUE(window.HandleEvent(KeyDown(SDL_SCANCODE_RETURN, KMOD_LALT)));
    Pump();
    EXPECT_FALSE(db::Screen::FullScreen());
    EXPECT_NEAR(db::Screen::Width(), 360, 1) << "back in the window, back to its size";
    EXPECT_NEAR(db::Screen::Height(), 640, 1);
    EXPECT_FALSE(window.HandleEvent(KeyDown(SDL_SCANCODE_RETURN))) << "Enter alone is the game's";
}

TEST_F(WindowTest, ClosesCleanlyAndOpensAgain) {
    Uint32 id = SDL_GetWindowID(window.Handle());
    window.Close();
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr) << "the window is gone";
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "and its context with it";
    db::Screen::SetResolution(400, 700, false); // no window: only the numbers change
    EXPECT_EQ(db::Screen::Width(), 400);
    std::string error;
    ASSERT_TRUE(window.Open("again", {360, 640}, true, error)) << error;
    window.Present();
}

} // namespace
