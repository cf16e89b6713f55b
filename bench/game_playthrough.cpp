// The whole game, played headless by the autopilot from a fresh store, frame by frame: game
// seconds per wall second, the costliest frame (wall time and, where the kernel lets us
// count them, instructions) and the wave it fell in, and the heap allocations per frame once
// the first two waves are finished (operator new is replaced by a counting one below). It
// also names the busiest frame (most draw items). With --render-frame N it instead plays to
// frame N and draws the 60 frames from there at 1280x720, with our renderer (every effect
// on) and with SDL2's SDL_Renderer given the same triangles, textures and colours, and
// prints both frame times, their ratio and our draw calls per frame (--render-shot FILE
// keeps our last frame as a PNG, to look at).
//
// --record FILE keeps the autopilot's input; --input FILE replays it without the autopilot,
// so the game's own frames are measured without the player program's work. --frame-times
// FILE writes each frame's number, thread CPU time (ms) and wave, tab-separated, a line a
// frame, so that runs of the same frames can be set side by side.
//
//   game_playthrough [--seed N] [--max-seconds S] [--frames N] [--record FILE | --input FILE]
//                    [--frame-times FILE] [--trace-allocs K] [--render-frame N [--render-shot FILE]]
//                    [--render-size]
// --render-size plays at the rendering's 1280x720 without drawing: the game's view (and so
// what is on screen and its busiest frame) follows the size, so a render run should start
// from the busiest frame found at its own size.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <execinfo.h>
#include <linux/perf_event.h>
#include <time.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "GameRegistry.h"
#include "autopilot/RegisterAutopilot.h"
#include "platform/app/AppControl.h"
#include "platform/app/CommandLine.h"
#include "platform/app/EngineTypes.h"
#include "platform/app/Screen.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/SceneLoader.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/HeadlessContext.h"
#include "platform/gfx/RenderQueue.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UiRenderer.h"
#include "progression/ProgressionHandler.h"
#include "support/SdlReference.h"

namespace {
std::atomic<long> allocations{0};
std::atomic<long> tracesLeft{0};
bool inFrame = false; // only the scene's frames are traced
long tracedFrame = 0;   // the frame being stepped, named in each trace
thread_local bool tracing = false;

void* Allocate(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (inFrame && tracesLeft.load(std::memory_order_relaxed) > 0 && !tracing) {
        tracing = true;
        tracesLeft.fetch_sub(1);
        void* frames[24];
        int depth = backtrace(frames, 24);
        std::fprintf(stderr, "--- allocation of %zu bytes in frame %ld\n", n, tracedFrame);
        backtrace_symbols_fd(frames, depth, 2);
        tracing = false;
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {
using Clock = std::chrono::steady_clock;
constexpr glm::ivec2 kRenderSize{1280, 720};
constexpr int kRenderFrames = 60;
// The two renderers take turns of this many frames. The machine's speed moves during a run,
// and so it moves both renderers' figures alike; each turn is still long enough that a
// renderer's frames mostly follow its own, as they do in a game.
constexpr int kRenderTurn = 10;
// Each renderer first draws its first frame this many times untimed. Ours builds its shaders
// and uploads the pages in the first, and the pages read ahead in the next few. And on all
// cores, both renderers' frames take up to half as long again for their first tenth of a
// second or so, as the idle cores wake: that would fall on whichever renderer drew first.
constexpr int kWarmUpFrames = 20;

// User-space instructions retired by this thread; -1 when the kernel does not allow it.
class InstructionCounter {
public:
    InstructionCounter() {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof(attr);
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter() {
        if (fd >= 0) close(fd);
    }
    long long Read() const {
        long long value = -1;
        if (fd < 0 || read(fd, &value, sizeof(value)) != sizeof(value)) return -1;
        return value;
    }

private:
    int fd = -1;
};

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

int CurrentWaveIndex() {
    const deepbreath::ProgressionHandler* p = deepbreath::ProgressionHandler::instance;
    if (!p || !p->CurrentWave()) return -1;
    auto it = std::find(p->waves.begin(), p->waves.end(), p->CurrentWave());
    return it == p->waves.end() ? -1 : int(it - p->waves.begin());
}

int WavesFinished() {
    const deepbreath::ProgressionHandler* p = deepbreath::ProgressionHandler::instance;
    return p ? p->WavesFinishedCount() : 0;
}

std::string WaveName(int index) {
    const deepbreath::ProgressionHandler* p = deepbreath::ProgressionHandler::instance;
    if (index < 0) return p ? "between waves, after wave " + std::to_string(p->lastFinishedWaveIndex) : "before the game";
    if (p && p->CurrentWave() == p->bossWave) return "wave " + std::to_string(index) + " (boss)";
    return "wave " + std::to_string(index) + " (" + p->waves[std::size_t(index)]->GetGameObject().Name() + ")";
}

// The same frame as SDL_Renderer gets it: screen-pixel triangles per texture page.
struct SdlItem {
    const db::Texture* texture;
    bool additive;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

void Record(const db::RenderQueue& q, const glm::mat4& toClip, std::vector<SdlItem>& out) {
    const auto& vertices = q.Vertices();
    const auto& indices = q.Indices();
    for (const db::DrawBatch& b : q.Batches()) {
        SdlItem item{b.texture, b.material->blend == db::BlendMode::Additive, {}, {}};
        std::vector<int> map(vertices.size(), -1);
        std::uint32_t i = b.firstIndex;
        for (std::uint32_t k = b.firstItem; k < b.firstItem + b.itemCount; ++k) {
            const db::DrawItem& drawn = q.Items()[q.BatchItems()[k]];
            // An additive material in an alpha-blended call adds as premultiplied colour with alpha 0.
            const bool adds = !item.additive && drawn.ownMaterial->blend == db::BlendMode::Additive;
            for (const std::uint32_t end = i + drawn.indexCount; i < end; ++i) {
                std::uint32_t v = indices[i];
                if (map[v] < 0) {
                    const db::Vertex& src = vertices[v];
                    glm::vec4 clip = toClip * glm::vec4(src.position, 0.0f, 1.0f);
                    glm::vec4 c = src.color;
                    SDL_Vertex dst;
                    dst.position = {(clip.x + 1.0f) * 0.5f * float(kRenderSize.x),
                                    (1.0f - clip.y) * 0.5f * float(kRenderSize.y)};
                    dst.color = {Uint8(c.r * c.a * 255), Uint8(c.g * c.a * 255), Uint8(c.b * c.a * 255),
                                 Uint8(adds ? 0 : c.a * 255)};
                    dst.tex_coord = {src.uv.x, 1.0f - src.uv.y};
                    map[v] = int(item.vertices.size());
                    item.vertices.push_back(dst);
                }
                item.indices.push_back(map[v]);
            }
        }
        out.push_back(std::move(item));
    }
}

struct FrameTimes {
    double mean = 0.0, median = 0.0;
};

FrameTimes TimesOf(std::vector<double> each) {
    if (each.empty()) return {};
    FrameTimes t;
    for (double e : each) t.mean += e / double(each.size());
    auto middle = each.begin() + std::ptrdiff_t(each.size() / 2);
    std::nth_element(each.begin(), middle, each.end());
    t.median = *middle;
    return t;
}

// Draws one recorded frame with SDL_Renderer and waits for it; the number of calls it made.
int DrawSdlFrame(SdlReference& sdl, const std::vector<SdlItem>& frame) {
    SDL_Renderer* renderer = sdl.Renderer();
    sdl.BeginFrame();
    int calls = 0;
    for (const SdlItem& item : frame) {
        SDL_SetRenderDrawBlendMode(renderer, sdl.Blending(item.additive));
        SDL_RenderGeometry(renderer, sdl.Page(item.texture, item.additive), item.vertices.data(), int(item.vertices.size()),
                           item.indices.data(), int(item.indices.size()));
        ++calls;
    }
    sdl.Finish();
    return calls;
}

struct Args {
    std::uint64_t seed = 1;
    double maxSeconds = 3600.0;
    long traceAllocs = 0;
    long renderFrame = -1;
    long frames = -1;
    std::string record;
    std::string input;
    std::string renderShot;
    std::string frameTimes;
    bool renderSize = false;
};

Args Parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--render-size") a.renderSize = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i];
        if (k == "--render-size") {
            --i; // a flag without a value
            continue;
        }
        if (k == "--seed") a.seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (k == "--max-seconds") a.maxSeconds = std::atof(argv[i + 1]);
        else if (k == "--trace-allocs") a.traceAllocs = std::atol(argv[i + 1]);
        else if (k == "--render-frame") a.renderFrame = std::atol(argv[i + 1]);
        else if (k == "--frames") a.frames = std::atol(argv[i + 1]);
        else if (k == "--record") a.record = argv[i + 1];
        else if (k == "--input") a.input = argv[i + 1];
        else if (k == "--render-shot") a.renderShot = argv[i + 1];
        else if (k == "--frame-times") a.frameTimes = argv[i + 1];
    }
    return a;
}

int DrawItemsNow() {
    static db::RenderQueue queue;
    queue.Clear();
    for (db::Renderer* r : db::Renderer::Active())
        if (r->IsActiveAndEnabled()) r->Submit(queue);
    return int(queue.Items().size());
}

} // namespace

int main(int argc, char** argv) {
    Args args = Parse(argc, argv);
    const char* assets = std::getenv("DEEPBREATH_ASSETS");
    db::AssetPaths::SetRoot(assets ? assets : DEEPBREATH_SOURCE_ASSETS);
    db::Log::SetQuiet(true);
    db::RegisterEngineTypes();
    deepbreath::RegisterGameComponents();
    db::Random::Shared().Seed(args.seed);
    db::Options options;
    options.headless = true;
    options.autopilot = true;
    options.seed = args.seed;
    db::AppControl::Reset(options);

    // A fresh store, so the game starts from the first wave.
    std::string storeDir = (std::filesystem::temp_directory_path() /
                            ("deepbreath-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(storeDir);

    std::unique_ptr<db::HeadlessContext> context;
    std::unique_ptr<db::Graphics> graphics;
    glm::ivec2 size = args.renderFrame >= 0 || args.renderSize ? kRenderSize : options.size;
    {
        db::Scene scene;
        db::PhysicsWorld physics;
        scene.AddSystem(physics);
        db::AudioSystem audio(db::AudioSystem::Output::Null, args.seed);
        scene.AddSystem(audio);
        audio.LoadBank("Main");
        db::KeyValueStore store(storeDir);
        db::KeyValueStore::SetCurrent(&store);
        scene.AddSystem(store);
        db::InputSystem input(db::InputBindings::Load(db::AssetPaths::Resolve("input/bindings.json")));
        db::Screen::Reset(size.x, size.y);
        if (args.renderFrame >= 0) {
            std::string error;
            context = db::HeadlessContext::Create(error);
            if (context) graphics = db::Graphics::Create(error);
            if (!graphics) {
                std::printf("no renderer: %s\n", error.c_str());
                return 1;
            }
            db::Graphics::SetCurrent(graphics.get());
        }
        db::Camera::SetRenderSize(size);
        db::LoadScene(scene, db::AssetPaths::Resolve("scenes/Main.json"));
        std::unique_ptr<db::InputRecorder> recorder;
        if (!args.record.empty()) {
            recorder = std::make_unique<db::InputRecorder>(args.record);
            input.SetRecorder(recorder.get());
        }
        if (args.input.empty()) deepbreath::AddAutopilot(scene);
        else input.SetScript(db::InputScript::FromFile(args.input));

        InstructionCounter counter;
        std::FILE* frameTimes = args.frameTimes.empty() ? nullptr : std::fopen(args.frameTimes.c_str(), "w");
        if (!args.frameTimes.empty() && !frameTimes) {
            std::printf("cannot write %s\n", args.frameTimes.c_str());
            return 1;
        }
        db::UiRenderer ui;
        const float dt = options.frameTime;
        long frame = 0;
        double worstMs = 0, wallSeconds = 0;
        long worstFrame = -1;
        std::string worstWave;
        double worstCpuMs = 0;
        long worstCpuFrame = -1;
        std::string worstCpuWave;
        long long worstInstructions = -1;
        long worstInstructionsFrame = -1;
        std::string worstInstructionsWave;
        long steadyFrames = 0, steadyAllocations = 0, framesAllocating = 0, mostInFrame = 0, mostFrame = -1;
        long busiestFrame = -1;
        int busiestItems = -1;
        std::string busiestWave;
        std::vector<std::vector<SdlItem>> sdlFrames;
        std::vector<double> oursEach, sdlEach;
        std::unique_ptr<SdlReference> reference;
        int sdlCalls = 0;
        // SDL_Renderer's turn: the frames ours drew since its last one, after the same warm-up
        // as ours the first time (its first frame loads its pages). False where our context
        // cannot be taken back after it.
        auto sdlTurn = [&] {
            if (!reference) {
                reference = std::make_unique<SdlReference>(kRenderSize);
                for (int w = 0; reference->Ok() && w < kWarmUpFrames; ++w) DrawSdlFrame(*reference, sdlFrames.front());
            }
            for (std::size_t k = sdlEach.size(); reference->Ok() && k < sdlFrames.size(); ++k) {
                auto s0 = Clock::now();
                sdlCalls = DrawSdlFrame(*reference, sdlFrames[k]);
                sdlEach.push_back(std::chrono::duration<double, std::milli>(Clock::now() - s0).count());
            }
            if (context->MakeCurrent()) return true;
            std::printf("our GL context cannot be made current again: %s\n", SDL_GetError());
            return false;
        };
        int drawCalls = 0, items = 0, triangles = 0, vertices = 0;
        while (!db::AppControl::QuitRequested() && scene.GetTime().GameTime() < args.maxSeconds &&
               frame != args.frames) {
            bool steady = WavesFinished() >= 2;
            if (steady && args.traceAllocs > 0 && tracesLeft == 0 && steadyFrames == 0) tracesLeft = args.traceAllocs;
            long allocs0 = allocations.load();
            long long ins0 = counter.Read();
            double cpu0 = CpuMs();
            auto t0 = Clock::now();
            input.BeginFrame(frame);
            db::Camera::SetRenderSize(size);
            tracedFrame = frame;
            inFrame = true;
            scene.Frame(dt);
            inFrame = false;
            double cpu = CpuMs() - cpu0;
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            long long ins = counter.Read() - ins0;
            long allocs = allocations.load() - allocs0;
            wallSeconds += ms / 1000.0;
            int wave = CurrentWaveIndex();
            if (frameTimes) std::fprintf(frameTimes, "%ld\t%.4f\t%s\n", frame, cpu, WaveName(wave).c_str());
            if (cpu > worstCpuMs) {
                worstCpuMs = cpu;
                worstCpuFrame = frame;
                worstCpuWave = WaveName(wave);
            }
            if (ms > worstMs) {
                worstMs = ms;
                worstFrame = frame;
                worstWave = WaveName(wave);
            }
            if (ins0 >= 0 && ins > worstInstructions) {
                worstInstructions = ins;
                worstInstructionsFrame = frame;
                worstInstructionsWave = WaveName(wave);
            }
            if (steady) {
                ++steadyFrames;
                steadyAllocations += allocs;
                if (allocs > 0) ++framesAllocating;
                if (allocs > mostInFrame) {
                    mostInFrame = allocs;
                    mostFrame = frame;
                }
            }
            if (args.renderFrame < 0 && frame % 10 == 0) {
                if (int n = DrawItemsNow(); n > busiestItems) {
                    busiestItems = n;
                    busiestFrame = frame;
                    busiestWave = WaveName(wave);
                }
            }
            if (args.renderFrame >= 0 && frame >= args.renderFrame) {
                if (sdlFrames.empty()) {
                    std::vector<double> warm;
                    for (int w = 0; w < kWarmUpFrames; ++w) {
                        ui.Submit(scene, graphics->Overlay());
                        auto w0 = Clock::now();
                        graphics->Render(scene.GetTime().GameTime());
                        glFinish();
                        warm.push_back(std::chrono::duration<double, std::milli>(Clock::now() - w0).count());
                    }
                    std::printf("ours, first frame (shader builds, page uploads): %.3f ms; the %d after it (untimed "
                                "too): %.3f ms per frame\n",
                                warm.front(), kWarmUpFrames - 1, TimesOf({warm.begin() + 1, warm.end()}).mean);
                }
                ui.Submit(scene, graphics->Overlay());
                // The overlay is drawn and cleared by Render; keep a copy for SDL_Renderer.
                db::RenderQueue overlay = graphics->Overlay();
                overlay.Finish();
                auto r0 = Clock::now();
                graphics->Render(scene.GetTime().GameTime());
                glFinish();
                oursEach.push_back(std::chrono::duration<double, std::milli>(Clock::now() - r0).count());
                drawCalls = graphics->Stats().drawCalls;
                items = graphics->Stats().items;
                triangles = graphics->Stats().triangles;
                vertices = graphics->Stats().vertices;
                db::RenderQueue world;
                for (db::Renderer* r : db::Renderer::Active())
                    if (r->IsActiveAndEnabled()) r->Submit(world);
                world.Finish();
                std::vector<SdlItem> sdl;
                Record(world, db::Camera::Main()->ViewProjection(), sdl);
                glm::mat4 pixels{1.0f};
                pixels[0][0] = 2.0f / float(kRenderSize.x);
                pixels[1][1] = 2.0f / float(kRenderSize.y);
                pixels[3] = glm::vec4(-1.0f, -1.0f, 0.0f, 1.0f);
                Record(overlay, pixels, sdl);
                sdlFrames.push_back(std::move(sdl));
                if (long(sdlFrames.size()) >= kRenderFrames) break;
                if (sdlFrames.size() % kRenderTurn == 0 && !sdlTurn()) break;
            }
            ++frame;
        }
        if (frameTimes) std::fclose(frameTimes);
        double gameSeconds = scene.GetTime().GameTime();
        const deepbreath::ProgressionHandler* p = deepbreath::ProgressionHandler::instance;
        bool completed = p && p->GameCompleted();
        db::Graphics::SetCurrent(nullptr);
        if (args.renderFrame < 0) {
            std::printf("seed %llu: %ld frames, %.1f game s in %.2f wall s (frames only): %.0fx real time; %s, %d waves finished\n",
                        static_cast<unsigned long long>(args.seed), frame, gameSeconds, wallSeconds,
                        gameSeconds / wallSeconds, completed ? "completed" : "NOT completed", WavesFinished());
            std::printf("worst frame (thread CPU time): %.3f ms, frame %ld, %s\n", worstCpuMs, worstCpuFrame, worstCpuWave.c_str());
            std::printf("worst frame (wall, includes being descheduled): %.3f ms, frame %ld, %s\n", worstMs, worstFrame, worstWave.c_str());
            if (worstInstructions >= 0)
                std::printf("worst frame (instructions): %lld, frame %ld, %s\n", worstInstructions,
                            worstInstructionsFrame, worstInstructionsWave.c_str());
            std::printf("allocations after two waves: %ld in %ld frames (%.3f per frame), %ld frames allocate, most %ld in frame %ld\n",
                        steadyAllocations, steadyFrames, steadyFrames ? double(steadyAllocations) / double(steadyFrames) : 0.0,
                        framesAllocating, mostInFrame, mostFrame);
            std::printf("busiest frame: %ld (%d draw items), %s\n", busiestFrame, busiestItems, busiestWave.c_str());
        } else if (!sdlFrames.empty() && sdlTurn()) {
            const FrameTimes ours = TimesOf(oursEach);
            if (!args.renderShot.empty()) graphics->SaveScreenshot(args.renderShot);
            std::printf("ours: %.3f ms per frame (median %.3f) at %dx%d, %d draw calls for %d items (frames %ld..%ld), %d triangles of %d vertices\n",
                        ours.mean, ours.median, kRenderSize.x, kRenderSize.y, drawCalls, items, args.renderFrame, frame, triangles, vertices);
            if (!sdlEach.empty()) {
                const FrameTimes theirs = TimesOf(sdlEach);
                std::size_t sdlTriangles = 0;
                for (const SdlItem& item : sdlFrames.back()) sdlTriangles += item.indices.size() / 3;
                std::printf("SDL_Renderer (%s): %.3f ms per frame (median %.3f), %d geometry calls per frame, %zu triangles\n",
                            reference->DriverName(), theirs.mean, theirs.median, sdlCalls, sdlTriangles);
                std::printf("render ratio ours/SDL_Renderer: %.2f (target: at most 1.0); of the median frames %.2f\n",
                            ours.mean / theirs.mean, ours.median / theirs.median);
            }
            // SDL_Renderer's window and context go before the video our context holds.
            reference.reset();
            graphics.reset();
            context.reset();
        }
        db::KeyValueStore::SetCurrent(nullptr);
    }
    std::filesystem::remove_all(storeDir);
    return 0;
}
