/*
 * Turns a SpineOptions value into a running scene that a test drives frame by frame. The
 * SpineScene constructor prepares the store, the static instances and the screen size, and only
 * then builds the object tree, because components may read these as they are created. After that a
 * test queues input with Press or SetController and runs it with Step or StepUntil; the frame
 * counter ties the two together. The current store, the screen and the managers' instances are
 * global, so two SpineScenes must not be alive at the same time.
 */
#pragma once
// A small headless level for the game-flow and progression tests: a main camera, a boss
// rig deep below (root / pivot / boss, tagged "Boss"), a wave holder, a progression and
// optionally a game manager with the canvases and menus it drives. Built as one tree, the
// way a scene file is loaded, so creation callbacks run in hierarchy order. A scripted
// input system and a store in a fresh folder come with it; Step() runs frames.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "boss/Boss.h"
#include "bubbles/BubbleGenerator.h"
#include "player/Surface.h"
#include "player/Zunn.h"
#include "render/ColorHandler.h"
#include "render/LightManager.h"
#include "render/WaterWobbleHolder.h"
#include "flow/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/input/InputSystem.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/ProgressionHandler.h"
#include "progression/Wave.h"

namespace deepbreath::test {

// The process id keeps parallel test processes apart, the counter separates several folders within
// one process, and the test name helps a reader find the folder. Outside a running test there is
// no test info, so the name falls back to "spine".
inline std::filesystem::path FreshStoreFolder() {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "spine";
    auto dir = std::filesystem::temp_directory_path() /
               ("deepbreath_spine_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + name);
    // A process id can come round again, so a folder left by an earlier process is cleared first;
    // stored progress in it would change how a scene starts.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The depth is a world y, negative below the surface. The list is copied into the wave unchanged,
// so its first entry and its emptiness decide whether the wave stops the camera.
struct WaveSpec {
    float y;
    std::vector<EnemyType> enemies;
};

// An entry value outside the list: the wave is a stopping wave that produces nothing.
inline constexpr EnemyType kNothing = static_cast<EnemyType>(42);

struct SpineOptions {
    bool withManager = false;
    // The default is far below the waves that the tests place a few units down, so a test that
    // wants the fight sets a nearer depth.
    float bossY = -200.0f;
    float camSpeed = 1.0f;
    std::vector<WaveSpec> waves;
    // Integers put into the store before the scene is built.
    std::vector<std::pair<std::string, int>> storedInts;
    // The device's screen in pixels.
    int screenWidth = 720;
    int screenHeight = 1280;
};

// The spine with the game manager on it and nothing else changed: the flow's menus.
inline SpineOptions WithManager() {
    SpineOptions o;
    o.withManager = true;
    return o;
}

// The raw pointers below lead to objects and components in the scene and are valid just as long as
// it lives. Those for the manager's content stay null unless withManager is set.
class SpineScene {
public:
    explicit SpineScene(const SpineOptions& options)
        : storeDir(FreshStoreFolder()), store(storeDir.string()) {
        // The store is made current and filled before Build, so code that runs while the tree is
        // created already finds the saved values.
        db::KeyValueStore::SetCurrent(&store);
        scene.AddSystem(store);
        for (const auto& [key, value] : options.storedInts) store.SetInt(key, value);
        // Has to come before Build, which creates new managers: clearing the instances afterwards
        // would wipe the ones just registered.
        ForgetEarlierScenes();
        db::Screen::Reset(options.screenWidth, options.screenHeight);
        db::Camera::SetRenderSize({options.screenWidth, options.screenHeight});
        Build(options);
    }
    ~SpineScene() {
        // The global pointer is cleared first because the store is a member and is about to be
        // destroyed. The error_code overload keeps a failed delete from throwing out of the
        // destructor.
        db::KeyValueStore::SetCurrent(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(storeDir, ignored);
    }

    // Runs frames of `dt` real seconds, with the input scripted for each frame.
    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) {
            // Input for the frame is set up before the scene runs it. The counter moves on in the
            // same call, so between steps `frame` is the number of the next frame to run.
            input.BeginFrame(frame++);
            scene.Frame(dt);
        }
    }
    // The action goes down at the start of the next frame and is released after it.
    void Press(const std::string& action) {
        // With frame at 30 the press is scripted for 30 and the release for 31. One Step therefore
        // shows the action going down, and a second is needed before it is up again.
        db::ScriptEvent press;
        press.frame = frame;
        press.kind = db::ScriptEvent::Kind::Press;
        press.action = action;
        db::ScriptEvent release = press;
        release.frame = frame + 1;
        release.kind = db::ScriptEvent::Kind::Release;
        script.Add(press);
        script.Add(release);
        // The script still holds the earlier events, so it is handed over whole after each
        // addition.
        input.SetScript(script);
    }
    // Takes effect in the next frame and needs no closing event, unlike a press.
    void SetController(db::ControllerKind kind) {
        db::ScriptEvent e;
        e.frame = frame;
        e.kind = db::ScriptEvent::Kind::Controller;
        e.controller = kind;
        script.Add(e);
        input.SetScript(script);
    }
    // Runs frames until `done` holds or `maxFrames` have run; true when it held.
    template <class F> bool StepUntil(F done, int maxFrames = 100000) {
        // The condition is tested before the first frame, so nothing runs if it already holds. The
        // test after the loop covers the last frame: with maxFrames at 2 there are two steps and
        // three tests.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // Reads the camera's transform, which can differ from the progression's CurrentDepth until the
    // next frame, for example after SnapPosition or a restart.
    float CameraY() const { return camera->GetTransform().Position().y; }

    // The declaration order matters: the store is opened from storeDir, and the scene, which has
    // the store registered as a system, comes later and so is destroyed before it.
    std::filesystem::path storeDir;
    db::KeyValueStore store;
    db::Scene scene;
    db::InputSystem input;
    db::Camera* camera = nullptr;
    Boss* boss = nullptr;
    ProgressionHandler* progression = nullptr;
    std::vector<Wave*> waves;
    GameManager* manager = nullptr;
    // The manager's scene content.
    db::GameObject* fadeCanvas = nullptr;
    db::Transform* rotator = nullptr;
    db::CanvasGroup* fadeGroup = nullptr;
    db::GameObject* pauseCanvas = nullptr;
    db::GameObject* ingameCanvas = nullptr;
    db::GameObject* mainPauseMenu = nullptr;
    db::GameObject* optionsMenu = nullptr;
    db::GameObject* languageMenu = nullptr;
    db::Button* restartButton = nullptr;
    db::GameObject* introCanvas = nullptr;
    db::GameObject* goodLuckText = nullptr;
    db::GameObject* welcomeBackText = nullptr;
    db::GameObject* headphonesCanvas = nullptr;
    db::GameObject* logoCanvas = nullptr;
    db::GameObject* blockerCanvas = nullptr;
    db::GameObject* endingCanvas = nullptr;
    db::GameObject* credits = nullptr;
    db::GameObject* ravek = nullptr;
    std::vector<db::GameObject*> surfaceFrogs;
    db::GameObject* restartGroupPortrait = nullptr;
    db::Text* resolutionText = nullptr;
    db::Text* fpsText = nullptr;
    db::Text* orientationText = nullptr;

private:
    // A scene torn down without callbacks leaves the managers' instances behind; a test
    // scene starts without them.
    static void ForgetEarlierScenes() {
        // These statics outlive the scene that set them and would point at destroyed components. A
        // further manager with a static instance needs a line here too if this scene uses it.
        Zunn::instance = nullptr;
        Surface::instance = nullptr;
        BubbleGenerator::instance = nullptr;
        Boss::instance = nullptr;
        GameManager::instance = nullptr;
        ProgressionHandler::instance = nullptr;
        ColorHandler::instance = nullptr;
        WaterWobbleHolder::instance = nullptr;
        LightManager::instance = nullptr;
    }

    db::GameObject& Child(const std::string& name, db::GameObject& parent) {
        return scene.CreateObject(name, &parent);
    }
    // Gives the object both a Canvas and a CanvasGroup, since BuildManager later fetches one or
    // the other and dereferences or stores the result without a check.
    db::GameObject& CanvasObject(const std::string& name, db::GameObject& parent) {
        db::GameObject& o = Child(name, parent);
        o.AddComponent<db::RectTransform>();
        o.AddComponent<db::Canvas>();
        o.AddComponent<db::CanvasGroup>();
        return o;
    }

    void Build(const SpineOptions& options) {
        // The whole tree is put together before EndBuild, and fields such as waveHolder and
        // enemies are filled in after AddComponent but still inside the build.
        scene.BeginBuild();
        db::GameObject& root = scene.CreateObject("Level");

        db::GameObject& cameraObject = Child("Main Camera", root);
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<db::Camera>();

        db::GameObject& holder = Child("Waves", root);
        // The waves vector keeps the order of the options, so waves[i] in a test is the wave
        // described by options.waves[i].
        for (size_t i = 0; i < options.waves.size(); ++i) {
            db::GameObject& w = Child("Wave" + std::to_string(i), holder);
            w.GetTransform().SetPosition({0.0f, options.waves[i].y, 0.0f});
            Wave& wave = w.AddComponent<Wave>();
            wave.enemies = options.waves[i].enemies;
            waves.push_back(&wave);
        }

        // Built ahead of the progression, which puts the manager earlier in the hierarchy and so
        // earlier in the order of creation callbacks.
        if (options.withManager) BuildManager(root);

        db::GameObject& progressionObject = Child("Progression", root);
        progression = &progressionObject.AddComponent<ProgressionHandler>();
        progression->camSpeed = options.camSpeed;
        progression->camSpeedUp = 2.0f;
        progression->waveHolder = &holder.GetTransform();

        // The boss comes after the progression here; BossLast below checks the other order.
        db::GameObject& bossRoot = Child("BossRoot", root);
        // The root alone carries the depth; the pivot and the boss keep their default local
        // positions and get it through their parents.
        bossRoot.GetTransform().SetPosition({0.0f, options.bossY, 0.0f});
        db::GameObject& pivot = Child("Pivot", bossRoot);
        db::GameObject& bossObject = Child("Boss", pivot);
        bossObject.SetTag("Boss");
        boss = &bossObject.AddComponent<Boss>();

        scene.EndBuild(root);
    }

    void BuildManager(db::GameObject& root) {
        db::GameObject& ui = Child("UI", root);
        fadeCanvas = &CanvasObject("Fade", ui);
        fadeGroup = fadeCanvas->GetComponent<db::CanvasGroup>();
        rotator = &Child("Rotator", *fadeCanvas).GetTransform();
        pauseCanvas = &CanvasObject("Pause", ui);
        ingameCanvas = &CanvasObject("Ingame", ui);
        mainPauseMenu = &Child("Main", *pauseCanvas);
        optionsMenu = &Child("Options", *pauseCanvas);
        // The options and language menus start hidden under the pause canvas, leaving the main
        // menu as the active one of the three.
        optionsMenu->SetActive(false);
        languageMenu = &Child("Languages", *pauseCanvas);
        languageMenu->SetActive(false);
        db::GameObject& restart = Child("Restart", *mainPauseMenu);
        restart.AddComponent<db::RectTransform>();
        restartButton = &restart.AddComponent<db::Button>();

        introCanvas = &CanvasObject("Intro", ui);
        // From here on the canvases and the credits start inactive, so a test that finds one
        // active knows that the flow has shown it.
        introCanvas->SetActive(false);
        goodLuckText = &Child("GoodLuck", *introCanvas);
        welcomeBackText = &Child("WelcomeBack", *introCanvas);
        headphonesCanvas = &CanvasObject("Headphones", ui);
        headphonesCanvas->SetActive(false);
        logoCanvas = &CanvasObject("Logo", ui);
        logoCanvas->SetActive(false);
        blockerCanvas = &CanvasObject("Blocker", ui);
        blockerCanvas->SetActive(false);
        endingCanvas = &CanvasObject("Ending", ui);
        endingCanvas->SetActive(false);
        // Nested in the ending canvas, this one keeps its own active flag but does not show in the
        // hierarchy until its parent is activated.
        restartGroupPortrait = &CanvasObject("RestartPortrait", *endingCanvas);
        credits = &Child("Credits", ui);
        credits->SetActive(false);
        ravek = &Child("Ravek", root);
        for (int i = 0; i < 12; ++i) {
            db::GameObject& frog = Child("SurfaceFrog" + std::to_string(i), root);
            frog.AddComponent<db::SpriteRenderer>();
            surfaceFrogs.push_back(&frog);
        }
        // The captions sit under the options menu, so they are inactive in the hierarchy while
        // that menu is hidden, though their text can still be read through the pointers.
        auto caption = [&](const std::string& name) -> db::Text* {
            db::GameObject& o = Child(name, *optionsMenu);
            o.AddComponent<db::RectTransform>();
            return &o.AddComponent<db::Text>();
        };
        resolutionText = caption("Resolution");
        fpsText = caption("FrameRate");
        orientationText = caption("Orientation");

        db::GameObject& managerObject = Child("GameManager", root);
        // Comes last so that the objects it refers to already exist. The assignments below are the
        // wiring a scene file would hold; a new reference in GameManager needs its object above
        // and its assignment here.
        manager = &managerObject.AddComponent<GameManager>();
        manager->fadeCanvas = fadeCanvas->GetComponent<db::Canvas>();
        manager->pauseCanvas = pauseCanvas->GetComponent<db::Canvas>();
        manager->ingameCanvas = ingameCanvas->GetComponent<db::Canvas>();
        manager->mainPauseMenu = mainPauseMenu;
        manager->optionsMenu = optionsMenu;
        manager->languageMenu = languageMenu;
        manager->restartButton = restartButton;
        manager->introCanvas = introCanvas->GetComponent<db::Canvas>();
        manager->goodLuckText = goodLuckText;
        manager->welcomeBackText = welcomeBackText;
        manager->headphonesCanvas = headphonesCanvas->GetComponent<db::Canvas>();
        manager->KLVLogo = logoCanvas->GetComponent<db::Canvas>();
        manager->blockerCanvas = blockerCanvas->GetComponent<db::Canvas>();
        manager->endingCanvas = endingCanvas->GetComponent<db::Canvas>();
        manager->ending.restartPortrait = restartGroupPortrait->GetComponent<db::CanvasGroup>();
        manager->credits = credits;
        manager->ravek = ravek;
        // The list takes the sprite renderers and not the objects, so the surface frogs need the
        // component added in the loop above.
        for (db::GameObject* frog : surfaceFrogs) manager->surfaceFrogs.emplace_back(frog->GetComponent<db::SpriteRenderer>());
        manager->resolutionButtonText = resolutionText;
        manager->targetFpsButtonText = fpsText;
        manager->orientationButtonText = orientationText;
    }

    // Grows over the whole test and is never cleared, so the events in it keep the frame numbers
    // they were queued with.
    db::InputScript script;
    long frame = 0;
};

} // namespace deepbreath::test
