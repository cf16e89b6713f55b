// What the audio costs: mixing one second of audio with 32 voices (each with its pitch,
// low-pass, gain glide and pan, then the limiter), and the per-frame voice update with
// parameter curves; and the start-up cost of rendering the game's bank. The figures are reported per second of audio, and as the share of one
// core that the mixer takes while the game plays.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"

namespace {

const char* kBank = R"({
    "parameters": {"Depth": {"default": 0.5, "min": 0, "max": 1}},
    "sounds": {
        "tone": {"loop": true, "loopCrossfade": 0.1, "layers": [
            {"wave": "saw", "frequency": 110, "duration": 1.1, "filter": {"type": "lowpass", "cutoff": 2000},
             "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}}]}
    },
    "events": {
        "Voice": {"sounds": ["tone"], "loop": true, "maxVoices": 64, "pitch": [-5, 5], "volume": [0.1, 0.2],
                  "parameters": [
                      {"parameter": "Depth", "target": "lowpass", "curve": [[0, 8000], [1, 400]]},
                      {"parameter": "Depth", "target": "volume", "curve": [[0, 0.5], [1, 1]]},
                      {"parameter": "Depth", "target": "pitch", "curve": [[0, 0], [1, -3]]}]}
    }
})";

void MixSecond(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    db::Scene scene;
    db::AudioSystem audio(db::AudioSystem::Output::Null);
    scene.AddSystem(audio);
    audio.AddBank(db::AudioBank::Parse(db::ParseJson(kBank, "bench.json"), "bench.json", "."));
    std::vector<db::GameObject*> objects;
    for (int i = 0; i < voices; ++i) {
        db::GameObject& o = scene.CreateObject("source");
        o.GetTransform().SetPosition2D({float(i % 8) - 4.0f, 0.0f});
        audio.PostEvent("Voice", &o);
        objects.push_back(&o);
    }
    audio.SetPanProvider([](const glm::vec3& p) { return p.x / 4.0f; });
    int frame = 0;
    for (auto _ : state) {
        // One second of game at 60 frames per second: a parameter change each frame.
        for (int i = 0; i < 60; ++i, ++frame) {
            audio.SetParameter("Depth", 0.5f + 0.5f * float((frame % 120) - 60) / 60.0f, nullptr);
            scene.Frame(1.0f / 60.0f);
        }
    }
    if (audio.ActiveVoices() != voices) state.SkipWithError("voices ended early");
    double seconds = state.iterations();
    state.counters["voices"] = voices;
    // Seconds of wall time per second of audio, as a share of one core.
    state.counters["coreShare"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    scene.RemoveSystem(audio);
}
BENCHMARK(MixSecond)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

void LoadMainBank(benchmark::State& state) {
    // Rendering every synthesised sound of the game's bank: paid once, at start-up.
    const char* env = std::getenv("DEEPBREATH_ASSETS");
    db::AssetPaths::SetRoot(env ? env : "assets");
    for (auto _ : state) {
        try {
            auto bank = db::AudioBank::Load("Main");
            benchmark::DoNotOptimize(bank);
        } catch (const db::DataError& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}
BENCHMARK(LoadMainBank)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
