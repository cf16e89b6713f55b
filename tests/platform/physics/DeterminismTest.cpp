// The same scene run twice gives the same callbacks in the same order and the same final
// places, bit for bit, even when the second run's objects sit elsewhere in memory.
#include <cstring>
#include <memory>

#include "platform/core/Random.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsFixture.h"

namespace dbtest {
namespace {

// Simulates sixty bodies and returns the run as lines of text: a marker before each step, the
// trigger callbacks heard in it, and at the end each object's place. The ContactLogs and the step
// loop write into one vector, so the order of lines is the order of events. The test calls it
// without padding and with thirteen padding objects, then compares the two logs line by line.
std::vector<std::string> RunCrowd(int paddingObjects) {
    db::Scene scene;
    db::PhysicsWorld world;
    scene.AddSystem(world);
    std::vector<std::unique_ptr<int[]>> padding;
    for (int i = 0; i < paddingObjects; ++i) {
        scene.CreateObject("padding");
        padding.emplace_back(new int[37 * (i + 1)]); // moves later allocations about
    }
    std::vector<std::string> log;
    db::Random random(11);
    std::vector<db::GameObject*> crowd;
    for (int i = 0; i < 60; ++i) {
        db::GameObject& o = scene.CreateObject("c" + std::to_string(i));
        // Braces fix the order of the two draws, x before y; as plain function arguments their
        // order would be up to the compiler.
        o.GetTransform().SetPosition2D({random.Range(-4.0f, 4.0f), random.Range(-4.0f, 4.0f)});
        auto& body = o.AddComponent<db::Rigidbody2D>();
        body.bodyType = i % 5 == 0 ? db::BodyType::Kinematic : db::BodyType::Dynamic;
        body.gravityScale = random.Range(-0.2f, 0.2f);
        body.drag = random.Range(0.0f, 1.0f);
        body.SetVelocity({random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f)});
        if (i % 3 == 0) {
            auto& box = o.AddComponent<db::BoxCollider2D>();
            box.size = {0.6f, 0.3f};
            box.isTrigger = true;
        } else {
            auto& circle = o.AddComponent<db::CircleCollider2D>();
            circle.radius = 0.3f;
            circle.isTrigger = i % 4 != 1; // a few solid ones push each other
        }
        o.AddComponent<ContactLog>().log = &log;
        crowd.push_back(&o);
    }
    for (int step = 0; step < 120; ++step) {
        // Every seventh object, kinematic or dynamic, sits out steps 40 to 69, so leaving and
        // rejoining must repeat as well.
        if (step == 40)
            for (size_t i = 0; i < crowd.size(); i += 7) crowd[i]->SetActive(false);
        if (step == 70)
            for (size_t i = 0; i < crowd.size(); i += 7) crowd[i]->SetActive(true);
        log.push_back("step " + std::to_string(step));
        scene.Frame(scene.GetTime().FixedDeltaTime());
    }
    for (db::GameObject* o : crowd) {
        glm::vec2 p = o->GetTransform().Position2D();
        uint32_t bits[2];
        // Raw bits, since decimal text could round a tiny difference away.
        std::memcpy(bits, &p, sizeof bits);
        log.push_back(o->Name() + " at " + std::to_string(bits[0]) + "," + std::to_string(bits[1]));
    }
    return log;
}

TEST(PhysicsDeterminism, SameSceneSameCallbacksAndPlaces) {
    std::vector<std::string> first = RunCrowd(0);
    std::vector<std::string> second = RunCrowd(13);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "line " << i;
    // Less the 120 step markers and 60 places, only callbacks are left. Two runs in which nothing
    // met would agree too, hence the floor below.
    size_t callbacks = first.size() - 120 - 60;
    EXPECT_GT(callbacks, 200u) << "the crowd met";
}

} // namespace
} // namespace dbtest
