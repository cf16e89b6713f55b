#pragma once
// The scene's single keeper of bubbles (BubbleGenerator::instance). It releases a random
// stream of normal bubbles from below the view, announced a second ahead by warning
// particles, at the pace of the FrequencySetting that the current wave handed over; it keeps
// one pool per bubble kind and two pools of burst effects, none of which is ever destroyed;
// it answers which free bubble is closest to a point, and maps oxygen to a bubble colour.
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateReserve.h"

namespace db {
class ParticleSystem;
class Transform;
} // namespace db

namespace deepbreath {

class Bubble;

class BubbleGenerator : public db::Component {
public:
    // How often stream bubbles come and how close to the swimmer; each wave carries one.
    struct FrequencySetting {
        float closeRange = 2.0f;
        float frequency = 3.0f;
        float frequencyRand = 0.5f;

        FrequencySetting() = default;
        FrequencySetting(float close, float freq, float rand)
            : closeRange(close), frequency(freq), frequencyRand(rand) {}
        void Fields(db::FieldVisitor& v);
    };

    static BubbleGenerator* instance;

    db::Color healthyBubbleColor;
    db::Color dyingBubbleColor;
    float closeRange = 2.0f;
    float frequency = std::numeric_limits<float>::infinity();
    float frequencyRand = 1.0f;
    db::AssetRef<db::Template> bubbleTemplate;
    db::AssetRef<db::Template> bigBubbleTemplate;
    db::AssetRef<db::Template> poisonBubbleTemplate;
    db::AssetRef<db::Template> bigPoisonBubbleTemplate;
    db::AssetRef<db::Template> bubbleParticleTemplate; // may be absent
    float bubbleParticleDuration = 1.0f;
    db::AssetRef<db::Template> bigBubbleParticleTemplate; // may be absent
    float bigBubbleParticleDuration = 1.0f;
    float spawnOffsetY = -5.0f;
    float borderMargin = 1.0f;
    float avoidDraggerMargin = 1.0f;
    FrequencySetting introFrequency;
    db::Color poisonParticleColor;
    db::Ref<db::ParticleSystem> warningParticles;
    // Bubbles and burst effects made while the level loads, enough for the most a
    // playthrough has in the water at once: a pool that runs dry takes one of these.
    int reserveBubbles = 0;
    int reserveBigBubbles = 0;
    int reservePoisonBubbles = 0;
    int reserveBigPoisonBubbles = 0;
    int reserveSmallParticles = 0;
    int reserveBigParticles = 0;

    // The queues are vectors taken from the front: a few dozen entries at most, and once
    // they have grown, cycling bubbles through them never touches the heap.
    std::vector<Bubble*> activeBubbles;
    std::vector<Bubble*> nonActiveBubbles;
    std::vector<Bubble*> activeBigBubbles;
    std::vector<Bubble*> nonActiveBigBubbles;
    std::vector<Bubble*> activePoisonBubbles;
    std::vector<Bubble*> nonActivePoisonBubbles;
    std::vector<Bubble*> activeBigPoisonBubbles;
    std::vector<Bubble*> nonActiveBigPoisonBubbles;
    std::vector<db::ParticleSystem*> nonActiveSmallParticles;
    std::vector<db::ParticleSystem*> nonActiveBigParticles;
    float timer = 0.0f;
    bool spawningRandom = true;
    float lastXpos = 0.0f;

    BubbleGenerator();
    ~BubbleGenerator() override;

    // Blend from dyingBubbleColor (0) to healthyBubbleColor (1); white without a generator.
    static db::Color bubbleColor(float lerpval);

    // Takes the wave's setting and restarts the countdown with a full interval.
    void UpdateFrequency(const FrequencySetting& freq);
    // The nearest released normal bubble in the band around the camera that is not bursting
    // and not above both the camera's centre and `pos`; none if there is no such bubble.
    Bubble* GetClosestBubble(const glm::vec3& pos, bool ignoreAbove) const;
    // Releases a bubble of the kind at `pos`; none (and the warning "Bubble Lost!") when the
    // kind has no template.
    Bubble* SpawnBubble(const glm::vec3& pos, bool big, bool poison, int combo);
    Bubble* GetBubble();
    Bubble* GetBigBubble();
    Bubble* GetPoisonBubble();
    Bubble* GetBigPoisonBubble();
    // The bubble bursts in place ("Explode") and goes back to its pool after half a second.
    // A bubble that is already bursting is left alone and false comes back: whoever touched
    // it second takes nothing.
    bool ReturnBubble(Bubble& bubble);
    // The same, imploding while it is drawn to `pos`.
    bool ReturnBubble(Bubble& bubble, const glm::vec3& pos);
    db::Routine ReturnBubbleRoutine(Bubble* bubble, glm::vec3 pos);
    // A short burst effect at `pos`, following `parent` when one is given.
    void SpawnParticle(const glm::vec3& pos, bool big, db::Transform* parent, bool poison);
    db::Routine SpawnParticleRoutine(bool big, glm::vec3 pos, db::Transform* parent, bool poison);
    db::ParticleSystem* GetBubbleParticle(bool big);
    db::Routine SpawnLater(float pos, float delay);
    void SetSpawningRandomBubbles(bool activate) { spawningRandom = activate; }
    // Every bubble in the water bursts and goes back to its pool; the stream keeps its pace.
    void Restart();

    void Fields(db::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    Bubble* Take(std::vector<Bubble*>& pool, std::vector<Bubble*>& active, db::TemplateReserve& reserve,
                 const db::AssetRef<db::Template>& tmpl);
    bool BeginReturn(Bubble& bubble, const char* trigger, const glm::vec3& target);
    void FillReserves();

    db::TemplateReserve bubbleReserve;
    db::TemplateReserve bigBubbleReserve;
    db::TemplateReserve poisonBubbleReserve;
    db::TemplateReserve bigPoisonBubbleReserve;
    db::TemplateReserve smallParticleReserve;
    db::TemplateReserve bigParticleReserve;
    std::vector<db::ParticleSystem*> tintedSystems; // kept between bursts, so a burst needs no heap
    std::vector<Bubble*> restarting;                // the bubbles a restart bursts, kept likewise
};

} // namespace deepbreath
