#pragma once
// The game as a whole, one per scene (GameManager::instance): whether play is paused and
// whether pause requests are refused for the moment (pauseLocked), the black fade overlay
// (alpha fades and the rotating "Rotator" wipe, both in real time so that they run while
// game time stands still), the short effect pause, game over and the restart of the
// current wave, and quitting. It also runs the splash, intro, completion and ending
// sequences, keeps and saves the play statistics, runs the pause and options menus and
// carries the debug switches. Other subsystems read and write its statistics directly.
//
// Where the bodies live:
//   GameManager.cpp          creation, start, frame step, pause, effect pause, fades,
//                            game over and wave restart, quit, focus
//   GameManagerSave.cpp      saved progress and statistics
//   GameManagerSequences.cpp splash, intro, brightness screen, completion, ending
//   GameManagerOptions.cpp   pause panels, resolution, frame rate, orientation, the
//                            player's volumes, shake, flashes and fullscreen; the
//                            controls panel is flow/ControlsMenu.h
//   GameManagerDebug.cpp     debug menu
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/app/Screen.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace db {
class Animation;
class Button;
class Canvas;
class CanvasGroup;
class Image;
class SpriteRenderer;
class Text;
class Transform;
} // namespace db

namespace deepbreath {

class GameManager : public db::Component {
public:
    // Render resolution steps; 0 means that none has been chosen yet.
    enum class Resolution : int32_t { none = 0, low = 1, medium = 2, high = 3 };

    // The ending screen's groups, one member of each pair per screen layout.
    struct EndingSettings {
        db::Ref<db::CanvasGroup> welcomePortrait, welcomeLandscape;
        db::Ref<db::CanvasGroup> linkPortrait, linkLandscape;
        db::Ref<db::CanvasGroup> passwordPortrait, passwordLandscape;
        db::Ref<db::CanvasGroup> restartPortrait, restartLandscape;
        db::Ref<db::Button> linkButtonLandscape, linkButtonPortrait;
        void Fields(db::FieldVisitor& v);
    };

    // --- Fields, in the order the scene lists them -----------------------------------
    bool wasPaused = false;          // `paused` at the end of the previous frame
    bool paused = false;
    bool pauseLocked = false;        // pause, unpause, quit and manual restart are refused
    float effectPauseTimer = 0.0f;   // real seconds left of an effect pause
    float lastRealTime = 0.0f;
    float realDeltaTime = 0.0f;      // real seconds since the previous frame; fades use it
    float totalDeltaTime = 0.0f;     // frame times since the last frame-rate measurement
    bool quickStart = false;
    bool quickStartBoss = false;
    // Play statistics, written by the creatures and the swimmer.
    bool everRestarted = false;
    int swimStrokes = 0;
    bool tripleJelly = false;
    bool killedGreenJelly = false;
    bool eccoJumped = false;
    float timeSpentInPreviousSave = 0.0f;
    int mooseBreathless = 0;
    float fadeMaxRot = 30.0f;
    float startGameTime = 0.0f;      // game time of the current run's dive; 0 before it
    float endGameTime = 0.0f;
    db::ScreenOrientation orientation = db::ScreenOrientation::Portrait;
    bool gameRestarted = false;
    bool fastForwarding = false;
    bool debugMode = false;

    static GameManager* instance;

    db::Ref<db::Canvas> pauseCanvas;
    db::Ref<db::Canvas> ingameCanvas;
    db::Ref<db::Canvas> fadeCanvas;  // holds a child transform named "Rotator"
    db::Ref<db::Canvas> brightnessCanvas;
    db::Ref<db::Image> brightnessLogo;
    db::Ref<db::Canvas> headphonesCanvas;
    db::Ref<db::Canvas> introCanvas;
    db::Ref<db::Canvas> endingCanvas;
    db::Ref<db::Canvas> blockerCanvas;
    db::Ref<db::GameObject> credits;
    db::Ref<db::GameObject> ravek;
    std::vector<db::Ref<db::GameObject>> introBrightnessObjects;
    std::vector<db::Ref<db::SpriteRenderer>> surfaceFrogs;
    db::Ref<db::Canvas> KLVLogo;
    db::Ref<db::Animation> KLVLogoAnim;
    db::Ref<db::GameObject> goodLuckText;
    db::Ref<db::GameObject> welcomeBackText;
    EndingSettings ending;
    std::string s_gameStart;
    db::Ref<db::Button> restartButton;
    db::Ref<db::Text> resolutionButtonText;
    db::Ref<db::Text> targetFpsButtonText;
    db::Ref<db::Text> orientationButtonText;
    db::Ref<db::Text> effectsVolumeButtonText;
    db::Ref<db::Text> ambienceVolumeButtonText;
    db::Ref<db::Text> shakeButtonText;
    db::Ref<db::Text> reduceFlashesButtonText;
    db::Ref<db::Text> fullscreenButtonText;
    db::Ref<db::Text> rumbleButtonText;
    db::Ref<db::GameObject> mainPauseMenu;
    db::Ref<db::GameObject> optionsMenu;
    db::Ref<db::GameObject> languageMenu;
    db::Ref<db::GameObject> moreOptionsMenu; // the player's settings, opened from the options
    db::Ref<db::GameObject> controlsMenu;    // the controls (flow/ControlsMenu.h), opened from the options
    db::CanvasGroup* fadeCanvasGroup = nullptr;
    db::Transform* fadeCanvasRotator = nullptr;
    db::CanvasGroup* endingCanvasGroup = nullptr;
    std::string s_pause, s_unpause, s_fade;
    db::Ref<db::GameObject> debugMenu;
    db::Ref<db::GameObject> fpsCounter;
    db::Ref<db::Text> debugSelect;
    db::Ref<db::Text> invulnerableSelect;
    db::Ref<db::Text> fastForwardSelect;
    int frogsSaved = 0;
    int frogsSavedThisWave = 0;
    bool stuckInIntro = false;       // a screen waits for the player's confirmation
    Resolution resolution = Resolution::none;
    Resolution proposedResolution = Resolution::none;
    glm::vec2 originalRes{0.0f};     // native screen size in pixels
    db::RoutineHandle currentFadeRoutine;

    // --- Static queries --------------------------------------------------------------
    static bool Paused() { return instance && instance->paused; }
    // The swimmer ignores the input that closed the pause menu.
    static bool WasPaused() { return instance && instance->wasPaused; }

    // --- Engine callbacks ------------------------------------------------------------
    void Fields(db::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    ~GameManager() override; // a scene torn down without callbacks must not leave `instance` behind
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool suspended) override;

    // --- Core ------------------------------------------------------------------------
    void Pause();
    void Unpause();
    // Freezes game time for `duration` real seconds after `delayFrames` frames.
    void EffectPause(int delayFrames, float duration);
    // Fades of the overlay in real time; rotSpeed 0 fades the alpha, otherwise the wipe
    // turns (its sign gives the direction). Starting one stops the fade that was running.
    db::RoutineHandle FadeOut(float duration, float rotSpeed);
    db::RoutineHandle FadeIn(float duration, float rotSpeed);
    // Restarts the current wave after `delay` game seconds; nothing when no wave is current.
    void GameOver(float delay);
    void RestartWaveManually();
    void Quit();
    // The coarse state for the run report: splash, intro, playing, paused, restarting,
    // completed, ending or quitting.
    const char* StateName() const;
    // Wave restarts after the swimmer's death (manual restarts not counted), for the report.
    int Deaths() const { return deaths; }

    // --- Saved progress and statistics -----------------------------------------------
    void Save();
    void LoadData();
    void SavedFrog() { ++frogsSavedThisWave; }
    void DeleteData();
    float TimePlayed() const;
    void AwardAchievements();
    void AwardAchievement(const std::string& id);

    // --- Splash, intro, completion and ending ----------------------------------------
    void StartGame(bool loadGame);
    void RestartGame();
    void CompleteGame();
    void Ending();
    void AjustBrightness();
    void ContinueIntro() { stuckInIntro = false; }

    // --- Pause and options menus -----------------------------------------------------
    void DisplayOptions();
    void HideOptions();
    void DisplayLanguages();
    // The panel of the player's settings, in place of the options panel and back.
    void DisplayMoreOptions();
    void HideMoreOptions();
    // The controls panel, in place of the options panel and back.
    void DisplayControls();
    void HideControls();
    void HideLanguages();
    void ToggleResolution();
    void SetResolution(Resolution res);
    void ToggleTargetFPS();
    void SetTargetFPS(int fps);
    void ToggleOrientation();
    void SetOrientation(db::ScreenOrientation o);
    // The player's settings (flow/PlayerSettings.h): percentages step up by 10 and wrap
    // from 100 to 0; the switches flip. Rumble reads "off" while no pad has motors.
    void ToggleEffectsVolume();
    void ToggleAmbienceVolume();
    void ToggleShakeStrength();
    void ToggleReduceFlashes();
    void ToggleFullscreen();
    void ToggleRumble();
    void RefreshOptionsUI();
    Resolution CurrentResolution() const { return resolution; }

    // --- Debug -----------------------------------------------------------------------
    void DebugModeOn();
    void DebugToggleFastForward();
    void DebugToggleInvulnerability();
    void DebugKillAll();

    // Registers the methods that the scene's buttons call by name.
    static void RegisterMenuMethods();

private:
    enum class Phase { splash, intro, playing, restarting, completed, ending, quitting };

    db::Routine FadeOutRoutine(float duration, float rotSpeed);
    db::Routine FadeInRoutine(float duration, float rotSpeed);
    db::Routine EffectPauseRoutine(int delayFrames, float duration);
    db::Routine WaveRestartRoutine(float delay);
    db::Routine QuitRoutine();
    db::Routine SplashRoutine();
    db::Routine IntroRoutine();
    db::Routine BrightnessRoutine();
    db::Routine CompleteGameRoutine();
    db::Routine EndingRoutine();
    db::Routine FadeInGroups(std::span<db::CanvasGroup* const> groups);
    void RestartWholeGame();
    void SetUpResolutionAndFrameRate();
    static db::ScreenOrientation StoredOrientation();
    void ApplyOrientation(db::ScreenOrientation o); // SetOrientation without storing it
    void SetFadeAlpha(float alpha);
    void SetRotatorAngle(float degrees);
    float RealNow() const;

    Phase phase = Phase::splash;
    int deaths = 0;
    bool manualRestart = false; // the GameOver being started came from the pause menu
};

} // namespace deepbreath

template <> struct db::EnumTraits<deepbreath::GameManager::Resolution> {
    static std::span<const db::EnumEntry> Entries();
};
