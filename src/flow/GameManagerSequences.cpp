// The scripted sequences that frame a run: the splash with the continue screen, the intro
// dive, the brightness screen, the completion after the boss and the ending screen.
#include <algorithm>
#include <array>

#include "boss/Boss.h"
#include "bubbles/BubbleGenerator.h"
#include "flow/GameManager.h"
#include "flow/StoreKeys.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "player/Surface.h"
#include "player/Zunn.h"
#include "progression/ProgressionHandler.h"
#include "render/ColorHandler.h"
#include "render/WaterWobbleHolder.h"

namespace deepbreath {

namespace {
template <class T> void SetObjectActive(const db::Ref<T>& ref, bool active) {
    if (db::GameObject* o = ref.Object()) o->SetActive(active);
}
// Gives null for an unassigned reference or an object without a group. SetAlpha accepts null, so
// callers can chain the two without checks.
template <class T> db::CanvasGroup* GroupOn(const db::Ref<T>& ref) {
    db::GameObject* o = ref.Object();
    return o ? o->GetComponent<db::CanvasGroup>() : nullptr;
}
void SetAlpha(db::CanvasGroup* group, float alpha) {
    if (group) group->alpha = alpha;
}
// The portrait and landscape buttons are both offered to this helper, and the hierarchy test lets
// through only one whose layout is showing. If both were showing, the later call would win.
void SelectIfActive(const db::Ref<db::Button>& button) {
    db::GameObject* o = button.Object();
    if (o && o->ActiveInHierarchy() && db::EventSystem::Current())
        db::EventSystem::Current()->SetSelectedGameObject(o);
}
float FrameTime(const db::Component& c) { return c.GetScene().GetTime().DeltaTime(); }
float GameNow(const db::Component& c) { return static_cast<float>(c.GetScene().GetTime().GameTime()); }
} // namespace

// --- Splash ----------------------------------------------------------------------------

db::Routine GameManager::SplashRoutine() {
    phase = Phase::splash;
    // A zero duration is meant to close the wipe at once, so it is not awaited; the screen stays
    // covered during the wait and while the camera is switched on.
    FadeOut(0.0f, 1.0f);
    co_await db::WaitSeconds(2.0f);

    if (db::Camera* camera = ProgressionHandler::MainCamera()) camera->SetEnabled(true);
    SetObjectActive(headphonesCanvas, true);
    // Each of these fades is awaited because starting another one stops the one still running.
    co_await db::WaitFor(FadeIn(0.5f, -1.0f));
    co_await db::WaitSeconds(3.0f);
    co_await db::WaitFor(FadeOut(0.5f, 1.0f));

    SetObjectActive(headphonesCanvas, false);
    SetObjectActive(KLVLogo, true);
    if (ColorHandler::instance) {
        ColorHandler::instance->SetBrightness(1.0f);
        ColorHandler::instance->UpdateSliders();
    }
    if (db::Image* logo = brightnessLogo.Get()) logo->color.a = 0.0f;
    co_await db::WaitFor(FadeIn(0.5f, -1.0f));

    db::KeyValueStore* store = db::KeyValueStore::Current();
    // The value -1 stands for no finished wave and also for no store. Either way there is nothing
    // to continue, so a new game starts straight away; otherwise the continue screen is shown and
    // StartGame has to be called from outside this routine.
    const int lastWaveFinished = store ? store->GetInt(StoreKeys::LastWaveFinished, -1) : -1;
    if (lastWaveFinished == -1) {
        StartGame(false);
    } else {
        SetObjectActive(introCanvas, true);
        // Not awaited, so the overlay opens while the continue screen's own alpha rises in the
        // loop below.
        FadeIn(1.0f, -1.0f);
    }
    // The continue screen appears over half a second; the last step stays below 1.
    db::CanvasGroup* group = GroupOn(introCanvas);
    for (float t = 0.0f; t < 1.0f;) {
        SetAlpha(group, t);
        t += 2.0f * FrameTime(*this);
        co_await db::NextFrame();
    }
}

void GameManager::StartGame(bool loadGame) {
    // A second tap on the continue screen (or on the ending's restart) while the intro
    // already runs would start a second intro and dive twice.
    if (phase == Phase::intro) return;
    // Loading happens before the intro routine starts, so the progress is in place long before the
    // dive calls Begin. Each branch hides the greeting that belongs to the other case.
    if (loadGame) {
        LoadData();
        SetObjectActive(goodLuckText, false);
    } else {
        SetObjectActive(welcomeBackText, false);
    }
    // Set here as well as relied on above: the guard must already hold for a second call in the
    // same frame, whatever the routine has got to by then.
    phase = Phase::intro;
    StartRoutine(IntroRoutine());
}

void GameManager::RestartGame() {
    // Must be set before StartGame, because IntroRoutine tests it first thing to decide whether
    // the world has to be reset.
    gameRestarted = true;
    StartGame(false);
}

// Puts the swimmer, boss, waves and statistics back to their starting state without reloading the
// scene. IntroRoutine calls it once the overlay has closed, so the player does not see things
// jump. A new statistic that should not carry over into the next run needs a line here.
void GameManager::RestartWholeGame() {
    if (ProgressionHandler::instance) ProgressionHandler::instance->RestartWholeGame();
    if (Zunn::instance) Zunn::instance->RestartWholeGame();
    // These figures and the ravek object were switched on by CompleteGameRoutine and would
    // otherwise still be there in the new run.
    for (const auto& frog : surfaceFrogs) SetObjectActive(frog, false);
    SetObjectActive(ravek, false);
    frogsSaved = 0;
    everRestarted = false;
    swimStrokes = 0;
    tripleJelly = false;
    killedGreenJelly = false;
    eccoJumped = false;
    timeSpentInPreviousSave = 0.0f;
    mooseBreathless = 0;
    if (Boss::instance) Boss::instance->RestartWholeGame();
    if (BubbleGenerator::instance) BubbleGenerator::instance->SetSpawningRandomBubbles(true);
}

// --- Intro ------------------------------------------------------------------------------

db::Routine GameManager::IntroRoutine() {
    // On a restart the overlay closes before the reset and is opened again further down, once the
    // swimmer has been put at the intro position.
    if (gameRestarted) {
        co_await db::WaitFor(FadeOut(0.7f, -1.0f));
        RestartWholeGame();
    }
    db::Audio::PostEvent(s_gameStart, &GetGameObject());
    if (db::Animation* logoAnim = KLVLogoAnim.Get()) logoAnim->Play();

    // The continue screen is faded out only if it is showing. A new game or a restart from the
    // ending skips the half second.
    if (introCanvas && introCanvas->GetGameObject().ActiveInHierarchy()) {
        db::CanvasGroup* group = GroupOn(introCanvas);
        for (float t = 0.0f; t < 1.0f;) {
            SetAlpha(group, 1.0f - t);
            t += 2.0f * FrameTime(*this);
            co_await db::NextFrame();
        }
    }

    SetObjectActive(introCanvas, false);
    SetObjectActive(endingCanvas, false);
    // Stays active until just before the routine begins to wait for the first stroke.
    SetObjectActive(blockerCanvas, true);
    SetObjectActive(credits, false);
    if (WaterWobbleHolder::instance) WaterWobbleHolder::instance->SetWobbleSpeed();

    SetUpResolutionAndFrameRate();
    co_await db::WaitSeconds(0.5f);

    Zunn* zunn = Zunn::instance;
    // While parented here the swimmer follows the intro position, whose animator later plays the
    // dive path. The parent is removed again at the moment of the dive.
    if (zunn && zunn->introPos) zunn->GetTransform().SetParent(zunn->introPos.Get());
    if (BubbleGenerator::instance) BubbleGenerator::instance->UpdateFrequency(BubbleGenerator::instance->introFrequency);

    // Both branches hold the sequence before input is accepted: a restart only for the 0.7 second
    // fade, a first start for six seconds.
    if (gameRestarted)
        co_await db::WaitFor(FadeIn(0.7f, 1.0f));
    else
        co_await db::WaitSeconds(6.0f);

    SetObjectActive(KLVLogo, false);
    SetObjectActive(blockerCanvas, false);

    while (!db::Input::GetButtonDown("Stroke")) co_await db::NextFrame();

    // Fetched again after the waits, since the instance may have changed or gone while the routine
    // was suspended. The same is done after the next wait.
    zunn = Zunn::instance;
    if (zunn && zunn->anim) zunn->anim->SetTrigger("StartGame");
    if (zunn && zunn->introPos)
        if (auto* introAnim = zunn->introPos->Owner().GetComponent<db::Animator>()) introAnim->Play("Zunn Dive Pos");
    // Gives the two animations time to play before control passes to the player; changing either
    // one's length means adjusting this number.
    co_await db::WaitSeconds(2.3f);

    // The dive.
    startGameTime = GameNow(*this);
    if (ProgressionHandler::instance) ProgressionHandler::instance->Begin();
    zunn = Zunn::instance;
    if (zunn) {
        // Detached before direction and speed are set, so that the animated parent no longer moves
        // the swimmer once free movement begins.
        zunn->GetTransform().SetParent(nullptr);
        if (zunn->anim) zunn->anim->CrossFade("Boost", 0.0f);
        zunn->playable = true;
        db::Camera* camera = ProgressionHandler::MainCamera();
        const float h = camera ? camera->orthographicSize : 0.0f;
        // One vector gives both the direction the swimmer points in and the initial speed, so the
        // body lines up with its motion. The downward part grows with the camera's size: an h of
        // 10 gives (1, -9), and without a camera it is (1, -4).
        const glm::vec2 d(1.0f, -0.5f * h - 4.0f);
        zunn->GetTransform().SetUp(glm::vec3(d, 0.0f));
        zunn->involuntarySpeed = d;
        if (Surface::instance) Surface::instance->Splash(zunn->GetTransform().Position().x, false);
        zunn->targeting = false;
    }
    // Pausing is released only now that the swimmer is playable. After a restart from the ending
    // this also lifts the lock set by CompleteGameRoutine.
    pauseLocked = false;
    phase = Phase::playing;
    SetObjectActive(ingameCanvas, true);
}

// --- Brightness screen -------------------------------------------------------------------

void GameManager::AjustBrightness() { StartRoutine(BrightnessRoutine()); }

db::Routine GameManager::BrightnessRoutine() {
    // Locked while the screen is up, so the player cannot unpause the game behind it; the lock is
    // released only after the pause canvas is back.
    pauseLocked = true;
    SetObjectActive(pauseCanvas, false);
    SetAlpha(GroupOn(brightnessCanvas), 1.0f);
    SetObjectActive(brightnessCanvas, true);
    for (const auto& object : introBrightnessObjects) SetObjectActive(object, false);
    stuckInIntro = true;
    // Lets one frame pass before input is read. Otherwise the press that opened this screen could
    // count as Submit and close it immediately.
    co_await db::NextFrame();
    // There are two ways out: the Submit button, read here, and ContinueIntro, which clears the
    // same flag from outside.
    while (stuckInIntro) {
        if (db::Input::GetButtonDown("Submit")) stuckInIntro = false;
        // The splash left the logo transparent; it comes back over half a second of real time
        // (the game is paused behind this screen).
        if (db::Image* logo = brightnessLogo.Get())
            logo->color.a = std::min(1.0f, logo->color.a + 2.0f * realDeltaTime);
        co_await db::NextFrame();
    }
    SetObjectActive(brightnessCanvas, false);
    SetObjectActive(pauseCanvas, true);
    pauseLocked = false;
}

// --- Completion and ending ---------------------------------------------------------------

void GameManager::CompleteGame() { StartRoutine(CompleteGameRoutine()); }

db::Routine GameManager::CompleteGameRoutine() {
    phase = Phase::completed;
    // Taken before the waits, so the closing sequence does not add to the run's time.
    endGameTime = GameNow(*this);
    Zunn* zunn = Zunn::instance;
    if (zunn) {
        // The swimmer loses control for the whole sequence, about 21 seconds, so it is made
        // invulnerable and given full oxygen before the player's input is taken away.
        zunn->debugInvulnerable = true;
        zunn->oxygen = zunn->maxOxygen;
        if (zunn->anim) zunn->anim->SetBool("CompletedGame", true);
        zunn->SetHasControl(false);
    }
    SetObjectActive(ingameCanvas, false);
    // Not released in this routine or the ending; the next intro does that at its dive.
    pauseLocked = true;
    co_await db::WaitSeconds(6.0f);

    if (ProgressionHandler::instance) ProgressionHandler::instance->CompleteGame();
    SetObjectActive(credits, true);
    // One resting figure per rescued frog, as many as the scene provides.
    const int shown = std::min<int>(frogsSaved, static_cast<int>(surfaceFrogs.size()));
    for (int i = 0; i < shown; ++i) {
        db::SpriteRenderer* frog = surfaceFrogs[static_cast<size_t>(i)].Get();
        // An empty slot still uses up one of the count, so fewer figures appear than frogs were
        // saved.
        if (!frog) continue;
        if (zunn) frog->color = zunn->frogColor;
        frog->GetGameObject().SetActive(true);
    }
    // An exact match: a total of 10 or 12 does not show it.
    if (frogsSaved == 11) SetObjectActive(ravek, true);
    co_await db::WaitSeconds(15.0f);

    zunn = Zunn::instance;
    if (zunn) {
        // The refill from the start of the sequence is replaced by a little over half: a maximum
        // of 100 gives 55. It is set before control returns.
        zunn->oxygen = 0.55f * zunn->maxOxygen;
        zunn->SetHasControl(true);
    }
}

void GameManager::Ending() { StartRoutine(EndingRoutine()); }

// Raises all given groups together over one second; null entries are skipped by SetAlpha. The span
// does not own its array, so the caller must keep it alive until the routine ends. EndingRoutine
// does so by holding its arrays as locals across the co_await.
db::Routine GameManager::FadeInGroups(std::span<db::CanvasGroup* const> groups) {
    // The first step runs in the calling frame.
    float t = 0.0f;
    while (t < 1.0f) {
        t += FrameTime(*this);
        for (db::CanvasGroup* g : groups) SetAlpha(g, t);
        co_await db::NextFrame();
    }
    // The loop can overshoot: steps of 0.4 seconds set 0.4, 0.8 and 1.2. This brings the final
    // alpha to exactly 1.
    for (db::CanvasGroup* g : groups) SetAlpha(g, 1.0f);
}

db::Routine GameManager::EndingRoutine() {
    phase = Phase::ending;
    co_await db::WaitSeconds(6.0f);

    const std::array<db::CanvasGroup*, 1> endingGroup{endingCanvasGroup};
    const std::array<db::CanvasGroup*, 2> welcome{ending.welcomePortrait.Get(), ending.welcomeLandscape.Get()};
    const std::array<db::CanvasGroup*, 2> link{ending.linkPortrait.Get(), ending.linkLandscape.Get()};
    const std::array<db::CanvasGroup*, 2> password{ending.passwordPortrait.Get(), ending.passwordLandscape.Get()};
    const std::array<db::CanvasGroup*, 2> restart{ending.restartPortrait.Get(), ending.restartLandscape.Get()};

    SetObjectActive(endingCanvas, true);
    // Welcome and password are only made transparent, while the link and restart groups are
    // switched off, which keeps their buttons out of reach until their turn.
    for (db::CanvasGroup* g : welcome) SetAlpha(g, 0.0f);
    SetObjectActive(ending.linkPortrait, false);
    SetObjectActive(ending.linkLandscape, false);
    for (db::CanvasGroup* g : password) SetAlpha(g, 0.0f);
    SetObjectActive(ending.restartPortrait, false);
    SetObjectActive(ending.restartLandscape, false);

    co_await FadeInGroups(endingGroup);
    co_await db::WaitSeconds(1.0f);
    co_await FadeInGroups(welcome);
    co_await db::WaitSeconds(1.0f);

    // The link groups' alpha is not zeroed first. That works because nothing is awaited between
    // here and FadeInGroups, whose first step sets a low alpha in the same frame.
    SetObjectActive(ending.linkPortrait, true);
    SetObjectActive(ending.linkLandscape, true);
    // Has to follow the activation, as SelectIfActive ignores a button that is not active in the
    // hierarchy.
    SelectIfActive(ending.linkButtonPortrait);
    SelectIfActive(ending.linkButtonLandscape);
    co_await FadeInGroups(link);
    co_await db::WaitSeconds(1.0f);

    co_await FadeInGroups(password);
    co_await db::WaitSeconds(3.0f);

    // Switched on last, so a restart cannot be chosen from these groups before the earlier ones
    // have been shown.
    SetObjectActive(ending.restartPortrait, true);
    SetObjectActive(ending.restartLandscape, true);
    co_await FadeInGroups(restart);

    AwardAchievements();
}

} // namespace deepbreath
