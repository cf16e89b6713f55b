/*
 * Drives the overall flow of the game: start-up, pausing, screen fades, restarting a wave and
 * quitting. Longer sequences are routines that wait for one another, such as a restart that fades
 * out, resets the wave and fades in again. While pauseLocked is set, Pause, Unpause, Quit and a
 * manual restart do nothing, and phase records the stage the game is in. Fades advance by
 * realDeltaTime, which Update measures once a frame, so they keep moving while the time scale is
 * 0.
 */
#include "flow/GameManager.h"
#include "flow/PlayerSettings.h"

#include <array>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/app/AppControl.h"
#include "platform/audio/Audio.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiMethods.h"
#include "progression/ProgressionHandler.h"

namespace deepbreath {

GameManager* GameManager::instance = nullptr;

namespace {
// Does nothing when the reference has no object, so callers need not check optional scene objects.
template <class T> void SetObjectActive(const db::Ref<T>& ref, bool active) {
    if (db::GameObject* o = ref.Object()) o->SetActive(active);
}
// Asks about the hierarchy, not just the object's own flag: a panel that is switched on under a
// hidden parent counts as closed.
template <class T> bool ObjectActiveInHierarchy(const db::Ref<T>& ref) {
    db::GameObject* o = ref.Object();
    return o && o->ActiveInHierarchy();
}
// False both when there is no ProgressionHandler and when it has no current wave. Restarting
// depends on this.
bool WaveIsCurrent() {
    return ProgressionHandler::instance && ProgressionHandler::instance->CurrentWave() != nullptr;
}
} // namespace

void GameManager::EndingSettings::Fields(db::FieldVisitor& v) {
    db::Field(v, "welcomePortrait", welcomePortrait);
    db::Field(v, "welcomeLandscape", welcomeLandscape);
    db::Field(v, "linkPortrait", linkPortrait);
    db::Field(v, "linkLandscape", linkLandscape);
    db::Field(v, "passwordPortrait", passwordPortrait);
    db::Field(v, "passwordLandscape", passwordLandscape);
    db::Field(v, "restartPortrait", restartPortrait);
    db::Field(v, "restartLandscape", restartLandscape);
    db::Field(v, "linkButtonLandscape", linkButtonLandscape);
    db::Field(v, "linkButtonPortrait", linkButtonPortrait);
}

void GameManager::Fields(db::FieldVisitor& v) {
    db::Field(v, "quickStart", quickStart);
    db::Field(v, "quickStartBoss", quickStartBoss);
    db::Field(v, "fadeMaxRot", fadeMaxRot);
    db::Field(v, "pauseCanvas", pauseCanvas);
    db::Field(v, "ingameCanvas", ingameCanvas);
    db::Field(v, "fadeCanvas", fadeCanvas);
    db::Field(v, "brightnessCanvas", brightnessCanvas);
    db::Field(v, "brightnessLogo", brightnessLogo);
    db::Field(v, "headphonesCanvas", headphonesCanvas);
    db::Field(v, "introCanvas", introCanvas);
    db::Field(v, "endingCanvas", endingCanvas);
    db::Field(v, "blockerCanvas", blockerCanvas);
    db::Field(v, "credits", credits);
    db::Field(v, "ravek", ravek);
    db::Field(v, "introBrightnessObjects", introBrightnessObjects);
    db::Field(v, "surfaceFrogs", surfaceFrogs);
    db::Field(v, "KLVLogo", KLVLogo);
    db::Field(v, "KLVLogoAnim", KLVLogoAnim);
    db::Field(v, "goodLuckText", goodLuckText);
    db::Field(v, "welcomeBackText", welcomeBackText);
    db::Field(v, "ending", ending);
    db::Field(v, "s_gameStart", s_gameStart);
    db::Field(v, "restartButton", restartButton);
    db::Field(v, "resolutionButtonText", resolutionButtonText);
    db::Field(v, "targetFpsButtonText", targetFpsButtonText);
    db::Field(v, "orientationButtonText", orientationButtonText);
    db::Field(v, "effectsVolumeButtonText", effectsVolumeButtonText);
    db::Field(v, "ambienceVolumeButtonText", ambienceVolumeButtonText);
    db::Field(v, "shakeButtonText", shakeButtonText);
    db::Field(v, "reduceFlashesButtonText", reduceFlashesButtonText);
    db::Field(v, "fullscreenButtonText", fullscreenButtonText);
    db::Field(v, "rumbleButtonText", rumbleButtonText);
    db::Field(v, "mainPauseMenu", mainPauseMenu);
    db::Field(v, "optionsMenu", optionsMenu);
    db::Field(v, "languageMenu", languageMenu);
    db::Field(v, "moreOptionsMenu", moreOptionsMenu);
    db::Field(v, "controlsMenu", controlsMenu);
    db::Field(v, "s_pause", s_pause);
    db::Field(v, "s_unpause", s_unpause);
    db::Field(v, "s_fade", s_fade);
    db::Field(v, "debugMenu", debugMenu);
    db::Field(v, "fpsCounter", fpsCounter);
    db::Field(v, "debugSelect", debugSelect);
    db::Field(v, "invulnerableSelect", invulnerableSelect);
    db::Field(v, "fastForwardSelect", fastForwardSelect);
}

// --- Creation, start and the frame ------------------------------------------------------

void GameManager::Awake() {
    originalRes = glm::vec2(static_cast<float>(db::Screen::Width()), static_cast<float>(db::Screen::Height()));
    db::Screen::SetTargetFrameRate(60);
    // Set without a check, so the manager that wakes last becomes the current one.
    instance = this;
    PlayerSettings::Load();
    // The ending's routine, the largest of all, runs once at the very end: its frame now.
    db::Routine::Reserve(1, [this] { return EndingRoutine(); });
    for (const auto& frog : surfaceFrogs) SetObjectActive(frog, false);
    SetObjectActive(ravek, false);
    // FadeInRoutine does not switch this canvas on itself, so it has to be active before the
    // FadeIn below.
    SetObjectActive(fadeCanvas, true);
    SetObjectActive(ingameCanvas, false);
    SetObjectActive(pauseCanvas, false);
    // Looked up before the first fade, because SetFadeAlpha and SetRotatorAngle silently do
    // nothing while these pointers are null.
    if (db::GameObject* fade = fadeCanvas.Object()) {
        fadeCanvasGroup = fade->GetComponent<db::CanvasGroup>();
        fadeCanvasRotator = fade->GetTransform().Find("Rotator");
    }
    if (db::GameObject* endingObject = endingCanvas.Object())
        endingCanvasGroup = endingObject->GetComponent<db::CanvasGroup>();
    // A rotSpeed of 0 selects the plain alpha fade, without the rotator or the fade sound.
    FadeIn(1.0f, 0.0f);
    // Keeps Pause from acting during start-up, including the calls made by the focus and suspend
    // handlers.
    pauseLocked = true;
}

// Clears the pointer only if it is still this object. If a second manager has woken and taken
// over, destroying the first must leave the second in place.
GameManager::~GameManager() {
    if (instance == this) instance = nullptr;
}

void GameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Replaces the originalRes taken in Awake once the orientation has been applied. On a screen of
// 1920 by 1080 in LandscapeLeft the two sides are swapped and it becomes 1080 by 1920.
void GameManager::Start() {
    quickStart = false;
    // Not stored back: until the player picks one, each start follows the device (and a
    // first frame that saved the settings, durably, cost more than the rest of it).
    ApplyOrientation(StoredOrientation());
    // The native size is kept upright, as a phone reports it, so that the resolution steps
    // turn it the right way whichever way the device itself stands.
    if (orientation == db::ScreenOrientation::LandscapeLeft)
        originalRes = glm::vec2(static_cast<float>(db::Screen::Height()), static_cast<float>(db::Screen::Width()));
    else
        originalRes = glm::vec2(static_cast<float>(db::Screen::Width()), static_cast<float>(db::Screen::Height()));
    db::Screen::ConfineCursor(true);
    StartRoutine(SplashRoutine());
}

void GameManager::Update() {
    const db::Time& time = GetScene().GetTime();

    // 1. Frame-rate measurement over stretches of 60 frames (frames counted from 1).
    totalDeltaTime += time.DeltaTime();
    if ((time.FrameCount() + 1) % 60 == 0) {
        // Both limits are strict: a sum of 1.5 over the 60 frames, 0.025 a frame, proposes medium,
        // while exactly 1.0 still proposes high.
        proposedResolution = totalDeltaTime > 2.0f   ? Resolution::low
                             : totalDeltaTime > 1.0f ? Resolution::medium
                                                     : Resolution::high;
        // Starts the next stretch from zero; otherwise the sum would keep growing and the proposal
        // would sink to low.
        totalDeltaTime = 0.0f;
    }

    // 2. Pause input. With the keyboard an open sub-menu closes first.
    if (db::Input::GetButtonDown("Pause") && !pauseLocked) {
        // A press on a pad unpauses whichever panel is open. A press on the keyboard does so only
        // when none of the four panels is active in the hierarchy.
        if (!paused) {
            Pause();
        } else if (!db::Input::LastControllerIsKeyboard() ||
                   (!ObjectActiveInHierarchy(languageMenu) && !ObjectActiveInHierarchy(optionsMenu) &&
                    !ObjectActiveInHierarchy(moreOptionsMenu) && !ObjectActiveInHierarchy(controlsMenu))) {
            Unpause();
        } else {
            HideLanguages();
            HideMoreOptions();
            HideControls();
            HideOptions();
        }
    }

    // 3. The real-time clock that fades use.
    const float now = RealNow();
    // The fade routines divide this by their duration to get their progress for the frame, which
    // is why they still move while the game is paused.
    realDeltaTime = now - lastRealTime;
    lastRealTime = now;

    // 4. The effect pause counts down in real time, not while the pause menu is open.
    if (effectPauseTimer != 0.0f && !paused) {
        // With 0.05 left and frames of 0.016, the timer goes 0.034, 0.018, 0.002, -0.014, and the
        // pause ends in the fourth frame.
        effectPauseTimer -= realDeltaTime;
        if (effectPauseTimer <= 0.0f) {
            // Set to exactly 0, because the enclosing test treats any other value as a pause in
            // progress.
            effectPauseTimer = 0.0f;
            GetScene().GetTime().SetTimeScale(1.0f);
        }
    }
}

// Copied after the frame's updates, so during the next Update wasPaused still tells how the
// previous frame ended.
void GameManager::LateUpdate() { wasPaused = paused; }

float GameManager::RealNow() const { return static_cast<float>(GetScene().GetTime().RealTime()); }

// The argument is ignored: gaining focus calls Pause just as losing it does. Pause itself returns
// early if the game is already paused or locked.
void GameManager::OnApplicationFocus(bool /*focused*/) { Pause(); }

void GameManager::OnApplicationPause(bool /*suspended*/) { Pause(); }

// --- Pause -------------------------------------------------------------------------------

void GameManager::Pause() {
    // The guard makes repeated calls harmless, so the sound is not posted twice and the canvases
    // are not switched again.
    if (paused || pauseLocked) return;
    db::Audio::PostEvent(s_pause, &GetGameObject());
    paused = true;
    GetScene().GetTime().SetTimeScale(0.0f);
    SetObjectActive(pauseCanvas, true);
    // The options' own sub-panels close with them, or they would open over the main menu.
    SetObjectActive(moreOptionsMenu, false);
    SetObjectActive(controlsMenu, false);
    HideOptions();
    SetObjectActive(ingameCanvas, false);
    // The same condition that RestartWaveManually tests, so the button cannot be used when the
    // restart would be refused.
    if (db::Button* restart = restartButton.Get()) restart->interactable = WaveIsCurrent();
}

void GameManager::Unpause() {
    if (!paused || pauseLocked) return;
    db::Audio::PostEvent(s_unpause, &GetGameObject());
    paused = false;
    // Pause overwrote the scale with 0, so the fast-forward speed has to be chosen again here.
    GetScene().GetTime().SetTimeScale(fastForwarding ? 3.0f : 1.0f);
    SetObjectActive(pauseCanvas, false);
    SetObjectActive(ingameCanvas, true);
}

// Returns at once; the routine freezes the game later. delayFrames counts frames, while duration
// is in real seconds.
void GameManager::EffectPause(int delayFrames, float duration) {
    StartRoutine(EffectPauseRoutine(delayFrames, duration));
}

db::Routine GameManager::EffectPauseRoutine(int delayFrames, float duration) {
    // A delay of 0 skips the loop, so the time scale is set without waiting for a frame.
    for (int i = 0; i < delayFrames; ++i) co_await db::NextFrame();
    GetScene().GetTime().SetTimeScale(0.0f);
    // Only starts the countdown. The routine ends here, and Update brings the time scale back when
    // the timer runs out.
    effectPauseTimer = duration;
}

// --- Fades -------------------------------------------------------------------------------

void GameManager::SetFadeAlpha(float alpha) {
    if (fadeCanvasGroup) fadeCanvasGroup->alpha = alpha;
}

void GameManager::SetRotatorAngle(float degrees) {
    if (fadeCanvasRotator) fadeCanvasRotator->SetLocalRotation(db::RotationZ(degrees));
}

// Stops a running fade first, in either direction, since two fades would both write the same alpha
// and angle. The returned handle lets a caller wait for the end, as WaveRestartRoutine does.
db::RoutineHandle GameManager::FadeOut(float duration, float rotSpeed) {
    if (!currentFadeRoutine.IsNone()) StopRoutine(currentFadeRoutine);
    currentFadeRoutine = db::RoutineHandle{};
    currentFadeRoutine = StartRoutine(FadeOutRoutine(duration, rotSpeed));
    return currentFadeRoutine;
}

// Shares currentFadeRoutine with FadeOut, so a fade in also cuts short a fade out that is still
// running.
db::RoutineHandle GameManager::FadeIn(float duration, float rotSpeed) {
    if (!currentFadeRoutine.IsNone()) StopRoutine(currentFadeRoutine);
    currentFadeRoutine = db::RoutineHandle{};
    currentFadeRoutine = StartRoutine(FadeInRoutine(duration, rotSpeed));
    return currentFadeRoutine;
}

// Covers the screen in one of two ways. With rotSpeed 0 the alpha rises from 0 to 1; otherwise the
// alpha is 1 from the start and the rotator turns from fadeMaxRot * rotSpeed to 0. With a
// fadeMaxRot of 90 and a rotSpeed of -1 it goes from -90 through -45 at half time to 0.
db::Routine GameManager::FadeOutRoutine(float duration, float rotSpeed) {
    SetObjectActive(fadeCanvas, true);
    SetRotatorAngle(fadeMaxRot);
    if (rotSpeed != 0.0f) {
        db::Audio::PostEvent(s_fade, &GetGameObject());
        SetFadeAlpha(1.0f);
    }
    // Handled apart from the loop, which would divide by this duration.
    if (duration == 0.0f) {
        SetObjectActive(fadeCanvas, true);
        SetFadeAlpha(1.0f);
        SetRotatorAngle(0.0f);
        co_return;
    }
    float t = 0.0f;
    while (t < 1.0f) {
        // A duration of 0.7 and a frame of 0.035 add 0.05, so the fade takes about 20 frames. The
        // clamp keeps a long frame from overshooting the end position.
        t = db::Clamp01(t + realDeltaTime / duration);
        if (rotSpeed != 0.0f)
            SetRotatorAngle(db::Lerp(fadeMaxRot * rotSpeed, 0.0f, t));
        else
            SetFadeAlpha(t);
        // The pass that reaches 1 waits a frame as well, so the finished cover is set for a frame
        // before a waiting caller goes on.
        co_await db::NextFrame();
    }
    SetFadeAlpha(1.0f);
}

// The reverse of FadeOutRoutine: the alpha falls from 1 to 0, or the rotator turns from 0 to
// fadeMaxRot * rotSpeed with the alpha held at 1.
db::Routine GameManager::FadeInRoutine(float duration, float rotSpeed) {
    float t = 0.0f;
    if (rotSpeed != 0.0f) {
        SetFadeAlpha(1.0f);
        // Angle 0 is where a rotating fade out stops, so the uncovering starts from the same
        // position.
        SetRotatorAngle(0.0f);
    }
    if (duration == 0.0f) {
        SetFadeAlpha(0.0f);
        SetObjectActive(fadeCanvas, false);
        co_return;
    }
    while (t < 1.0f) {
        t = db::Clamp01(t + realDeltaTime / duration);
        if (rotSpeed != 0.0f)
            SetRotatorAngle(db::Lerp(0.0f, fadeMaxRot * rotSpeed, t));
        else
            SetFadeAlpha(1.0f - t);
        co_await db::NextFrame();
    }
    // The rotating fade has kept the alpha at 1 until now, so this is where it is cleared; the
    // canvas is then switched off until the next FadeOut.
    SetFadeAlpha(0.0f);
    SetObjectActive(fadeCanvas, false);
}

// --- Game over, restart, quit ------------------------------------------------------------

void GameManager::GameOver(float delay) {
    // Without a current wave there is nothing to restart, so the call leaves the death count, the
    // lock and the phase untouched.
    if (!WaveIsCurrent()) return;
    // A restart chosen from the menu is not counted as a death.
    if (!manualRestart) ++deaths;
    // Held until WaveRestartRoutine has reset the wave, so the game cannot be paused or restarted
    // by hand in between.
    pauseLocked = true;
    phase = Phase::restarting;
    StartRoutine(WaveRestartRoutine(delay));
}

db::Routine GameManager::WaveRestartRoutine(float delay) {
    co_await db::WaitSeconds(delay);
    // Waits for the full cover, so the reset below happens out of sight. The rotation goes from
    // -fadeMaxRot to 0 here and from 0 to +fadeMaxRot in the FadeIn at the end, so it carries on
    // in the same direction.
    co_await db::WaitFor(FadeOut(0.7f, -1.0f));
    everRestarted = true;
    if (ProgressionHandler::instance) ProgressionHandler::instance->Restart();
    frogsSavedThisWave = 0; // rescues of the failed attempt do not count
    // Must come before Unpause, which returns without doing anything while the lock is set.
    pauseLocked = false;
    // Set before the fade in, so the game already counts as playing while the screen is being
    // uncovered.
    phase = Phase::playing;
    Unpause(); // acts only when the restart was chosen from the pause menu
    co_await db::WaitFor(FadeIn(0.7f, 1.0f));
}

// The lock check refuses a second restart while one is under way.
void GameManager::RestartWaveManually() {
    if (!WaveIsCurrent() || pauseLocked) return;
    // Needed only during the call: GameOver reads the flag before it returns, and the routine it
    // starts does not look at it.
    manualRestart = true;
    GameOver(0.0f);
    manualRestart = false;
}

// The lock is taken here and QuitRoutine does not release it, so a second Quit or an Unpause has
// no effect during the fade.
void GameManager::Quit() {
    if (pauseLocked) return;
    pauseLocked = true;
    phase = Phase::quitting;
    StartRoutine(QuitRoutine());
}

db::Routine GameManager::QuitRoutine() {
    // Works from the pause menu too, since the fade runs on real time.
    co_await db::WaitFor(FadeOut(1.0f, 1.0f));
    db::AppControl::RequestQuit();
}

const char* GameManager::StateName() const {
    // "paused" replaces only the playing phase. During a restart chosen from the pause menu,
    // paused is still true but the result is "restarting".
    if (paused && phase == Phase::playing) return "paused";
    switch (phase) {
    case Phase::splash: return "splash";
    case Phase::intro: return "intro";
    case Phase::playing: return "playing";
    case Phase::restarting: return "restarting";
    case Phase::completed: return "completed";
    case Phase::ending: return "ending";
    case Phase::quitting: return "quitting";
    }
    // Reached only if phase holds a value outside the cases above.
    return "playing";
}

void GameManager::RegisterMenuMethods() {
    using M = db::UiMethods;
    using G = GameManager;
    M::Register<G>("Pause", &G::Pause);
    M::Register<G>("Unpause", &G::Unpause);
    M::Register<G>("RestartWaveManually", &G::RestartWaveManually);
    M::Register<G>("Quit", &G::Quit);
    M::Register<G>("DeleteData", &G::DeleteData);
    M::Register<G>("StartGame", &G::StartGame);
    M::Register<G>("RestartGame", &G::RestartGame);
    M::Register<G>("AjustBrightness", &G::AjustBrightness);
    M::Register<G>("ContinueIntro", &G::ContinueIntro);
    M::Register<G>("DisplayOptions", &G::DisplayOptions);
    M::Register<G>("HideOptions", &G::HideOptions);
    M::Register<G>("DisplayLanguages", &G::DisplayLanguages);
    M::Register<G>("HideLanguages", &G::HideLanguages);
    M::Register<G>("ToggleResolution", &G::ToggleResolution);
    // Registered through a lambda because the menu supplies an integer, which has to be cast to
    // Resolution; the cast does no range check.
    M::RegisterWith<G>("SetResolution", [](G& g, const db::UiArgument& a) {
        g.SetResolution(static_cast<Resolution>(a.intValue));
    });
    M::Register<G>("ToggleTargetFPS", &G::ToggleTargetFPS);
    M::Register<G>("SetTargetFPS", &G::SetTargetFPS);
    M::Register<G>("ToggleOrientation", &G::ToggleOrientation);
    M::Register<G>("ToggleEffectsVolume", &G::ToggleEffectsVolume);
    M::Register<G>("ToggleAmbienceVolume", &G::ToggleAmbienceVolume);
    M::Register<G>("ToggleShakeStrength", &G::ToggleShakeStrength);
    M::Register<G>("ToggleReduceFlashes", &G::ToggleReduceFlashes);
    M::Register<G>("ToggleFullscreen", &G::ToggleFullscreen);
    M::Register<G>("ToggleRumble", &G::ToggleRumble);
    M::Register<G>("DisplayMoreOptions", &G::DisplayMoreOptions);
    M::Register<G>("HideMoreOptions", &G::HideMoreOptions);
    M::Register<G>("DisplayControls", &G::DisplayControls);
    M::Register<G>("HideControls", &G::HideControls);
    // Only the value 1 means landscape; any other integer, 0 included, selects portrait.
    M::RegisterWith<G>("SetOrientation", [](G& g, const db::UiArgument& a) {
        g.SetOrientation(a.intValue == 1 ? db::ScreenOrientation::LandscapeLeft : db::ScreenOrientation::Portrait);
    });
    M::Register<G>("DebugModeOn", &G::DebugModeOn);
    M::Register<G>("DebugToggleFastForward", &G::DebugToggleFastForward);
    M::Register<G>("DebugToggleInvulnerability", &G::DebugToggleInvulnerability);
    M::Register<G>("DebugKillAll", &G::DebugKillAll);
}

} // namespace deepbreath

std::span<const db::EnumEntry> db::EnumTraits<deepbreath::GameManager::Resolution>::Entries() {
    // Static, because the returned span only points at the array and would dangle if the array
    // were a local that ended with the call.
    static constexpr std::array<db::EnumEntry, 4> entries{{{"none", 0}, {"low", 1}, {"medium", 2}, {"high", 3}}};
    return entries;
}
