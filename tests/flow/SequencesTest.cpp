// The splash with its continue screen, the intro that waits for the first stroke, the
// completion with the rescued frogs, the ending screen and the restart from it.
#include <gtest/gtest.h>

#include "flow/StoreKeys.h"
#include "platform/ui/Image.h"
#include "progression/SpineScene.h"

namespace deepbreath {
namespace {

using test::SpineOptions;
using test::SpineScene;

// Builds options with eight waves at -1 down to -8, each holding nothing but kNothing. The value
// -2 leaves LastWaveFinished out of the store, while -1 is written like any other number, so a
// test can tell an absent key from a stored "no wave finished".
SpineOptions Stored(int lastWaveFinished) {
    SpineOptions o;
    o.withManager = true;
    for (int i = 0; i < 8; ++i) o.waves.push_back({-1.0f - static_cast<float>(i), {test::kNothing}});
    if (lastWaveFinished != -2) o.storedInts = {{StoreKeys::LastWaveFinished, lastWaveFinished}};
    return o;
}

// Waits in these tests are counted in steps, sixty to the second, so half a second is kSecond / 2
// = 30 steps.
constexpr int kSecond = 60;
// Splash: 2 + 0.5 + 3 + 0.5 + 0.5 seconds, with a little slack for the frame-wise fades.
constexpr int kSplashFrames = 7 * kSecond;

// Stored values are wave indices, so 0 already means that one wave is done and has to bring up the
// offer. Both -1 and an absent key send the splash straight on into the intro without asking.
TEST(Splash, OffersToContinueOnlyWithStoredProgress) {
    struct Case {
        int stored; // -2: absent
        bool offered;
    };
    for (const Case c : {Case{-2, false}, Case{-1, false}, Case{0, true}, Case{6, true}}) {
        SpineScene s(Stored(c.stored));
        // The phases add up to 6.5 seconds, or 390 steps. The 420 steps taken here leave 30 for
        // fades that need a few frames more.
        s.Step(kSplashFrames);
        EXPECT_EQ(s.introCanvas->ActiveSelf(), c.offered) << c.stored;
        EXPECT_STREQ(s.manager->StateName(), c.offered ? "splash" : "intro") << c.stored;
        if (c.offered) {
            // The fade ends just short of full, so the alpha is checked against a range; comparing
            // it with exactly 1 would fail.
            EXPECT_GT(s.introCanvas->GetComponent<db::CanvasGroup>()->alpha, 0.9f);
            EXPECT_LT(s.introCanvas->GetComponent<db::CanvasGroup>()->alpha, 1.0f) << "the last step stays below 1";
        }
    }
}

// Samples the splash at three moments. The step counts add up, so changing one of them moves every
// later check too.
TEST(Splash, ShowsTheCameraAndTheScreensInTurn) {
    SpineScene s(Stored(-1));
    s.Step();
    EXPECT_FALSE(s.camera->Enabled()) << "the progression hides the camera at creation";
    EXPECT_FLOAT_EQ(s.fadeGroup->alpha, 1.0f) << "black at once";
    s.Step(2 * kSecond + 5);
    EXPECT_TRUE(s.camera->Enabled());
    EXPECT_TRUE(s.headphonesCanvas->ActiveSelf());
    // By now 1 + 125 + 250 = 376 steps have run, still short of the 390 that the whole splash
    // takes. The logo is therefore seen during its own phase, after the headphones screen has
    // gone.
    s.Step(4 * kSecond + 10);
    EXPECT_FALSE(s.headphonesCanvas->ActiveSelf());
    EXPECT_TRUE(s.logoCanvas->ActiveSelf());
}

TEST(StartGame, ContinuingLoadsAndHidesTheNewRunGreeting) {
    SpineScene s(Stored(3));
    s.Step(kSplashFrames);
    s.manager->StartGame(true);
    EXPECT_FALSE(s.goodLuckText->ActiveSelf());
    EXPECT_TRUE(s.welcomeBackText->ActiveSelf());
    // Waves count from 0: with 3 as the last finished one, waves 0 to 3 are done and four have to
    // be skipped.
    EXPECT_EQ(s.progression->wavesLeftToSkip, 4);
}

// Progress is stored here as well, so the zero waves to skip show that declining the offer leaves
// the stored run unread, and not that there was nothing to read.
TEST(StartGame, ANewRunHidesTheWelcomeBackAndLoadsNothing) {
    SpineScene s(Stored(3));
    s.Step(kSplashFrames);
    s.manager->StartGame(false);
    EXPECT_TRUE(s.goodLuckText->ActiveSelf());
    EXPECT_FALSE(s.welcomeBackText->ActiveSelf());
    EXPECT_EQ(s.progression->wavesLeftToSkip, 0);
}

TEST(StartGame, ASecondChoiceWhileTheIntroRunsIsIgnored) {
    SpineScene s(Stored(3));
    s.Step(kSplashFrames);
    s.manager->StartGame(false);
    // Ten steps put the second call in the middle of the running intro. A repeated press on the
    // continue screen must not mix a loaded run into a new one, which is why both the waves to
    // skip and the greeting are checked.
    s.Step(10);
    s.manager->StartGame(true);
    EXPECT_EQ(s.progression->wavesLeftToSkip, 0) << "the second choice loaded nothing";
    EXPECT_TRUE(s.goodLuckText->ActiveSelf()) << "the continue greeting was not switched";
}

// Walks from the end of the splash to the first playing state. A stroke counts only once the logo
// wait is over, and an early one is not remembered: the player has to press again. Pausing stays
// locked until the dive has finished.
TEST(Intro, AStrokeDuringTheLogoWaitIsIgnored) {
    SpineScene s(Stored(-1));
    s.Step(kSplashFrames); // the splash has started the intro
    ASSERT_STREQ(s.manager->StateName(), "intro");
    EXPECT_TRUE(s.blockerCanvas->ActiveSelf());
    s.Step(3 * kSecond);
    s.Press("Stroke");
    // Five more seconds outlast the logo wait. The logo and the blocker are gone by then, but the
    // intro is still on and pausing still locked, since no stroke has counted yet.
    s.Step(5 * kSecond);
    EXPECT_TRUE(s.progression->intro) << "the early stroke started nothing";
    EXPECT_FALSE(s.logoCanvas->ActiveSelf());
    EXPECT_FALSE(s.blockerCanvas->ActiveSelf());
    EXPECT_TRUE(s.manager->pauseLocked);

    // This stroke comes after the wait, so it starts the dive. Two seconds fall short of the 2.3
    // the animation needs, and the half second that follows brings the total to 2.5, just past it.
    s.Press("Stroke");
    s.Step(2 * kSecond);
    EXPECT_TRUE(s.progression->intro) << "the dive animation runs 2.3 s first";
    s.Step(kSecond / 2);
    EXPECT_FALSE(s.progression->intro);
    EXPECT_FALSE(s.manager->pauseLocked);
    EXPECT_TRUE(s.ingameCanvas->ActiveSelf());
    EXPECT_STREQ(s.manager->StateName(), "playing");
    EXPECT_GT(s.manager->startGameTime, 0.0f);
    s.Step(kSecond);
    EXPECT_LT(s.progression->CurrentDepth(), 0.0f) << "the camera sinks";
}

// Counts the surface frogs whose own active flag is set at this moment; it changes nothing and can
// be called before and after the completion.
int ShownFrogs(const SpineScene& s) {
    int n = 0;
    for (db::GameObject* f : s.surfaceFrogs) n += f->ActiveSelf() ? 1 : 0;
    return n;
}

// Tries the values around both limits. Frogs are capped at twelve, so 13 rescues still show 12,
// and ravek appears for 11 but for neither 10 nor 12, which rules out an "at least eleven" test.
TEST(Completion, ShowsOneFrogPerRescueAndRavekForExactlyEleven) {
    for (int saved : {0, 10, 11, 12, 13}) {
        SpineScene s(Stored(-1));
        s.Step();
        // Without this the splash would go on running and start the intro by itself in the middle
        // of the completion. The single step before it lets the scene start up first.
        s.manager->StopAllRoutines();
        EXPECT_EQ(ShownFrogs(s), 0);
        EXPECT_FALSE(s.ravek->ActiveSelf());
        s.manager->frogsSaved = saved;
        s.manager->CompleteGame();
        EXPECT_TRUE(s.manager->pauseLocked);
        EXPECT_STREQ(s.manager->StateName(), "completed");
        s.Step(6 * kSecond + 2);
        EXPECT_TRUE(s.progression->GameCompleted());
        EXPECT_TRUE(s.credits->ActiveSelf());
        EXPECT_EQ(ShownFrogs(s), std::min(saved, 12)) << saved;
        EXPECT_EQ(s.ravek->ActiveSelf(), saved == 11) << saved;
    }
}

// Stops the splash first, as the completion test does, so that the ending routine alone drives the
// screens.
TEST(Ending, FadesInItsGroupsAndOffersTheRestart) {
    SpineScene s(Stored(-1));
    s.Step();
    s.manager->StopAllRoutines();
    s.manager->Ending();
    EXPECT_STREQ(s.manager->StateName(), "ending");
    // Brackets the moment the ending screen appears: still hidden after 355 steps, shown after
    // 365. A change to the six-second delay of more than a few frames fails one of the two checks.
    s.Step(6 * kSecond - 5);
    EXPECT_FALSE(s.endingCanvas->ActiveSelf());
    s.Step(10);
    EXPECT_TRUE(s.endingCanvas->ActiveSelf());
    EXPECT_FALSE(s.restartGroupPortrait->ActiveSelf());
    // The groups come in one after another, so the restart group, hidden when the screen appears,
    // gets twelve more seconds. Its alpha must end at exactly 1, unlike that of the continue
    // screen.
    s.Step(12 * kSecond);
    EXPECT_TRUE(s.restartGroupPortrait->ActiveSelf());
    EXPECT_FLOAT_EQ(s.restartGroupPortrait->GetComponent<db::CanvasGroup>()->alpha, 1.0f);
}

// Separates the run in memory from the run in the store. RestartGame resets the first and leaves
// the second alone, so 7 frogs and wave 5 can still be read back although the fields show 0 and
// -1.
TEST(Ending, RestartZeroesTheStatisticsButKeepsTheStoreUntilTheNextSave) {
    SpineScene s(Stored(5));
    s.Step();
    s.manager->StopAllRoutines();
    s.manager->frogsSaved = 7;
    s.manager->swimStrokes = 40;
    s.manager->everRestarted = true;
    // The fields set above do not reach the store by themselves, so the frog count is written by
    // hand. The finished wave 5 is there already, put in by Stored(5).
    s.store.SetInt(StoreKeys::FrogsSaved, 7);
    s.progression->Begin();
    s.progression->lastFinishedWaveIndex = 5;
    s.manager->RestartGame();
    s.Step(kSecond);
    EXPECT_TRUE(s.manager->gameRestarted);
    EXPECT_EQ(s.manager->frogsSaved, 0);
    EXPECT_EQ(s.manager->swimStrokes, 0);
    EXPECT_FALSE(s.manager->everRestarted);
    EXPECT_TRUE(s.progression->intro);
    EXPECT_EQ(s.progression->lastFinishedWaveIndex, -1);
    EXPECT_EQ(s.store.GetInt(StoreKeys::FrogsSaved), 7);
    EXPECT_EQ(s.store.GetInt(StoreKeys::LastWaveFinished), 5);
}

// Follows the screen from the pause menu and back: the call hides the pause canvas and locks
// pausing, Submit undoes both, and the game stays paused throughout.
TEST(Brightness, TheScreenFromThePauseMenuWaitsForSubmit) {
    SpineScene s(Stored(-1));
    s.Step();
    s.manager->StopAllRoutines();
    s.manager->pauseLocked = false;
    s.manager->Pause();
    db::GameObject& screen = s.scene.CreateObject("Brightness");
    screen.AddComponent<db::RectTransform>();
    screen.AddComponent<db::Canvas>();
    // Starts transparent and, below, inactive, so the visible screen and the alpha of 1 can only
    // come from AjustBrightness. Both are checked before any step, which means that they must be
    // set within the call itself.
    screen.AddComponent<db::CanvasGroup>().alpha = 0.0f;
    screen.SetActive(false);
    db::GameObject& introOnly = s.scene.CreateObject("IntroOnly");
    s.manager->brightnessCanvas = screen.GetComponent<db::Canvas>();
    s.manager->introBrightnessObjects = {&introOnly};

    s.manager->AjustBrightness();
    EXPECT_TRUE(s.manager->pauseLocked);
    EXPECT_TRUE(s.manager->stuckInIntro);
    EXPECT_TRUE(screen.ActiveSelf());
    EXPECT_FLOAT_EQ(screen.GetComponent<db::CanvasGroup>()->alpha, 1.0f);
    EXPECT_FALSE(introOnly.ActiveSelf());
    EXPECT_FALSE(s.pauseCanvas->ActiveSelf());
    s.Step(30);
    EXPECT_TRUE(screen.ActiveSelf()) << "waits for the player";
    s.Press("Submit");
    s.Step(3);
    EXPECT_FALSE(screen.ActiveSelf());
    EXPECT_TRUE(s.pauseCanvas->ActiveSelf()) << "back on the pause screen";
    EXPECT_FALSE(s.manager->pauseLocked);
    EXPECT_TRUE(s.manager->paused);
}

// The logo has a fade of its own that must advance although the game is paused. If it were tied to
// game time that stands still in a pause, the alpha would stay at 0.
TEST(Brightness, TheLogoTheSplashHidFadesBackInWhileTheGameIsPaused) {
    SpineScene s(Stored(-1));
    s.Step();
    s.manager->StopAllRoutines();
    s.manager->pauseLocked = false;
    s.manager->Pause();
    db::GameObject& screen = s.scene.CreateObject("Brightness");
    screen.AddComponent<db::RectTransform>();
    screen.AddComponent<db::Canvas>();
    screen.AddComponent<db::CanvasGroup>();
    screen.SetActive(false);
    db::GameObject& logoObject = s.scene.CreateObject("Logo");
    logoObject.AddComponent<db::RectTransform>();
    db::Image& logo = logoObject.AddComponent<db::Image>();
    logo.color.a = 0.0f;
    s.manager->brightnessCanvas = screen.GetComponent<db::Canvas>();
    s.manager->brightnessLogo = &logo;

    s.manager->AjustBrightness();
    // Two samples tell a fade from a jump: after 10 steps the alpha lies between 0.1 and 0.9, and
    // after 40 it has reached exactly 1.
    s.Step(10);
    EXPECT_GT(logo.color.a, 0.1f) << "fading in";
    EXPECT_LT(logo.color.a, 0.9f) << "not at once";
    s.Step(30);
    EXPECT_FLOAT_EQ(logo.color.a, 1.0f);
}

} // namespace
} // namespace deepbreath
