// The cost of one physics fixed step with many moving trigger bodies: the sync of bodies
// from transforms, the Box2D step, the write-back and the contact bookkeeping with its
// callbacks. Bodies drift through a square sized so that each overlaps a few others.
#include <cmath>

#include <benchmark/benchmark.h>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

// Counts callbacks, as gameplay would look at each one.
class Listener : public db::Component {
public:
    long* calls = nullptr;
    void OnTriggerEnter(db::Collider&) override { ++*calls; }
    void OnTriggerStay(db::Collider&) override { ++*calls; }
    void OnTriggerExit(db::Collider&) override { ++*calls; }
};

void FixedStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    db::Scene scene;
    db::PhysicsWorld world;
    scene.AddSystem(world);
    db::Random random(7);
    // About one neighbour within reach per body: area per body ~ 3 units².
    const float half = std::sqrt(3.0f * count) * 0.5f;
    long calls = 0;
    std::vector<db::Rigidbody2D*> bodies;
    for (int i = 0; i < count; ++i) {
        db::GameObject& o = scene.CreateObject("mover");
        o.GetTransform().SetPosition2D({random.Range(-half, half), random.Range(-half, half)});
        auto& body = o.AddComponent<db::Rigidbody2D>();
        body.gravityScale = 0.0f;
        body.SetVelocity({random.Range(-2.0f, 2.0f), random.Range(-2.0f, 2.0f)});
        auto& circle = o.AddComponent<db::CircleCollider2D>();
        circle.radius = 0.5f;
        circle.isTrigger = true;
        o.AddComponent<Listener>().calls = &calls;
        bodies.push_back(&body);
    }
    scene.Frame(0.0f); // Start for everyone
    long steps = 0;
    for (auto _ : state) {
        // Keep the crowd inside the square by turning bodies back at its edges.
        for (db::Rigidbody2D* b : bodies) {
            glm::vec2 p = b->GetTransform().Position2D();
            glm::vec2 v = b->Velocity();
            if ((p.x > half && v.x > 0) || (p.x < -half && v.x < 0)) v.x = -v.x;
            if ((p.y > half && v.y > 0) || (p.y < -half && v.y < 0)) v.y = -v.y;
            b->SetVelocity(v);
        }
        world.FixedStep(scene);
        ++steps;
    }
    state.counters["bodies"] = count;
    state.counters["callbacksPerStep"] = steps ? static_cast<double>(calls) / static_cast<double>(steps) : 0.0;
}

BENCHMARK(FixedStep)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
