#include "platform/app/Application.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <SDL.h>
#include <box2d/b2_common.h>
#include "platform/gfx/GL.h"

#include "platform/app/AppControl.h"
#include "platform/app/EngineTypes.h"
#include "platform/app/EventPump.h"
#include "platform/app/FrameLimiter.h"
#include "platform/app/RunReport.h"
#include "platform/app/Screen.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/HeadlessContext.h"
#include "platform/gfx/Sprite.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UiRenderer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// A browser shows a frame only once the page's code gives control back, so the loop waits
// for the next animation frame, which also paces it to the display (built with ASYNCIFY).
EM_ASYNC_JS(void, WaitForAnimationFrame, (), {
    await new Promise(function(resolve) { requestAnimationFrame(resolve); });
});
#endif

namespace db {

namespace {
using Clock = std::chrono::steady_clock;

std::string FindAssets(const Options& o, const GameHooks& hooks, std::string& error) {
    namespace fs = std::filesystem;
    if (!o.assets.empty()) {
        if (!fs::is_directory(o.assets)) error = "--assets: \"" + o.assets + "\" is not a folder";
        return o.assets;
    }
    if (const char* env = std::getenv("DEEPBREATH_ASSETS"); env && fs::is_directory(env)) return env;
    // Beside the executable, then the install layout (prefix/bin and prefix/share/deepbreath),
    // then the source tree the build came from.
    std::vector<std::string> candidates;
    if (char* base = SDL_GetBasePath()) {
        candidates.push_back(std::string(base) + "assets");
        candidates.push_back((fs::path(base) / ".." / "share" / "deepbreath").lexically_normal().string());
        SDL_free(base);
    }
    if (!hooks.sourceAssets.empty()) candidates.push_back(hooks.sourceAssets);
    for (const std::string& c : candidates)
        if (fs::is_directory(c)) return c;
    error = "cannot find the game's assets folder (looked in";
    for (const std::string& c : candidates) error += " \"" + c + "\"";
    error += "); use --assets DIR";
    return {};
}

std::string StoreFolder(const Options& o) {
    if (!o.store.empty()) return o.store;
    if (char* pref = SDL_GetPrefPath("DeepBreath", "DeepBreath")) {
        std::string dir = pref;
        SDL_free(pref);
        return dir;
    }
    return ".";
}

// The OpenGL line comes from a hidden context; a machine without one still gets the rest.
std::string VersionText(const GameHooks& hooks) {
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    std::string gl = "OpenGL: not available";
    std::string error;
    if (auto context = HeadlessContext::Create(error)) {
        if (const GLubyte* v = glGetString(GL_VERSION)) gl = fmt::format("OpenGL {}", reinterpret_cast<const char*>(v));
    }
    return fmt::format("{} {}\nSDL {}.{}.{}\nBox2D {}.{}.{}\n{}\n", hooks.title, hooks.version, sdl.major,
                       sdl.minor, sdl.patch, b2_version.major, b2_version.minor, b2_version.revision, gl);
}

// Blocks the size of an atlas page or a frame buffer (decoded pixels, the decoder's inflated
// rows, GL's copies under a software driver) get pages of their own, given back when freed.
// glibc otherwise raises its mapping threshold to the largest block freed so far: after the
// first decoded page, every later one was carved from the reading thread's arena and its
// memory kept there when freed, 55 MB of a windowed game for good once the pages were up.
// The trim threshold stays where glibc would have taken it, so that the frame's vertex
// stream, freed and taken again every frame, is not handed back and faulted in each time.
// One arena for every thread: the threads that allocate (the sound bank's renderers, the
// page readers) do so while loading, and what they free stays in an arena of their own,
// used by no one after, whereas in the one arena the main thread takes it again (4-6 MB of
// a windowed game, and its peak no longer moves with how the threads happened to run).
void KeepLargeBlocksApart() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 2 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
    mallopt(M_ARENA_MAX, 1);
#endif
}

// Frame-by-frame driver shared by the windowed and the headless loop.
struct Runner {
    const Options& options;
    Scene& scene;
    InputSystem& input;
    RunFigures figures;
    Clock::time_point start = Clock::now();
    UiRenderer ui; // the canvases, drawn over the world

    bool Done() const {
        if (AppControl::QuitRequested()) return true;
        if (options.frames && figures.frames >= *options.frames) return true;
        if (options.gameSeconds && scene.GetTime().GameTime() >= *options.gameSeconds) return true;
        return false;
    }
    // Input first, so that every callback of the frame reads the same input; then the
    // scene's frame (fixed steps with physics and trigger callbacks, frame callbacks,
    // routines, end of frame).
    void Step(float realDelta) {
        auto t0 = Clock::now();
        input.BeginFrame(figures.frames);
        Camera::SetRenderSize({Screen::Width(), Screen::Height()});
        scene.Frame(realDelta);
        double cost = std::chrono::duration<double>(Clock::now() - t0).count();
        if (cost > figures.worstFrameSeconds) {
            figures.worstFrameSeconds = cost;
            figures.worstFrame = figures.frames;
        }
        ++figures.frames;
    }
    void Finish() {
        figures.gameSeconds = scene.GetTime().GameTime();
        figures.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
};

#ifndef __EMSCRIPTEN__
// Vsync holds the loop to the display already; the limiter steps in for lower targets,
// without vsync, and while the window is minimised (nothing is shown, so little is done).
// The browser paces the loop itself (one animation frame each).
int FrameRateLimit(const Window& window) {
    constexpr int kMinimizedFrameRate = 15;
    if (window.Minimized()) return kMinimizedFrameRate;
    int target = Screen::TargetFrameRate();
    int refresh = window.RefreshRate();
    if (window.VSync() && refresh > 0 && target >= refresh - 1) return 0;
    return target;
}
#endif

int RunWindowed(Runner& runner, Window& window, Graphics& graphics) {
    runner.input.StartGamepads();
    EventPump events(window, runner.scene, runner.input);
#ifndef __EMSCRIPTEN__
    FrameLimiter limiter;
#endif
    auto last = Clock::now();
    while (!runner.Done()) {
        // Once the first frame is shown, the atlas pages are read on other threads and
        // uploaded while the opening plays, so that the world's first frame waits for no file;
        // pages the game holds back for later are read once it asks for them.
        if (runner.figures.frames >= 1) Sprites::ReadPagesAhead();
        runner.input.SetScreenMapping(window.PointSize(), {Screen::Width(), Screen::Height()});
        events.PollAll();
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        runner.Step(dt);
        // Render: the world and the canvases into the render-size target, shown in the window.
        if (!window.Minimized()) {
            runner.ui.Submit(runner.scene, graphics.Overlay());
            graphics.Render(runner.scene.GetTime().GameTime());
            graphics.Present(window.DrawableSize());
            window.Present();
        }
        // Audio: nothing to do here; the audio system moves its voices at the end of each
        // scene frame and SDL's device thread mixes them.
#ifdef __EMSCRIPTEN__
        WaitForAnimationFrame();
#else
        limiter.Wait(FrameRateLimit(window));
#endif
    }
    if (!runner.options.screenshot.empty() && !graphics.SaveScreenshot(runner.options.screenshot)) return 1;
    return 0;
}

int RunHeadless(Runner& runner) {
    if (!runner.options.frames && !runner.options.gameSeconds && !runner.options.autopilot &&
        runner.options.input.empty())
        Log::Warning("headless run without --frames or --game-seconds: it runs until the game quits");
    // A screenshot needs GL; find out before the run rather than after it.
    std::unique_ptr<HeadlessContext> context;
    std::unique_ptr<Graphics> graphics;
    if (!runner.options.screenshot.empty()) {
        std::string error;
        context = HeadlessContext::Create(error);
        if (context) graphics = Graphics::Create(error);
        if (!graphics) {
            std::fprintf(stderr, "deepbreath: --screenshot: %s\n", error.c_str());
            return 1;
        }
    }
    while (!runner.Done()) runner.Step(runner.options.frameTime);
    if (!graphics) return 0;
    runner.ui.Submit(runner.scene, graphics->Overlay());
    graphics->Render(runner.scene.GetTime().GameTime());
    return graphics->SaveScreenshot(runner.options.screenshot) ? 0 : 1;
}

// Loads the bank on another thread; get() the result (or the bank's DataError) before the
// audio is used again. The browser build has no threads and loads it here.
std::future<void> LoadBankAside(AudioSystem& audio, const std::string& name) {
#ifdef __EMSCRIPTEN__
    std::promise<void> loaded;
    try {
        audio.LoadBank(name);
        loaded.set_value();
    } catch (...) {
        loaded.set_exception(std::current_exception());
    }
    return loaded.get_future();
#else
    return std::async(std::launch::async, [&audio, name] { audio.LoadBank(name); });
#endif
}
} // namespace

int RunApplication(const std::vector<std::string>& args, const GameHooks& hooks) {
    KeepLargeBlocksApart();
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "deepbreath: %s\n", parsed.error.c_str());
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::fputs(VersionText(hooks).c_str(), stdout);
        return 0;
    }
    std::string error;
    std::string assets = FindAssets(o, hooks, error);
    if (!error.empty()) {
        std::fprintf(stderr, "deepbreath: %s\n", error.c_str());
        return 2;
    }
    AssetPaths::SetRoot(assets);
    if (o.headless) Log::SetQuiet(true);
    RegisterEngineTypes();
    if (hooks.registerTypes) hooks.registerTypes();
    Random::Shared().Seed(o.seed);
    AppControl::Reset(o);

    int status = 0;
    nlohmann::json gameReport = nlohmann::json::object();
    RunFigures figures;
    try {
        Scene scene;
        PhysicsWorld physics; // declared after the scene, so it goes first
        scene.AddSystem(physics);
        AudioSystem audio(o.headless ? AudioSystem::Output::Null : AudioSystem::Output::Device, o.seed);
        scene.AddSystem(audio);
        audio.SetPanProvider([](const glm::vec3& p) {
            const Camera* camera = Camera::Main();
            return camera ? 0.7f * (2.0f * camera->WorldToViewportPoint(p).x - 1.0f) : 0.0f;
        });
        if (!o.audioOut.empty() && !o.headless) Log::Warning("--audio-out is written by headless runs only");
        if (!o.audioOut.empty() && o.headless && !audio.RecordTo(o.audioOut, error)) {
            Log::Error("--audio-out: {}", error);
            return 1;
        }
        // The game's loader component asks for the bank too; loading it first lets sounds
        // posted while the scene is built find their events. A data folder without it runs silent.
        // Its sounds render on other threads while the window opens: neither needs the other,
        // and nothing else touches the audio until the scene loads.
        std::future<void> bankLoaded;
        if (std::filesystem::exists(AssetPaths::Resolve("audio/Main.json")))
            bankLoaded = LoadBankAside(audio, "Main");
        else
            Log::Warning("no sound bank audio/Main.json; the game runs silent");
        std::string dataFolder = StoreFolder(o);
        Application::SetDataFolder(dataFolder);
        KeyValueStore store(dataFolder);
        KeyValueStore::SetCurrent(&store);
        scene.AddSystem(store);

        // Controls the player rebound live in the data folder and win over the game's file.
        InputSystem input(InputBindings::LoadWithPlayerFile(AssetPaths::Resolve("input/bindings.json"),
                                                            dataFolder + "/bindings.json"));
        if (!o.input.empty()) input.SetScript(InputScript::FromFile(o.input));
        std::unique_ptr<InputRecorder> recorder;
        if (!o.record.empty()) {
            recorder = std::make_unique<InputRecorder>(o.record);
            if (!recorder->Good()) return 1;
            input.SetRecorder(recorder.get());
        }

        // The window opens before the scene loads, so that creation code sees the real screen.
        Screen::Reset(o.size.x, o.size.y);
        Window window;
        std::unique_ptr<Graphics> graphics;
        if (!o.headless) {
            if (!window.Open(hooks.title, o.size, o.sizeGiven, error) || !(graphics = Graphics::Create(error))) {
                Log::Error("{}", error);
                return 1;
            }
            Graphics::SetCurrent(graphics.get());
        }
        if (bankLoaded.valid()) bankLoaded.get();
        std::string sceneFile = o.scene.empty() ? AssetPaths::Resolve(hooks.defaultScene) : o.scene;
        Camera::SetRenderSize({Screen::Width(), Screen::Height()});
        LoadScene(scene, sceneFile);
        if (hooks.sceneLoaded) hooks.sceneLoaded(scene);
        Runner runner{o, scene, input};
        status = o.headless ? RunHeadless(runner) : RunWindowed(runner, window, *graphics);
        Graphics::SetCurrent(nullptr);
        runner.Finish();
        figures = runner.figures;
        if (hooks.fillReport) hooks.fillReport(scene, gameReport);
        if (!audio.FinishRecording(error)) {
            Log::Error("--audio-out: {}", error);
            status = 1;
        }
        KeyValueStore::SetCurrent(nullptr);
    } catch (const DataError& e) {
        Log::Error("{}", e.what());
        return 2;
    }
    if (!o.report.empty() && !WriteRunReport(o.report, figures, gameReport)) status = 1;
    return status;
}

} // namespace db
