#pragma once
// A scene with a physics world, and a component that writes the trigger callbacks it hears
// into a shared log as "<object> enter|stay|exit <other object>".
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace dbtest {

class ContactLog : public db::Component {
public:
    std::vector<std::string>* log = nullptr;
    std::function<void(db::Collider&)> onEnter;

    void OnTriggerEnter(db::Collider& other) override {
        Note("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(db::Collider& other) override { Note("stay", other); }
    void OnTriggerExit(db::Collider& other) override { Note("exit", other); }

private:
    void Note(const char* what, const db::Collider& other) {
        log->push_back(GetGameObject().Name() + " " + what + " " + other.GetGameObject().Name());
    }
};

// A scene and world of its own for each case of a table: a holder and a mover under it.
struct HeldMover {
    HeldMover() {
        scene.AddSystem(physics);
        holder = &scene.CreateObject("holder");
        mover = &scene.CreateObject("mover", holder);
    }
    db::Scene scene;
    db::PhysicsWorld physics; // after the scene: it goes first
    db::GameObject* holder;
    db::GameObject* mover;
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { scene.AddSystem(world); }

    // An object at `position` with a trigger circle, a body unless `withBody` is false, and a log.
    db::GameObject& Ball(const std::string& name, glm::vec2 position, db::BodyType type = db::BodyType::Dynamic,
                         float radius = 0.5f, bool withBody = true) {
        db::GameObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition2D(position);
        if (withBody) {
            auto& body = o.AddComponent<db::Rigidbody2D>();
            body.bodyType = type;
            body.gravityScale = 0.0f;
        }
        auto& circle = o.AddComponent<db::CircleCollider2D>();
        circle.radius = radius;
        circle.isTrigger = true;
        o.AddComponent<ContactLog>().log = &log;
        return o;
    }

    // One frame of exactly one fixed step; returns the callbacks it produced.
    std::vector<std::string> Step() {
        log.clear();
        scene.Frame(scene.GetTime().FixedDeltaTime());
        return log;
    }

    static int Count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    db::Scene scene;
    db::PhysicsWorld world; // after the scene: it goes first
    std::vector<std::string> log;
};

} // namespace dbtest
