/*
 * Builds a complete small level in code, so that creature tests need no asset files. Constructing
 * a CreatureWorld registers the types and templates on first use, then creates all objects under
 * one root between BeginBuild and EndBuild, and finally switches off the parts that would act on
 * their own. Tests create creatures through progression and then either run frames with Step,
 * Seconds or Fixed, or pass a collider from Area straight to a creature's overlap handler. Boss
 * tests have two more calls, ArmBoss to fit the rig and Activate to start the fight. The component
 * pointers refer to objects held by scene, so they are good only as long as the world is.
 */
#pragma once
// A small headless level for the creature and boss tests: physics, a portrait main camera
// (orthographic size 5: the view is 10 high and 5.625 wide), the water line at 0, a frozen
// swimmer, a bubble generator, a bare game manager, a progression whose creature pools use
// the templates below, and a dormant boss rig far below (root / pivot / boss). The frame
// runs at 60 frames per second with fixed steps of 0.02 s.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "boss/Boss.h"
#include "boss/Head.h"
#include "boss/RegisterBoss.h"
#include "bubbles/Bubble.h"
#include "bubbles/BubbleGenerator.h"
#include "bubbles/RegisterBubbles.h"
#include "creatures/DamageTrigger.h"
#include "creatures/Frog.h"
#include "creatures/Jelly.h"
#include "creatures/JellyLeg.h"
#include "creatures/RegisterCreatures.h"
#include "flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/data/JsonFile.h"
#include "platform/data/Template.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/GfxModule.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/RegisterPlayer.h"
#include "player/Zunn.h"
#include "progression/ProgressionHandler.h"
#include "render/RegisterRender.h"

namespace deepbreath::testing {

// Registries and templates are shared by the whole process while each test builds its own world,
// so the static flag makes every call after the first return at once.
inline void RegisterCreatureTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    db::RegisterPhysicsTypes();
    db::RegisterGfxTypes();
    db::Templates::RegisterAssetKind();
    RegisterRenderComponents();
    RegisterPlayerComponents();
    RegisterBubblesComponents();
    RegisterCreaturesComponents();
    RegisterBossComponents();
    // The name is looked up first because the Animator may have been registered elsewhere already.
    if (!db::ComponentRegistry::Has("Animator")) db::ComponentRegistry::Register<db::Animator>("Animator");
    db::AnimatorControllers::RegisterAssetKind();
    // Every parameter the creatures set, on one empty state, so that tests can read them.
    db::AnimatorController controller;
    controller.name = "test/Creature";
    // Bools and triggers are all added with the value 0, so a flag reads false until a creature
    // sets it.
    for (const char* b : {"HasHead", "Grabbing", "Fast", "Poison", "Boss", "Drowning", "Side", "Panic", "OnSurface",
                          "Converting"})
        controller.parameters.push_back({b, db::ParameterType::Bool, 0.0f});
    for (const char* t : {"Swimstroke", "Explode", "Breathe", "Hint", "Die", "Revive", "Convert", "Boost", "Ascend",
                          "Damage", "Emerge"})
        controller.parameters.push_back({t, db::ParameterType::Trigger, 0.0f});
    controller.states.push_back({"Idle", nullptr, 1.0f});
    db::AnimatorControllers::Add(controller);

    auto add = [](const char* name, const char* text) { db::Templates::Add(name, db::ParseJson(text, name)); };
    // The paths for the light and the trails start at the template's own root name, so renaming
    // the root or one of these children means changing the paths too. There is no head in this
    // template; heads come from test/Head.
    const char* jelly = R"({"name": "Jelly", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0},
        {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.5},
        {"type": "SpriteRenderer"}, {"type": "DamageTrigger"},
        {"type": "Jelly", "explodeOxygen": 100, "maxAbsorb": 40, "headMaxOxygen": 100,
         "headOxygenLoss": 2, "fastHeadOxygenLoss": 5, "mMinSpeed": 0.5, "mStrokeSpeed": 4,
         "mStrokeDelay": 0.5, "mBoostSpeed": 3, "fStrokeSpeed": 6, "fBoostSpeed": 4,
         "mBounceStrength": 4, "jMinSpeed": 0.5, "jMaxSpeed": 2, "absorbRate": 10,
         "absorbRateIncrease": 10, "poisonStunTime": 1, "lightSource": "Jelly/Light",
         "trail": "Jelly/Trail", "ribbonTrail": "Jelly/Ribbon"}],
      "children": [{"name": "Whirl", "components": [{"type": "SpriteRenderer"}]},
                   {"name": "Light", "components": [{"type": "LightTest", "intensity": 2}]},
                   {"name": "Trail", "components": [{"type": "ParticleSystem"}]},
                   {"name": "Ribbon", "components": [{"type": "TrailRenderer"}]}]})";
    add("test/Jelly", jelly);
    std::string poison(jelly);
    // Replacing zero characters inserts the text, so the poison template is the plain one plus a
    // single flag, and a number changed above applies to both. The key explodeOxygen must stay in
    // the text: without it find returns npos and replace throws std::out_of_range.
    poison.replace(poison.find("\"explodeOxygen\""), 0, "\"poison\": true, ");
    add("test/PoisonJelly", poison.c_str());
    // Tests lean on these numbers: 95 air is above ascendOxygen and lets a frog be saved, 2.2 s
    // outlasts convertTime, and 0.7 s after a hit the frog is still within invulnerableTime.
    add("test/Frog", R"({"name": "Frog", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0},
        {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.3},
        {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "test/Creature"},
        {"type": "Frog", "maxOxygen": 100, "startOxygen": 50, "oxygenLoss": 1, "ascendOxygen": 90,
         "minSpeed": 0.5, "strokeSpeed": 3, "strokeRandomness": 0, "invulnerableTime": 1,
         "convertTime": 2, "deathFloatAcc": 1}]})");
    // Unlike the other creature templates this one has no Rigidbody2D.
    add("test/Head", R"({"name": "Head", "components": [
        {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.3},
        {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "test/Creature"},
        {"type": "Head", "scale": 1}]})");
    add("test/Leg", R"({"name": "Leg", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0.1},
        {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.2},
        {"type": "SpriteRenderer"}, {"type": "DamageTrigger"},
        {"type": "JellyLeg", "speed": [2, 1], "bounceStrength": 3}],
      "children": [{"name": "Light", "components": [{"type": "LightTest", "intensity": 2}]}]})");
    add("test/Bubble", R"({"name": "Bubble", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0},
        {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.2},
        {"type": "SpriteRenderer"}, {"type": "Bubble", "airValue": 10, "startSpeed": 1}]})");
    add("test/BigBubble", R"({"name": "BigBubble", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0},
        {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.4},
        {"type": "SpriteRenderer"}, {"type": "Bubble", "isBig": true, "airValue": 30, "startSpeed": 1}]})");
    // Poison is expressed by the negative airValue; there is no separate flag for it.
    add("test/PoisonBubble", R"({"name": "PoisonBubble", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0},
        {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.2},
        {"type": "SpriteRenderer"}, {"type": "Bubble", "airValue": -10, "startSpeed": 1}]})");
}

class CreatureWorld {
public:
    // Shorter than the fixed step of 0.02 s, so some frames run no fixed step at all: six frames
    // last 0.1 s and cover five steps. Use Fixed where a test needs exactly one step per frame.
    static constexpr float kFrame = 1.0f / 60.0f;

    db::Scene scene;
    // Ordinary gravity, which the templates above switch off with a gravityScale of 0, except for
    // the leg, whose 0.1 gives it about 0.98 downwards.
    db::PhysicsWorld physics{{0.0f, -9.81f}};
    GameManager* manager = nullptr;
    db::Camera* camera = nullptr;
    Zunn* zunn = nullptr;
    BubbleGenerator* generator = nullptr;
    ProgressionHandler* progression = nullptr;
    Boss* boss = nullptr;
    db::Transform* bossRoot = nullptr;

    // The default height keeps the boss far outside the view; a test can pass another one to bring
    // the rig closer.
    explicit CreatureWorld(float bossY = -500.0f) {
        RegisterCreatureTestTypes();
        scene.AddSystem(physics);
        // The width of the view follows from this size: 10 high times 720 / 1280 gives 5.625.
        db::Camera::SetRenderSize({720, 1280});
        scene.BeginBuild();
        db::GameObject& root = scene.CreateObject("Level");
        // A manager without its menus: only its counters and the completion are used here.
        manager = &scene.CreateObject("GameManager", &root).AddComponent<GameManager>();
        db::GameObject& camObject = scene.CreateObject("Main Camera", &root);
        camObject.SetTag("MainCamera");
        camera = &camObject.AddComponent<db::Camera>();
        camera->orthographicSize = 5.0f;

        db::GameObject& z = scene.CreateObject("Zunn", &root);
        z.GetTransform().SetPosition({0.0f, -3.0f, 0.0f});
        z.AddComponent<db::Rigidbody2D>().gravityScale = 0.0f;
        auto& area = z.AddComponent<db::CircleCollider2D>();
        area.isTrigger = true;
        area.radius = 0.4f;
        z.AddComponent<db::SpriteRenderer>();
        zunn = &z.AddComponent<Zunn>();
        zunn->maxOxygen = 100.0f;
        zunn->invulnerableTime = 1.0f;

        db::GameObject& g = scene.CreateObject("Bubbles", &root);
        generator = &g.AddComponent<BubbleGenerator>();
        generator->bubbleTemplate.Bind("test/Bubble");
        generator->bigBubbleTemplate.Bind("test/BigBubble");
        generator->poisonBubbleTemplate.Bind("test/PoisonBubble");
        // Big poison bubbles use the small poison template, so asking for a big one here yields
        // neither a larger radius nor the isBig flag from the template.
        generator->bigPoisonBubbleTemplate.Bind("test/PoisonBubble");

        db::GameObject& p = scene.CreateObject("Progression", &root);
        progression = &p.AddComponent<ProgressionHandler>();
        progression->jellyTemplate.Bind("test/Jelly");
        progression->poisonJellyTemplate.Bind("test/PoisonJelly");
        progression->frogTemplate.Bind("test/Frog");
        progression->headTemplate.Bind("test/Head");
        progression->legTemplate.Bind("test/Leg");

        db::GameObject& br = scene.CreateObject("BossRoot", &root);
        br.GetTransform().SetPosition({0.0f, bossY, 0.0f});
        bossRoot = &br.GetTransform();
        db::GameObject& pivot = scene.CreateObject("Pivot", &br);
        db::GameObject& b = scene.CreateObject("Boss", &pivot);
        b.SetTag("Boss");
        boss = &b.AddComponent<Boss>();
        boss->pivot = &pivot.GetTransform();
        scene.EndBuild(root);

        // The splash would show the camera; the swimmer only stands in as a target here.
        camera->SetEnabled(true);
        manager->SetEnabled(false);
        zunn->SetEnabled(false);
        // Filled after EndBuild, from the maximum set above, so that each test starts with a
        // swimmer at full air whatever the build did to the value.
        zunn->oxygen = zunn->maxOxygen;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame, as the cast alone cuts off the fraction: 0.7 s
    // becomes 42 frames even if the product comes out slightly below 42.
    void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }
    // Frames of exactly one fixed step each.
    void Fixed(int steps = 1) {
        // A frame as long as the fixed step, for tests that look at the result of a single physics
        // step.
        for (int i = 0; i < steps; ++i) scene.Frame(0.02f);
    }
    // Puts the camera (and the progression's tracked position) at height y.
    void CameraAt(float y) {
        // The tracked position and the camera's transform are separate values, and both must move
        // or the progression would work with a different height from the one on view. With y at
        // -12 the view spans -17 to -7.
        progression->camPos = {0.0f, y, 0.0f};
        camera->GetTransform().SetPosition({0.0f, y, 0.0f});
    }
    // Four frog sockets and two arms on the boss, the moose counts and a two-entry cycle of
    // waves per lost head; the boss stays dormant until Activate().
    void ArmBoss() {
        db::GameObject& b = boss->GetGameObject();
        // Emptied first so that the list holds exactly the four sockets made below.
        boss->frogPositions.clear();
        for (int i = 0; i < 4; ++i) {
            db::GameObject& socket = scene.CreateObject("Frog" + std::to_string(i), &b);
            // The sockets sit at x = -3, -1, 1 and 3, all 3 above the boss's origin.
            socket.GetTransform().SetLocalPosition({-3.0f + 2.0f * static_cast<float>(i), 3.0f, 0.0f});
            boss->frogPositions.push_back(&socket.GetTransform());
        }
        for (const char* name : {"LeftArm", "RightArm"}) {
            db::GameObject& arm = scene.CreateObject(name, &b);
            auto& a = arm.AddComponent<db::Animator>();
            // Both arms share the test controller, so a test can read the parameters set on either
            // one.
            a.SetController(db::AnimatorControllers::Find("test/Creature"));
            (std::string(name) == "LeftArm" ? boss->leftArm : boss->rightArm) = &a;
        }
        boss->floorLevel = 1.0f;
        boss->numberOfMoose = 3;
        boss->numberOfPoisonMoose = 2;
        boss->damageDuration = 0.5f;
        // A constant curve gives 1 at every time, so the damage size does not vary during the hit.
        boss->damageSize = db::Curve::Constant(1.0f);
    }
    // As the progression starts the fight once the camera has come down to the boss.
    void Activate() {
        // The camera, the flags and the wave are put in place first and the boss is switched on
        // last, so it wakes up in a level that is already in the boss wave.
        CameraAt(bossRoot->Position().y);
        progression->intro = false;
        progression->cameraMoving = false;
        progression->SetCurrentWave(progression->bossWave);
        boss->GetGameObject().SetActive(true);
    }
    // The result is dereferenced without a check, so the component's object must carry a collider.
    // Swimmer, jellyfish, frogs, heads, legs and bubbles do; the boss made here does not.
    static db::Collider& Area(db::Component& c) { return *c.GetGameObject().GetComponent<db::Collider>(); }
    Bubble* SpawnBubble(const glm::vec3& at, bool big = false, bool poison = false, int combo = 0) {
        return generator->SpawnBubble(at, big, poison, combo);
    }
};

} // namespace deepbreath::testing
