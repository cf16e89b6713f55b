// Two headless autopilot runs with the same seed must play the same game: the same state
// hash every 600 frames (where every active object is and how fast its body moves, with the
// game's counters) and the same run report, but for the keys that measure the wall clock.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameRegistry.h"
#include "flow/GameManager.h"
#include "platform/app/Application.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "progression/ProgressionHandler.h"
#include "progression/SpineScene.h"

namespace deepbreath {
namespace {

constexpr int kCheckpointFrames = 600;

class Fnv {
public:
    template <class T> void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
    }
    void Add(const std::string& s) {
        for (char c : s) Add(c);
    }
    uint64_t Value() const { return hash; }

private:
    uint64_t hash = 1469598103934665603ull;
};

// One line per checkpoint: the frame and the hash of the scene's state at its end.
class StateHasher : public db::Component {
public:
    std::vector<uint64_t>* out = nullptr;

    void LateUpdate() override {
        if (GetScene().GetTime().FrameCount() % kCheckpointFrames != 0) return;
        Fnv h;
        for (const db::GameObject* root : GetScene().Roots()) AddTree(h, root->GetTransform());
        if (const GameManager* m = GameManager::instance) {
            h.Add(m->StateName());
            h.Add(m->frogsSaved);
            h.Add(m->frogsSavedThisWave);
            h.Add(m->Deaths());
        }
        if (const ProgressionHandler* p = ProgressionHandler::instance) {
            h.Add(p->lastFinishedWaveIndex);
            h.Add(p->WavesTriggeredCount());
            h.Add(p->WavesFinishedCount());
            h.Add(p->CurrentDepth());
            h.Add(p->activeEnemies.size());
        }
        out->push_back(h.Value());
    }

private:
    static void AddTree(Fnv& h, const db::Transform& t) {
        const db::GameObject& o = t.Owner();
        if (!o.ActiveInHierarchy()) return;
        h.Add(o.Name());
        const glm::vec3 p = t.Position();
        h.Add(p.x);
        h.Add(p.y);
        h.Add(p.z);
        if (const auto* body = o.GetComponent<db::Rigidbody2D>()) {
            const glm::vec2 v = body->Velocity();
            h.Add(v.x);
            h.Add(v.y);
        }
        for (const db::Transform* child : t.Children()) AddTree(h, *child);
    }
};

struct PlayedGame {
    std::vector<uint64_t> hashes;
    nlohmann::json report;
};

PlayedGame PlayOnce(const std::string& seed, const std::string& seconds) {
    const std::filesystem::path dir = test::FreshStoreFolder();
    PlayedGame run;
    std::vector<std::string> args{"--headless", "--autopilot", "--seed", seed, "--game-seconds", seconds,
                                  "--store", (dir / "store").string(),
                                  "--report", (dir / "report.json").string()};
    db::GameHooks hooks = MakeGameHooks();
    hooks.sourceAssets =
        (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets").string();
    const auto gameLoaded = hooks.sceneLoaded;
    hooks.sceneLoaded = [&](db::Scene& scene) {
        gameLoaded(scene);
        scene.CreateObject("StateHasher").AddComponent<StateHasher>().out = &run.hashes;
    };
    // The log's counts add up over the process; each run's report gets its own.
    const int warningsBefore = db::Log::WarningCount();
    const int errorsBefore = db::Log::ErrorCount();
    EXPECT_EQ(db::RunApplication(args, hooks), 0);
    std::ifstream in(dir / "report.json");
    run.report = nlohmann::json::parse(in);
    run.report["warnings"] = run.report["warnings"].get<int>() - warningsBefore;
    run.report["errors"] = run.report["errors"].get<int>() - errorsBefore;
    std::filesystem::remove_all(dir);
    // Wall-clock figures differ from run to run by nature.
    for (const char* key : {"wallSeconds", "worstFrameSeconds", "worstFrame", "wallSecondsPerFrame"})
        run.report.erase(key);
    return run;
}

TEST(Determinism, TwoRunsWithTheSameSeedPlayTheSameGame) {
    const PlayedGame a = PlayOnce("4", "900");
    const PlayedGame b = PlayOnce("4", "900");
    ASSERT_GE(a.hashes.size(), 80u) << "a checkpoint every 10 game seconds";
    ASSERT_EQ(a.hashes.size(), b.hashes.size());
    for (size_t i = 0; i < a.hashes.size(); ++i)
        ASSERT_EQ(a.hashes[i], b.hashes[i]) << "first difference at frame " << (i + 1) * kCheckpointFrames;
    EXPECT_EQ(a.report.dump(1), b.report.dump(1));
    EXPECT_GT(a.report["wavesFinished"].get<int>(), 0) << "the runs compared must have played";
}

} // namespace
} // namespace deepbreath
