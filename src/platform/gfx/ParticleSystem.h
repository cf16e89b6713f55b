#pragma once
// A particle emitter. Particles start at the system's position (spread over a circle of
// shapeRadius), fly along its up axis within a cone of shapeAngle degrees (180: every
// direction) at a speed from the startSpeed range, live a time from the startLifetime
// range, fall with gravityModifier × 9.81, and are drawn as quads of the sprite tinted by
// startColor × the colour over lifetime, scaled by the size over lifetime. Emission runs at
// rateOverTime per second plus bursts at given times of each cycle while playing and
// enabled. Colour channels are clamped to 0..1. Particles simulate in world space (they stay where they were emitted when the
// system moves) or in local space (they move with it). Play, Stop and Clear reach the
// particle systems of child objects too, as effects are built from several of them.
// Everything is allocated up front (maxParticles), so a running system does not allocate.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/Curve.h"
#include "platform/core/Fields.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Sprite.h"

namespace db {

enum class SimulationSpace { Local, World };

struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    void Fields(FieldVisitor& v);
};

struct ParticleEmission {
    bool enabled = true;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    void Fields(FieldVisitor& v);
};

class ParticleSystem : public Renderer {
public:
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    glm::vec2 startLifetime{1.0f, 1.0f}; // min, max seconds
    glm::vec2 startSpeed{1.0f, 1.0f};
    glm::vec2 startSize{0.2f, 0.2f};     // world units across
    glm::vec2 startRotation{0.0f, 0.0f}; // degrees
    Color startColor = Color::White();
    float gravityModifier = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 500;
    float shapeRadius = 0.0f;
    float shapeAngle = 25.0f;
    ParticleEmission emission;
    // Multipliers of the start colour from birth to death.
    Color colorOverLifetimeStart = Color::White();
    Color colorOverLifetimeEnd = Color::White();
    // Size factor by the fraction of life; an empty curve keeps the start size.
    Curve sizeOverLifetime;
    AssetRef<Sprite> sprite;
    // The sprite as a sheet: each particle shows one row (random when randomRow) and runs
    // through its columns over its life.
    int textureSheetRows = 1;
    int textureSheetColumns = 1;
    bool randomRow = false;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Emit(int count);
    bool IsPlaying() const { return playing; }
    bool IsEmitting() const;
    int ParticleCount() const { return int(particles.size()); }
    // Advances the system by `dt` seconds (Update calls it with the frame's game time).
    void Simulate(float dt);

    void Prepare() override;
    void OnEnable() override;
    void Update() override;
    void Submit(RenderQueue& queue) override;
    void Fields(FieldVisitor& v) override;

private:
    struct Particle {
        glm::vec2 position; // world or local, by simulationSpace
        glm::vec2 velocity;
        float age;
        float lifetime;
        float size;
        float rotation; // degrees
        int row;
    };
    template <class F> void ForEachInTree(bool withChildren, F&& f);
    void EmitOne();
    std::vector<Particle> particles;
    float playTime = 0.0f;
    float emitDebt = 0.0f;
    std::size_t nextBurst = 0;
    bool playing = false;
};

} // namespace db

template <> struct db::EnumTraits<db::SimulationSpace> {
    static std::span<const db::EnumEntry> Entries();
};
