#pragma once
// A small headless world for the swimmer and bubble tests: physics, scripted input, a main
// camera (portrait, orthographic size 5, so the view is 10 high and 5.625 wide), the water
// line at height 0 and one swimmer, driven frame by frame at 60 frames per second.
#include <memory>

#include "bubbles/BubbleGenerator.h"
#include "flow/GameManager.h"
#include "platform/core/Curve.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Surface.h"
#include "player/Zunn.h"
#include "progression/ProgressionHandler.h"

namespace deepbreath::testing {

class SwimmerWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    db::Scene scene;
    db::PhysicsWorld physics{{0.0f, -9.81f}};
    db::InputSystem input;
    db::Camera* camera = nullptr;
    Surface* surface = nullptr;
    Zunn* zunn = nullptr;
    // A bare manager: only its flags and counters are read by the swimmer.
    std::unique_ptr<GameManager> manager = std::make_unique<GameManager>();

    explicit SwimmerWorld(float cameraY = -10.0f) {
        scene.AddSystem(physics);
        db::Camera::SetRenderSize({720, 1280});
        GameManager::instance = manager.get();

        db::GameObject& camObject = scene.CreateObject("Main Camera");
        camObject.SetTag("MainCamera");
        camera = &camObject.AddComponent<db::Camera>();
        camera->orthographicSize = 5.0f;
        camObject.GetTransform().SetPosition({0.0f, cameraY, 0.0f});

        surface = &scene.CreateObject("Surface").AddComponent<Surface>();

        scene.BeginBuild();
        db::GameObject& z = scene.CreateObject("Zunn");
        z.GetTransform().SetPosition({0.0f, cameraY, 0.0f});
        auto& body = z.AddComponent<db::Rigidbody2D>();
        body.gravityScale = 0.0f;
        auto& area = z.AddComponent<db::CircleCollider2D>();
        area.isTrigger = true;
        area.radius = 0.4f;
        z.AddComponent<db::SpriteRenderer>();
        zunn = &z.AddComponent<Zunn>();
        zunn->maxOxygen = 100.0f;
        zunn->oxygenLoss = 2.0f;
        zunn->minSpeed = 0.5f;
        zunn->minBoostSpeed = 2.0f;
        zunn->moveSpeed = 3.0f;
        zunn->boostSpeed = 6.0f;
        zunn->drowningBoostSpeed = 3.0f;
        zunn->invulnerableTime = 1.0f;
        zunn->convertTime = 3.0f;
        zunn->touchSpeedOverTime = db::Curve::Constant(4.0f);
        zunn->drowningTouchSpeedOverTime = db::Curve::Constant(1.0f);
        zunn->frogColor = db::Color::White();
        zunn->mooseColor = db::Color::Black();
        scene.EndBuild(z);
        zunn->playable = true;
    }

    ~SwimmerWorld() {
        if (GameManager::instance == manager.get()) GameManager::instance = nullptr;
    }

    // Runs frames; the input asked for since the last step arrives in the first of them,
    // through the input system's scripted source as in a replayed game.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            db::InputScript script;
            for (db::ScriptEvent e : pending) {
                e.frame = frame;
                script.Add(e);
            }
            pending.clear();
            input.SetScript(std::move(script));
            input.BeginFrame(frame++);
            scene.Frame(kFrame);
        }
    }
    void SetAxes(float h, float v) {
        Axis("Horizontal", h);
        Axis("Vertical", v);
    }
    void PressStroke() {
        db::ScriptEvent press;
        press.kind = db::ScriptEvent::Kind::Press;
        press.action = "Stroke";
        db::ScriptEvent release = press;
        release.kind = db::ScriptEvent::Kind::Release;
        pending.push_back(release); // so that a press while held still goes down
        pending.push_back(press);
    }
    // A finger put down (pressed) or kept down at a world point.
    void Pointer(const glm::vec2& world, bool pressed) {
        glm::vec3 screen = camera->WorldToScreenPoint({world, 0.0f});
        db::ScriptEvent e;
        e.kind = db::ScriptEvent::Kind::Pointer;
        e.pointer = glm::vec2(screen);
        if (pressed) {
            e.down = 0;
            pending.push_back(e);
            e.down = 1;
        }
        pending.push_back(e);
    }
    void ReleasePointer() {
        db::ScriptEvent e;
        e.kind = db::ScriptEvent::Kind::Pointer;
        e.pointer = glm::vec2(camera->WorldToScreenPoint({ZunnPos(), 0.0f}));
        e.down = 0;
        pending.push_back(e);
    }

    glm::vec2 ZunnPos() const { return zunn->GetTransform().Position2D(); }
    void PlaceZunn(const glm::vec2& p) { zunn->GetTransform().SetPosition({p, 0.0f}); }
    float Now() const { return static_cast<float>(scene.GetTime().GameTime()); }

private:
    void Axis(const char* name, float value) {
        db::ScriptEvent e;
        e.kind = db::ScriptEvent::Kind::Axis;
        e.action = name;
        e.value = value;
        pending.push_back(e);
    }
    std::vector<db::ScriptEvent> pending;
    long frame = 0;
};

} // namespace deepbreath::testing
