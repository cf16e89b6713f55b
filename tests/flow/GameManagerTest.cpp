// The game manager's core: pausing with its lock and sub-menus, focus, the effect pause,
// fades in real time, game over and the wave restart, quitting.
#include <gtest/gtest.h>

#include "creatures/Enemy.h"
#include "platform/app/AppControl.h"
#include "platform/core/Math.h"
#include "progression/SpineScene.h"

namespace deepbreath {
namespace {

using test::kNothing;
using test::SpineOptions;
using test::SpineScene;

// Builds a scene around one game manager, drives it by simulated presses or direct calls, and
// reads the outcome from its public fields and the scene's canvases. Playing is the starting point
// for behaviour in the middle of a wave, while tests of creation and of the locked splash use
// SpineScene as it comes. A press takes effect in the Step that follows it, and a Step without a
// frame time lasts 1/60 s, so frame counts translate into seconds. StepUntil takes a frame limit,
// which keeps a condition that stays false from hanging the run.
class StandIn : public Enemy {};

SpineOptions WithManager(std::vector<test::WaveSpec> waves = {}) {
    SpineOptions o;
    o.withManager = true;
    o.waves = std::move(waves);
    return o;
}

// The manager after its start, with the splash stopped and pausing allowed: the state of
// play in the middle of a wave.
struct Playing : SpineScene {
    // The step has to come first: it runs the manager's start, which begins the splash that
    // StopAllRoutines then ends. The lock and the overlay keep their state from creation until
    // then, so both are cleared by hand.
    explicit Playing(SpineOptions o = WithManager()) : SpineScene(o) {
        Step();
        manager->StopAllRoutines();
        manager->pauseLocked = false;
        fadeCanvas->SetActive(false);
    }
    float TimeScale() const { return scene.GetTime().TimeScale(); }
    float RotatorAngle() const { return rotator->LocalEulerAngles().z; }
};

TEST(GameManager, CreationLocksPausingAndStartsBehindTheFade) {
    SpineScene s(WithManager());
    EXPECT_EQ(GameManager::instance, s.manager);
    EXPECT_TRUE(s.manager->pauseLocked);
    EXPECT_TRUE(s.fadeCanvas->ActiveSelf());
    EXPECT_FALSE(s.pauseCanvas->ActiveSelf());
    EXPECT_FALSE(s.ingameCanvas->ActiveSelf());
    EXPECT_EQ(s.manager->fadeCanvasGroup, s.fadeGroup);
    EXPECT_EQ(s.manager->fadeCanvasRotator, s.rotator);
    s.Press("Pause");
    s.Step();
    EXPECT_FALSE(s.manager->paused) << "refused while locked";
}

TEST(GameManager, TheFirstFramesRealDeltaIsTheWholeTimeSinceStartUp) {
    SpineScene s(WithManager());
    // The first frame has no earlier one to measure from, so its real delta is the full 0.25 s.
    // The next frame counts from the first and gives 0.1 s, not the running total of 0.35 s.
    s.Step(1, 0.25f);
    EXPECT_FLOAT_EQ(s.manager->realDeltaTime, 0.25f);
    s.Step(1, 0.1f);
    EXPECT_FLOAT_EQ(s.manager->realDeltaTime, 0.1f);
}

TEST(GameManager, PauseStopsTimeAndShowsTheMenu) {
    Playing s(WithManager({{-1, {kNothing}}}));
    s.Press("Pause");
    s.Step();
    EXPECT_TRUE(GameManager::Paused());
    EXPECT_EQ(s.TimeScale(), 0.0f);
    EXPECT_TRUE(s.pauseCanvas->ActiveSelf());
    EXPECT_FALSE(s.ingameCanvas->ActiveSelf());
    EXPECT_FALSE(s.restartButton->interactable) << "no wave to restart";
    EXPECT_TRUE(GameManager::WasPaused());
    s.Press("Pause");
    s.Step();
    EXPECT_FALSE(GameManager::Paused());
    EXPECT_EQ(s.TimeScale(), 1.0f);
    EXPECT_TRUE(s.ingameCanvas->ActiveSelf());
}

TEST(GameManager, PauseWithASubMenuOpenDependsOnTheController) {
    struct Case {
        db::ControllerKind controller;
        bool languages;
        // Presses of Pause until the game runs again. On a gamepad the first press leaves the
        // pause screen straight from the sub-menu; on a keyboard the first press returns to the
        // main pause menu and the second closes it.
        int pressesToClose;
    };
    const Case cases[] = {
        {db::ControllerKind::Gamepad, false, 1},
        {db::ControllerKind::Gamepad, true, 1},
        {db::ControllerKind::Keyboard, false, 2},
        {db::ControllerKind::Keyboard, true, 2},
    };
    for (const Case& c : cases) {
        Playing s;
        s.SetController(c.controller);
        s.Press("Pause");
        s.Step();
        ASSERT_TRUE(s.manager->paused);
        if (c.languages)
            s.manager->DisplayLanguages();
        else
            s.manager->DisplayOptions();
        int presses = 0;
        // The limit of 3 lies above both expected counts, so a menu that refuses to close fails
        // the comparison after the loop instead of looping for ever.
        while (s.manager->paused && presses < 3) {
            s.Press("Pause");
            s.Step();
            ++presses;
            if (s.manager->paused) {
                EXPECT_TRUE(s.mainPauseMenu->ActiveSelf()) << "back at the main pause menu";
                EXPECT_FALSE(s.optionsMenu->ActiveSelf());
                EXPECT_FALSE(s.languageMenu->ActiveSelf());
            }
        }
        EXPECT_EQ(presses, c.pressesToClose) << "languages " << c.languages;
    }
}

TEST(GameManager, APauseScreenClosedWithTheLanguagesOpenShowsThemAgainNextTime) {
    Playing s;
    s.SetController(db::ControllerKind::Gamepad);
    s.Press("Pause");
    s.Step();
    s.manager->DisplayLanguages();
    s.Press("Pause");
    s.Step();
    ASSERT_FALSE(s.manager->paused);
    s.manager->Pause();
    EXPECT_TRUE(s.languageMenu->ActiveSelf()) << "Pause only hides the options";
    EXPECT_TRUE(s.mainPauseMenu->ActiveSelf());
}

TEST(GameManager, LosingFocusPausesAndRegainingItWhilePausedChangesNothing) {
    Playing s;
    s.scene.BroadcastFocus(false);
    EXPECT_TRUE(s.manager->paused);
    // The open options menu serves as a probe: a Pause that ran in full would hide it, so finding
    // it still active shows that the messages below left the paused state untouched.
    s.manager->DisplayOptions();
    s.scene.BroadcastFocus(true);
    EXPECT_TRUE(s.manager->paused);
    EXPECT_TRUE(s.optionsMenu->ActiveSelf()) << "a second Pause() does nothing";
    s.scene.BroadcastPause(true);
    EXPECT_TRUE(s.optionsMenu->ActiveSelf());
}

TEST(GameManager, FocusDuringTheLockedSplashDoesNotPause) {
    SpineScene s(WithManager());
    s.Step();
    s.scene.BroadcastFocus(false);
    EXPECT_FALSE(s.manager->paused);
}

TEST(GameManager, AnEffectPauseInterruptedByThePauseMenuResumesItsCountdown) {
    Playing s;
    // The first argument counts frames to wait, the second is the length in real seconds. After
    // one step time still runs; the second step stops it with the full 0.5 s on the timer, and six
    // more frames take off 0.1 s.
    s.manager->EffectPause(2, 0.5f);
    s.Step();
    EXPECT_EQ(s.TimeScale(), 1.0f) << "waits its frames first";
    s.Step();
    EXPECT_EQ(s.TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(s.manager->effectPauseTimer, 0.5f);
    s.Step(6); // 0.1 s
    EXPECT_NEAR(s.manager->effectPauseTimer, 0.4f, 1e-4f);

    s.manager->Pause();
    // Thirty frames are 0.5 s, more than the 0.4 s left, so a countdown that kept running under
    // the menu would have reached zero.
    s.Step(30);
    EXPECT_NEAR(s.manager->effectPauseTimer, 0.4f, 1e-4f) << "frozen while paused";
    s.manager->Unpause();
    EXPECT_EQ(s.TimeScale(), 1.0f) << "Unpause lets game time run again at once";
    s.Step();
    EXPECT_NEAR(s.manager->effectPauseTimer, 0.4f - 1.0f / 60.0f, 1e-4f);
    ASSERT_TRUE(s.StepUntil([&] { return s.manager->effectPauseTimer == 0.0f; }, 60));
    EXPECT_EQ(s.TimeScale(), 1.0f);
}

TEST(GameManager, FastForwardWaitsForUnpauseAndAnEffectPauseEndsAtNormalSpeed) {
    Playing s;
    s.manager->Pause();
    s.manager->DebugToggleFastForward();
    EXPECT_EQ(s.TimeScale(), 0.0f);
    s.manager->Unpause();
    EXPECT_EQ(s.TimeScale(), 3.0f);
    // With no frames to wait, time stops inside the call itself. Afterwards the speed returns to
    // 1, not to the 3 in force before.
    s.manager->EffectPause(0, 0.1f);
    EXPECT_EQ(s.TimeScale(), 0.0f);
    ASSERT_TRUE(s.StepUntil([&] { return s.manager->effectPauseTimer == 0.0f; }, 60));
    EXPECT_EQ(s.TimeScale(), 1.0f);
}

TEST(GameManager, FadeOutOfZeroIsBlackWithinTheCallingFrame) {
    Playing s;
    s.fadeGroup->alpha = 0.0f;
    s.manager->FadeOut(0.0f, 1.0f);
    EXPECT_TRUE(s.fadeCanvas->ActiveSelf());
    EXPECT_FLOAT_EQ(s.fadeGroup->alpha, 1.0f);
    EXPECT_NEAR(s.RotatorAngle(), 0.0f, 1e-4f) << "the wipe closed";
}

TEST(GameManager, AlphaFadesRunInRealTimeWhileGameTimeStands) {
    Playing s;
    s.manager->Pause();
    db::RoutineHandle out = s.manager->FadeOut(0.5f, 0.0f);
    // The menu holds the time scale at 0, so progress can come from real time alone. Halfway
    // through 0.5 s the alpha should be 0.5; one frame moves it by 1/30, which the tolerance of
    // 0.05 covers.
    s.Step(15); // a quarter of a second of real time
    EXPECT_NEAR(s.fadeGroup->alpha, 0.5f, 0.05f);
    ASSERT_TRUE(s.StepUntil([&] { return !s.manager->IsRunning(out); }, 60));
    EXPECT_FLOAT_EQ(s.fadeGroup->alpha, 1.0f);
    db::RoutineHandle in = s.manager->FadeIn(0.5f, 0.0f);
    ASSERT_TRUE(s.StepUntil([&] { return !s.manager->IsRunning(in); }, 60));
    EXPECT_FLOAT_EQ(s.fadeGroup->alpha, 0.0f);
    EXPECT_FALSE(s.fadeCanvas->ActiveSelf());
}

TEST(GameManager, RotatingFadesTurnTheWipeAndKeepTheOverlayOpaque) {
    Playing s;
    s.manager->fadeMaxRot = 30.0f;
    // A second argument other than 0 turns the wipe instead of blending: the alpha is 1 at once
    // and the angle carries the fade, reaching 0 when closed.
    db::RoutineHandle out = s.manager->FadeOut(0.5f, -1.0f);
    EXPECT_FLOAT_EQ(s.fadeGroup->alpha, 1.0f);
    ASSERT_TRUE(s.StepUntil([&] { return !s.manager->IsRunning(out); }, 60));
    EXPECT_NEAR(s.RotatorAngle(), 0.0f, 1e-3f);
    s.manager->FadeIn(0.5f, 1.0f);
    s.Step(15);
    EXPECT_NEAR(s.RotatorAngle(), 15.0f, 2.0f);
    EXPECT_FLOAT_EQ(s.fadeGroup->alpha, 1.0f);
}

TEST(GameManager, StartingAFadeStopsTheOneRunning) {
    Playing s;
    db::RoutineHandle first = s.manager->FadeOut(1.0f, 0.0f);
    s.Step(3);
    db::RoutineHandle second = s.manager->FadeIn(1.0f, 0.0f);
    EXPECT_FALSE(s.manager->IsRunning(first));
    EXPECT_TRUE(s.manager->IsRunning(second));
}

TEST(GameManager, GameOverWithoutACurrentWaveDoesNothing) {
    Playing s;
    s.manager->GameOver(0.0f);
    EXPECT_FALSE(s.manager->pauseLocked);
    s.Step(120);
    EXPECT_FALSE(s.manager->everRestarted);
    EXPECT_FALSE(s.fadeCanvas->ActiveSelf()) << "no fade-out started";
}

TEST(GameManager, RestartFromThePauseMenuWorksWhileGameTimeIsStopped) {
    Playing s(WithManager({{-1, {kNothing}}}));
    s.progression->Begin();
    StandIn& creature = s.scene.CreateObject("c").AddComponent<StandIn>();
    s.progression->activeEnemies.push_back(&creature);
    ASSERT_TRUE(s.StepUntil([&] { return s.progression->CurrentWave() != nullptr; }, 200));
    s.manager->frogsSavedThisWave = 2;

    s.manager->Pause();
    EXPECT_TRUE(s.restartButton->interactable);
    s.manager->RestartWaveManually();
    EXPECT_TRUE(s.manager->pauseLocked);
    EXPECT_STREQ(s.manager->StateName(), "restarting");
    s.Press("Pause");
    s.Step();
    EXPECT_TRUE(s.manager->paused) << "locked during the restart";
    s.progression->activeEnemies.clear();
    ASSERT_TRUE(s.StepUntil([&] { return !s.manager->pauseLocked; }, 120));
    EXPECT_FALSE(s.manager->paused) << "the restart leaves the pause state";
    EXPECT_EQ(s.TimeScale(), 1.0f);
    EXPECT_TRUE(s.manager->everRestarted);
    EXPECT_EQ(s.manager->frogsSavedThisWave, 0) << "the failed attempt's rescues are lost";
    EXPECT_STREQ(s.manager->StateName(), "playing");
    // The lock can open while the overlay is still fading, so the fade-in gets up to 120 more
    // frames.
    s.StepUntil([&] { return !s.fadeCanvas->ActiveSelf(); }, 120);
    EXPECT_FALSE(s.fadeCanvas->ActiveSelf()) << "faded back in";
}

TEST(GameManager, GameOverWaitsItsDelayInGameTime) {
    Playing s(WithManager({{-1, {kNothing}}}));
    s.progression->Begin();
    StandIn& creature = s.scene.CreateObject("c").AddComponent<StandIn>();
    s.progression->activeEnemies.push_back(&creature);
    ASSERT_TRUE(s.StepUntil([&] { return s.progression->CurrentWave() != nullptr; }, 200));
    s.manager->GameOver(3.5f);
    EXPECT_TRUE(s.manager->pauseLocked);
    // The frames add up to three moments: 180 are 3 s, short of the delay; 45 more make 3.75 s, a
    // quarter second into the fade that began at 3.5 s; the last 45 reach 4.5 s, past the fade's
    // end at 4.2 s.
    s.Step(60 * 3);
    EXPECT_FALSE(s.manager->everRestarted);
    EXPECT_FALSE(s.fadeCanvas->ActiveSelf()) << "still waiting";
    s.Step(45);
    EXPECT_TRUE(s.fadeCanvas->ActiveSelf()) << "fading out after 3.5 s";
    EXPECT_FALSE(s.manager->everRestarted);
    s.Step(45);
    EXPECT_TRUE(s.manager->everRestarted) << "restarted behind the 0.7 s fade";
}

TEST(GameManager, QuitFadesOutAndAsksTheApplicationToQuit) {
    Playing s;
    // The quit request is static and outlives the scene, so it is cleared first to drop an earlier
    // one and again at the end to keep this one from later tests.
    db::AppControl::Reset(db::Options{});
    s.manager->Quit();
    EXPECT_TRUE(s.manager->pauseLocked);
    EXPECT_STREQ(s.manager->StateName(), "quitting");
    EXPECT_FALSE(db::AppControl::QuitRequested());
    ASSERT_TRUE(s.StepUntil([] { return db::AppControl::QuitRequested(); }, 120));
    EXPECT_FLOAT_EQ(s.fadeGroup->alpha, 1.0f);
    db::AppControl::Reset(db::Options{});
}

TEST(GameManager, QuitIsRefusedWhileLocked) {
    Playing s;
    db::AppControl::Reset(db::Options{});
    s.manager->pauseLocked = true;
    s.manager->Quit();
    // An accepted quit raises its request within these 120 frames, as the test above shows, so
    // silence here means refusal and not a slow fade.
    s.Step(120);
    EXPECT_FALSE(db::AppControl::QuitRequested());
}

TEST(GameManager, ProposesAResolutionFromEverySixtyFrames) {
    struct Case {
        float frameTime;
        GameManager::Resolution expected;
    };
    const Case cases[] = {
        {1.0f / 60.0f, GameManager::Resolution::high},
        {1.0f / 45.0f, GameManager::Resolution::medium},
        {1.0f / 25.0f, GameManager::Resolution::low},
    };
    for (const Case& c : cases) {
        Playing s;
        // Playing has already run one frame, so 58 more make 59 and nothing may be proposed yet.
        // The single step after them is the sixtieth frame and brings the result.
        s.Step(58, c.frameTime);
        EXPECT_EQ(s.manager->proposedResolution, GameManager::Resolution::none);
        s.Step(1, c.frameTime);
        EXPECT_EQ(s.manager->proposedResolution, c.expected) << c.frameTime;
    }
}

} // namespace
} // namespace deepbreath
