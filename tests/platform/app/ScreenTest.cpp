// Screen without a window (headless runs and tests), and the application's web-page and
// data-folder services.
#include <gtest/gtest.h>

#include "platform/app/AppControl.h"
#include "platform/app/Screen.h"
#include "platform/core/Log.h"

namespace {

// Screen keeps static state, so the steps build on each other and their order matters: each
// expectation depends on the calls above it.
TEST(Screen, HeadlessKeepsSizeOrientationAndSettings) {
    db::Screen::Reset(720, 1280);
    EXPECT_EQ(db::Screen::GetOrientation(), db::ScreenOrientation::Portrait);
    // Turning from portrait to landscape swaps the sides: 720 by 1280 becomes 1280 by 720.
    db::Screen::SetOrientation(db::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(db::Screen::Width(), 1280);
    EXPECT_EQ(db::Screen::Height(), 720);
    db::Screen::SetOrientation(db::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(db::Screen::Width(), 1280) << "the same orientation twice turns once";
    db::Screen::SetResolution(640, 360, true);
    EXPECT_EQ(db::Screen::Width(), 640);
    EXPECT_TRUE(db::Screen::FullScreen());
    // One zero side is enough to refuse the call, so the width from the call before stays.
    db::Screen::SetResolution(0, 360, false);
    EXPECT_EQ(db::Screen::Width(), 640) << "a size without pixels is ignored";
    db::Screen::SetTargetFrameRate(30);
    EXPECT_EQ(db::Screen::TargetFrameRate(), 30);
    db::Screen::ConfineCursor(true);
    EXPECT_TRUE(db::Screen::CursorConfined());
    EXPECT_GT(db::Screen::SystemMemoryMB(), 0);
    // Reset takes the orientation from the shape, here wider than tall, and brings the frame rate
    // back from 30 to 60.
    db::Screen::Reset(1280, 720);
    EXPECT_EQ(db::Screen::GetOrientation(), db::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(db::Screen::TargetFrameRate(), 60);
}

// An address and the result OpenURL must return for it.
struct Address {
    const char* url;
    bool opened;
};

class OpenURL : public ::testing::TestWithParam<Address> {};

TEST_P(OpenURL, OnlyWebAddressesAreOpened) {
    db::Options headless;
    headless.headless = true; // headless runs log the address instead of starting a browser
    db::AppControl::Reset(headless);
    db::LogCapture capture;
    EXPECT_EQ(db::Application::OpenURL(GetParam().url), GetParam().opened) << GetParam().url;
    // Checks both directions: a refused address must log the warning, and an accepted one must
    // not.
    EXPECT_EQ(capture.Contains(db::LogLevel::Warning, "only http and https"), !GetParam().opened);
    // Puts the default options back, so that later tests do not run with the headless ones.
    db::AppControl::Reset(db::Options{});
}

INSTANTIATE_TEST_SUITE_P(Addresses, OpenURL,
                         ::testing::Values(Address{"https://example.com/deep-breath", true},
                                           Address{"HTTP://example.com", true},
                                           Address{"file:///etc/passwd", false},
                                           Address{"javascript:alert(1)", false},
                                           Address{"https://", false},
                                           Address{"https://example.com/a b", false},
                                           Address{"https://example.com/\n--flag", false},
                                           Address{"", false},
                                           Address{"/usr/bin/xterm", false}));

// The folder is set through a static call and is not put back afterwards.
TEST(Application, DataFolderIsWhatTheAppSet) {
    db::Application::SetDataFolder("/tmp/deepbreath-data");
    EXPECT_EQ(db::Application::DataFolder(), "/tmp/deepbreath-data");
}

} // namespace
