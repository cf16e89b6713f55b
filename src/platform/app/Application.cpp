#include "platform/app/Application.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include <SDL.h>
#include <box2d/b2_common.h>
#include <epoxy/gl.h>

#include "platform/app/AppControl.h"
#include "platform/app/RunReport.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/Template.h"
#include "platform/anim/AnimModule.h"
#include "platform/gfx/GfxModule.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/HeadlessContext.h"
#include "platform/gfx/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRenderer.h"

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
    if (char* base = SDL_GetBasePath()) {
        std::string here = std::string(base) + "assets";
        std::string installed = std::string(base) + "../share/deepbreath";
        SDL_free(base);
        if (fs::is_directory(here)) return here;
        if (fs::is_directory(installed)) return installed;
    }
    if (!hooks.sourceAssets.empty() && fs::is_directory(hooks.sourceAssets)) return hooks.sourceAssets;
    error = "cannot find the game's assets folder (use --assets DIR)";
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

std::string VersionText(const GameHooks& hooks) {
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    return fmt::format("{} {}\nSDL {}.{}.{}\nBox2D {}.{}.{}\n", hooks.title, hooks.version, sdl.major,
                       sdl.minor, sdl.patch, b2_version.major, b2_version.minor, b2_version.revision);
}

// Frame-by-frame driver shared by the windowed and the headless loop.
struct Runner {
    const Options& options;
    Scene& scene;
    RunFigures figures;
    Clock::time_point start = Clock::now();
    UiRenderer ui; // the canvases, drawn over the world

    bool Done() const {
        if (AppControl::QuitRequested()) return true;
        if (options.frames && figures.frames >= *options.frames) return true;
        if (options.gameSeconds && scene.GetTime().GameTime() >= *options.gameSeconds) return true;
        return false;
    }
    void Step(float realDelta) {
        auto t0 = Clock::now();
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

int RunWindowed(Runner& runner, const GameHooks& hooks) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("cannot start the video system: {}", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    glm::ivec2 size = runner.options.size;
    SDL_Window* window = SDL_CreateWindow(hooks.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          size.x / 2, size.y / 2,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::Error("cannot open the window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 1;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        Log::Error("cannot create an OpenGL 3.3 context: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    std::string glError;
    std::unique_ptr<Graphics> graphics = Graphics::Create(glError);
    if (!graphics) {
        Log::Error("cannot draw: {}", glError);
        SDL_GL_DeleteContext(gl);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 1;
    }
    Graphics::SetCurrent(graphics.get());
    auto last = Clock::now();
    while (!runner.Done()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) AppControl::RequestQuit();
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                runner.scene.BroadcastFocus(false);
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                runner.scene.BroadcastFocus(true);
        }
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // The render size is the drawable's, set before the frame so game code sees its aspect.
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        Camera::SetRenderSize({w, h});
        runner.Step(dt);
        runner.ui.Submit(runner.scene, graphics->Overlay());
        graphics->Render(runner.scene.GetTime().GameTime());
        graphics->Present({w, h});
        SDL_GL_SwapWindow(window);
    }
    int status = 0;
    if (!runner.options.screenshot.empty() && !graphics->SaveScreenshot(runner.options.screenshot)) status = 1;
    Graphics::SetCurrent(nullptr);
    graphics.reset();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return status;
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
} // namespace

int RunApplication(const std::vector<std::string>& args, const GameHooks& hooks) {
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
    Templates::RegisterAssetKind();
    RegisterGfxTypes();
    RegisterAnimTypes();
    RegisterUiTypes();
    if (hooks.registerTypes) hooks.registerTypes();
    Random::Shared().Seed(o.seed);
    AppControl::Reset(o);

    int status = 0;
    nlohmann::json gameReport = nlohmann::json::object();
    RunFigures figures;
    try {
        Scene scene;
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
        if (std::filesystem::exists(AssetPaths::Resolve("audio/Main.json"))) audio.LoadBank("Main");
        else Log::Warning("no sound bank audio/Main.json; the game runs silent");
        KeyValueStore store(StoreFolder(o));
        KeyValueStore::SetCurrent(&store);
        scene.AddSystem(store);
        std::string sceneFile = o.scene.empty() ? AssetPaths::Resolve(hooks.defaultScene) : o.scene;
        Camera::SetRenderSize(o.size);
        LoadScene(scene, sceneFile);
        Runner runner{o, scene};
        status = o.headless ? RunHeadless(runner) : RunWindowed(runner, hooks);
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
