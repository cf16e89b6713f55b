// The pause screen's options: resolution steps against the native size and orientation,
// the frame rate, the stored settings and the first-start choice from the measurement.
#include <gtest/gtest.h>

#include "flow/StoreKeys.h"
#include "localization/LocalizationManager.h"
#include "progression/SpineScene.h"

namespace deepbreath {
namespace {

using R = GameManager::Resolution;
using test::SpineOptions;
using test::SpineScene;
using test::WithManager;

// Changes settings through the manager and reads them back from its fields, from the static
// db::Screen and from the store's keys. The fixture runs the manager's start and then stops its
// routines, so that the splash cannot go on to alter what a test has set. Resolution and
// orientation depend on each other: a step scales originalRes, and the orientation decides which
// side becomes the width. The tests of first and later starts go through StartGame instead, where
// a stored setting takes precedence over the measured proposal.
struct Options : SpineScene {
    Options() : SpineScene(WithManager()) {
        Step();
        manager->StopAllRoutines();
    }
};

TEST(Options, ResolutionStepsScaleTheNativeSizeForTheOrientation) {
    struct Case {
        R res;
        db::ScreenOrientation orientation;
        int w, h;
    };
    // High keeps the native size, medium takes three quarters and low takes half. For medium that
    // is 1080 * 0.75 = 810 by 1920 * 0.75 = 1440, and landscape swaps the two numbers.
    const Case cases[] = {
        {R::high, db::ScreenOrientation::Portrait, 1080, 1920},
        {R::medium, db::ScreenOrientation::Portrait, 810, 1440},
        {R::low, db::ScreenOrientation::Portrait, 540, 960},
        {R::medium, db::ScreenOrientation::LandscapeLeft, 1440, 810},
        {R::low, db::ScreenOrientation::LandscapeLeft, 960, 540},
    };
    for (const Case& c : cases) {
        Options s;
        s.manager->originalRes = {1080.0f, 1920.0f};
        // The orientation goes first because SetResolution uses the one in force. No step has been
        // chosen at this point, so this call does not touch the resolution.
        s.manager->SetOrientation(c.orientation);
        s.manager->SetResolution(c.res);
        EXPECT_EQ(db::Screen::Width(), c.w);
        EXPECT_EQ(db::Screen::Height(), c.h);
        EXPECT_TRUE(db::Screen::FullScreen());
        EXPECT_EQ(s.store.GetInt(StoreKeys::Resolution), static_cast<int>(c.res));
    }
}

TEST(Options, SwitchingTheOrientationReappliesTheChosenStep) {
    Options s;
    s.manager->originalRes = {1080.0f, 1920.0f};
    s.manager->SetResolution(R::low);
    // Low on the native size gives 540 by 960, which the switch to landscape turns into 960 by 540
    // without a new call to SetResolution.
    s.manager->ToggleOrientation();
    EXPECT_EQ(s.manager->orientation, db::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(db::Screen::Width(), 960);
    EXPECT_EQ(db::Screen::Height(), 540);
    EXPECT_EQ(s.store.GetInt(StoreKeys::Orientation), 1);
    s.manager->ToggleOrientation();
    EXPECT_EQ(db::Screen::Width(), 540);
    EXPECT_EQ(s.store.GetInt(StoreKeys::Orientation), 0);
}

TEST(Options, WithoutAChosenStepTheOrientationLeavesTheResolutionAlone) {
    Options s;
    s.manager->SetOrientation(db::ScreenOrientation::LandscapeLeft);
    // A key written here would pass for a choice of the player's, and a stored step beats the
    // measurement at a later start.
    EXPECT_FALSE(s.store.HasKey(StoreKeys::Resolution));
    EXPECT_EQ(s.store.GetInt(StoreKeys::Orientation), 1);
}

TEST(Options, ToggleResolutionCyclesFromNoneToLow) {
    Options s;
    const std::pair<R, R> steps[] = {{R::none, R::low}, {R::low, R::medium}, {R::medium, R::high}, {R::high, R::low}};
    for (auto [from, to] : steps) {
        s.manager->resolution = from;
        s.manager->ToggleResolution();
        EXPECT_EQ(s.manager->resolution, to);
    }
}

TEST(Options, CaptionsComeFromTheTextTable) {
    Options s;
    s.manager->resolution = R::none;
    // The field was set directly, so the caption needs this refresh. SetTargetFPS below brings its
    // own caption up to date.
    s.manager->RefreshOptionsUI();
    EXPECT_EQ(s.resolutionText->text,
              LocalizationManager::Get("options_resolution") + ": " + LocalizationManager::Get("ui_high"))
        << "the unset step reads as high";
    s.manager->SetTargetFPS(30);
    EXPECT_EQ(s.fpsText->text, LocalizationManager::Get("options_targetframerate") + ": 30");
    s.manager->SetOrientation(db::ScreenOrientation::LandscapeLeft);
    s.manager->RefreshOptionsUI();
    EXPECT_EQ(s.orientationText->text,
              LocalizationManager::Get("options_orientation") + ": " + LocalizationManager::Get("ui_landscape"));
}

TEST(Options, TheFrameRateTogglesAndIsStoredAsReadBack) {
    Options s;
    EXPECT_EQ(db::Screen::TargetFrameRate(), 60) << "60 from creation";
    s.manager->ToggleTargetFPS();
    EXPECT_EQ(db::Screen::TargetFrameRate(), 30);
    EXPECT_EQ(s.store.GetInt(StoreKeys::TargetFramerate), 30);
    s.manager->ToggleTargetFPS();
    EXPECT_EQ(s.store.GetInt(StoreKeys::TargetFramerate), 60);
}

TEST(Options, TheStoredOrientationIsAppliedAtStart) {
    SpineOptions o = WithManager();
    o.storedInts = {{StoreKeys::Orientation, 1}};
    SpineScene s(o);
    s.Step();
    EXPECT_EQ(s.manager->orientation, db::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(db::Screen::GetOrientation(), db::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(s.manager->originalRes, glm::vec2(720.0f, 1280.0f)) << "the native size, read across";
}

// Whichever way the device stands, the screen follows the orientation in use, the native
// size is kept upright, and the resolution the intro applies keeps that orientation.
TEST(Options, TheOrientationAtStartComesFromTheStoreElseFromTheDevice) {
    struct Case {
        int width, height;
        int stored; // -1: nothing stored yet
        db::ScreenOrientation expected;
    };
    const db::ScreenOrientation P = db::ScreenOrientation::Portrait, L = db::ScreenOrientation::LandscapeLeft;
    const Case cases[] = {
        {720, 1280, -1, P}, {1280, 720, -1, L}, {720, 1280, 1, L},
        {1280, 720, 0, P},  {1280, 720, 1, L},  {720, 1280, 0, P},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " stored " << c.stored);
        SpineOptions o = WithManager();
        o.screenWidth = c.width;
        o.screenHeight = c.height;
        // The key has to be left out for -1, since a stored 0 is a real choice and means portrait.
        if (c.stored >= 0) o.storedInts = {{StoreKeys::Orientation, c.stored}};
        SpineScene s(o);
        s.Step();
        s.manager->StopAllRoutines();
        EXPECT_EQ(s.store.HasKey(StoreKeys::Orientation), c.stored >= 0)
            << "a start stores no orientation the player did not choose, so the next follows the device too";
        EXPECT_EQ(s.manager->orientation, c.expected);
        EXPECT_EQ(db::Screen::Width() > db::Screen::Height(), c.expected == L);
        EXPECT_EQ(s.manager->originalRes, glm::vec2(720.0f, 1280.0f)) << "upright";
        s.manager->SetResolution(R::high);
        EXPECT_EQ(db::Screen::Width() > db::Screen::Height(), c.expected == L) << "after the intro's resolution";
    }
}

// The intro sets up resolution and frame rate in its first frame.
void RunIntroSetUp(SpineScene& s, R proposal) {
    // The proposal must be in place before StartGame, because the intro's first frame runs inside
    // that call. That is also why the callers check the result without a Step.
    s.manager->proposedResolution = proposal;
    s.manager->StartGame(false);
}

TEST(FirstStart, ASlowDeviceGetsMediumAtThirty) {
    Options s;
    s.manager->originalRes = {720.0f, 1280.0f};
    // A low proposal is not taken literally: the step becomes medium, 720 * 0.75 = 540 wide, and
    // the frame rate drops to 30 to make up for it.
    RunIntroSetUp(s, R::low);
    EXPECT_EQ(s.manager->resolution, R::medium);
    EXPECT_EQ(db::Screen::Width(), 540);
    EXPECT_EQ(db::Screen::TargetFrameRate(), 30);
    EXPECT_EQ(s.store.GetInt(StoreKeys::Resolution), 2);
    EXPECT_EQ(s.store.GetInt(StoreKeys::TargetFramerate), 30);
}

TEST(FirstStart, AFastDeviceGetsTheNativeSizeAtSixty) {
    Options s;
    s.manager->originalRes = {720.0f, 1280.0f};
    RunIntroSetUp(s, R::high);
    EXPECT_EQ(db::Screen::Width(), 720);
    EXPECT_EQ(db::Screen::Height(), 1280);
    EXPECT_EQ(db::Screen::TargetFrameRate(), 60);
    EXPECT_EQ(s.store.GetInt(StoreKeys::Resolution), 3);
}

TEST(FirstStart, NoMeasurementYetLeavesTheScreenAndStoresZero) {
    Options s;
    // This size differs from the native one, so a step applied by mistake would show in the width.
    // The default of -1 below tells a stored 0 from a missing key.
    db::Screen::SetResolution(700, 1200, false);
    RunIntroSetUp(s, R::none);
    EXPECT_EQ(db::Screen::Width(), 700);
    EXPECT_TRUE(s.store.HasKey(StoreKeys::Resolution));
    EXPECT_EQ(s.store.GetInt(StoreKeys::Resolution, -1), 0);
    EXPECT_EQ(db::Screen::TargetFrameRate(), 30);
}

TEST(LaterStart, TheStoredSettingsWin) {
    SpineOptions o = WithManager();
    o.storedInts = {{StoreKeys::Resolution, 1}, {StoreKeys::TargetFramerate, 30}};
    SpineScene s(o);
    s.Step();
    s.manager->StopAllRoutines();
    s.manager->originalRes = {720.0f, 1280.0f};
    // The proposal contradicts the store on purpose: high would give 720 at 60, while the stored
    // low gives 720 * 0.5 = 360 at 30.
    RunIntroSetUp(s, R::high);
    EXPECT_EQ(s.manager->resolution, R::low);
    EXPECT_EQ(db::Screen::Width(), 360);
    EXPECT_EQ(db::Screen::TargetFrameRate(), 30);
}

TEST(Debug, SwitchesShowTheMenuAndColourTheirCaptions) {
    Options s;
    db::GameObject& menu = s.scene.CreateObject("DebugMenu");
    menu.SetActive(false);
    db::Text& caption = s.scene.CreateObject("DebugSelect").AddComponent<db::Text>();
    s.manager->debugMenu = &menu;
    s.manager->debugSelect = &caption;
    s.manager->DebugModeOn();
    EXPECT_TRUE(menu.ActiveSelf());
    EXPECT_EQ(caption.text, "Debug is on");
    EXPECT_EQ(caption.color.g, 0.0f) << "red";
    // Despite its name the method is a toggle, so the second call hides the menu again and changes
    // the caption's text and colour.
    s.manager->DebugModeOn();
    EXPECT_FALSE(menu.ActiveSelf());
    EXPECT_EQ(caption.text, "Debug is off");
    EXPECT_EQ(caption.color.g, 1.0f);
}

} // namespace
} // namespace deepbreath
