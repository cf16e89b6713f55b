/*
 * Adds a bubble generator to the swimmer's level for headless tests. The first world built in the
 * process registers the component types and adds the templates, and later worlds reuse them. Each
 * world then creates its own generator and binds it to those templates by name, so the names
 * passed to Bind must match the names added here.
 */
#pragma once
// The swimmer's world with a bubble generator whose four kinds come from small templates
// (a trigger circle on a weightless body) and whose bursts are single particle systems.
#include "bubbles/Bubble.h"
#include "bubbles/BubbleGenerator.h"
#include "bubbles/RegisterBubbles.h"
#include "platform/data/Template.h"
#include "platform/gfx/GfxModule.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "player/SwimmerWorld.h"

namespace deepbreath::testing {

// The sign of air is what marks a poison template: test/bubble gets 20 and test/poisonBubble gets
// -20, with all else but the name alike.
inline void AddBubbleTemplate(const char* name, bool big, float air) {
    db::Templates::Add(name, db::Json{{"name", name},
                                      {"components",
                                       {{{"type", "Rigidbody2D"}, {"gravityScale", 0.0}},
                                        {{"type", "CircleCollider2D"}, {"isTrigger", true}, {"radius", 0.3}},
                                        {{"type", "Bubble"}, {"isBig", big}, {"airValue", air}, {"startSpeed", 1.0}}}}});
}

class BubbleWorld : public SwimmerWorld {
public:
    BubbleGenerator* generator = nullptr;

    explicit BubbleWorld(float cameraY = -10.0f) : SwimmerWorld(cameraY) {
        // A function-local static runs its initialiser once per process, however many worlds are
        // built, so the shared templates are added a single time.
        static bool registered = [] {
            db::Templates::RegisterAssetKind();
            db::RegisterPhysicsTypes();
            db::RegisterGfxTypes();
            RegisterBubblesComponents();
            AddBubbleTemplate("test/bubble", false, 20.0f);
            AddBubbleTemplate("test/bigBubble", true, 40.0f);
            AddBubbleTemplate("test/poisonBubble", false, -20.0f);
            AddBubbleTemplate("test/bigPoisonBubble", true, -40.0f);
            db::Templates::Add("test/burst", db::Json{{"name", "Burst"},
                                                      {"components", {{{"type", "ParticleSystem"}}}}});
            return true;
        }();
        (void)registered;
        scene.BeginBuild();
        db::GameObject& g = scene.CreateObject("BubbleGenerator");
        generator = &g.AddComponent<BubbleGenerator>();
        generator->bubbleTemplate.Bind("test/bubble");
        generator->bigBubbleTemplate.Bind("test/bigBubble");
        generator->poisonBubbleTemplate.Bind("test/poisonBubble");
        generator->bigPoisonBubbleTemplate.Bind("test/bigPoisonBubble");
        // Both burst sizes share one template and one duration, so a test cannot tell them apart
        // by either.
        generator->bubbleParticleTemplate.Bind("test/burst");
        generator->bigBubbleParticleTemplate.Bind("test/burst");
        generator->bubbleParticleDuration = 0.5f;
        generator->bigBubbleParticleDuration = 0.5f;
        generator->healthyBubbleColor = db::Color::White();
        generator->dyingBubbleColor = db::Color{1.0f, 0.0f, 0.0f, 1.0f};
        scene.EndBuild(g);
    }
};

} // namespace deepbreath::testing
