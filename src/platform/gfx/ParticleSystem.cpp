/*
 * Simulates particles on the CPU and turns the live ones into quads for the render queue. Update
 * hands the frame's time to Simulate, which ages and moves the particles, drops the dead, then
 * emits new ones by rate and by burst through EmitOne; Submit reads the same list without changing
 * it. The cycle clock, the fractional emission debt and the burst cursor are reset by Play and
 * advanced by Simulate. That cursor only moves forward within a cycle, so bursts must be listed in
 * order of time.
 */
#include "platform/gfx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/gfx/RenderQueue.h"

namespace db {

namespace {
constexpr float kGravity = 9.81f;
constexpr EnumEntry kSpaces[] = {{"Local", int(SimulationSpace::Local)}, {"World", int(SimulationSpace::World)}};

// A range with equal ends draws nothing from the shared generator, so fixed values leave its
// sequence untouched.
float RangeOf(Random& rnd, const glm::vec2& r) { return r.x == r.y ? r.x : rnd.Range(r.x, r.y); }
} // namespace

void ParticleBurst::Fields(FieldVisitor& v) {
    Field(v, "time", time);
    Field(v, "count", count);
}

void ParticleEmission::Fields(FieldVisitor& v) {
    Field(v, "enabled", enabled);
    Field(v, "rateOverTime", rateOverTime);
    Field(v, "bursts", bursts);
}

template <class F> void ParticleSystem::ForEachInTree(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren) return;
    // Child systems are the particle systems of descendant objects, walked in place in the
    // order GetComponentsInChildren gives (a list of them would take heap on first use).
    auto visit = [this, &f](auto& self, const GameObject& o) -> void {
        // The walk starts at this system's own object, so it would meet this system again; the
        // test against `this` keeps f from running on it twice.
        for (const auto& c : o.Components())
            if (ParticleSystem* p = ComponentCast<ParticleSystem>(*c); p && p != this) f(*p);
        for (const Transform* child : o.GetTransform().Children()) self(self, child->Owner());
    };
    visit(visit, GetGameObject());
}

// A negative maximum counts as zero, as the cast to size_t would otherwise ask for an enormous
// block. EmitOne stops at maxParticles, so the list stays within this capacity unless the maximum
// is raised later.
void ParticleSystem::Prepare() { particles.reserve(std::size_t(std::max(maxParticles, 0))); }

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Only this system starts here: child systems go by their own playOnAwake when they are
    // enabled.
    if (playOnAwake && !playing) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& p) {
        // A system already playing keeps its clock, so a second Play does not restart the cycle;
        // Stop has to come first for that.
        if (p.playing) return;
        p.playing = true;
        p.playTime = 0.0f;
        p.emitDebt = 0.0f;
        p.nextBurst = 0;
    });
}

// Without `clear` the live particles still move and die out, because Simulate handles them before
// it looks at `playing`.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachInTree(withChildren, [clear](ParticleSystem& p) {
        p.playing = false;
        if (clear) p.particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& p) { p.particles.clear(); });
}

// A system that does not loop can be playing yet no longer emitting: past its duration it waits
// for its last particle to die.
bool ParticleSystem::IsEmitting() const { return playing && (looping || playTime < duration); }

void ParticleSystem::EmitOne() {
    // At the cap the particle is dropped, not postponed: Simulate has already taken it off the
    // debt.
    if (int(particles.size()) >= maxParticles) return;
    Random& rnd = Random::Shared();
    const Transform& t = GetTransform();
    // The cone is about the system's up axis; positions spread over a disc around it.
    float spread = glm::radians(glm::clamp(shapeAngle, 0.0f, 180.0f));
    float angle = rnd.Range(-spread, spread);
    // In local space the plain y axis is enough, as Submit puts the positions through the
    // transform.
    glm::vec2 up = simulationSpace == SimulationSpace::World ? glm::vec2(t.Up()) : glm::vec2(0, 1);
    glm::vec2 dir{up.x * std::cos(angle) - up.y * std::sin(angle), up.x * std::sin(angle) + up.y * std::cos(angle)};
    glm::vec2 offset = shapeRadius > 0.0f ? rnd.InsideUnitCircle() * shapeRadius : glm::vec2(0.0f);
    Particle p;
    p.position = simulationSpace == SimulationSpace::World ? t.Position2D() + offset : offset;
    p.velocity = dir * RangeOf(rnd, startSpeed);
    p.age = 0.0f;
    // The floor keeps the division by lifetime in Submit away from zero.
    p.lifetime = std::max(RangeOf(rnd, startLifetime), 1e-3f);
    p.size = RangeOf(rnd, startSize);
    p.rotation = RangeOf(rnd, startRotation);
    p.row = randomRow && textureSheetRows > 1 ? rnd.Range(0, textureSheetRows) : 0;
    particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Age and move first, so that particles born this step start at their origin.
    const glm::vec2 gravityStep = glm::vec2(0.0f, -kGravity * gravityModifier) * dt;
    // Every particle moves, the dying too, so that the loop has no branch and no copy; the
    // dead (counted on the way, most steps have none) are dropped after it, in order, and
    // what they moved to is never read.
    std::size_t dead = 0;
    for (Particle& p : particles) {
        p.age += dt;
        // Velocity changes before position, so the move already includes this step's gravity.
        p.velocity += gravityStep;
        p.position += p.velocity * dt;
        dead += p.age >= p.lifetime ? 1 : 0;
    }
    if (dead)
        particles.erase(std::remove_if(particles.begin(), particles.end(),
                                       [](const Particle& p) { return p.age >= p.lifetime; }),
                        particles.end());

    if (!playing) return;
    float before = playTime;
    playTime += dt;
    if (emission.enabled) {
        float active = dt;
        // The last step of a single run counts only up to the duration: with duration 5, a step
        // from 4.9 to 5.2 emits for 0.1 s, and later steps for 0.
        if (!looping && playTime > duration) active = std::max(0.0f, duration - before);
        // The fraction is carried over, or low rates would never emit: 10 per second at 0.016 s
        // adds 0.16 a step, so the seventh step reaches 1.12, emits one and keeps 0.12.
        emitDebt += emission.rateOverTime * active;
        int n = int(emitDebt);
        emitDebt -= float(n);
        Emit(n);
        // Bursts fire once per cycle when the cycle's clock passes their time.
        for (;;) {
            while (nextBurst < emission.bursts.size() && emission.bursts[nextBurst].time <= playTime &&
                   (looping || emission.bursts[nextBurst].time <= duration)) {
                Emit(emission.bursts[nextBurst].count);
                ++nextBurst;
            }
            // A duration of zero has to leave here, since subtracting it would loop forever.
            if (!looping || playTime < duration || duration <= 0.0f) break;
            // Subtracting keeps the time beyond the cycle's end, and a long step replays each
            // cycle it crossed: with duration 5, a clock of 12 goes to 7 and then 2, with the
            // bursts due checked each time.
            playTime -= duration;
            nextBurst = 0;
        }
    }
    if (!looping && playTime >= duration && particles.empty()) playing = false;
}

void ParticleSystem::Update() { Simulate(GetScene().GetTime().DeltaTime()); }

void ParticleSystem::Submit(RenderQueue& queue) {
    if (particles.empty()) return;
    const Sprite* s = sprite.Get();
    queue.Begin(*this, DrawMaterial(), s ? s->GetTexture() : nullptr);
    glm::vec4 uv = s ? s->UVRect() : glm::vec4(0, 0, 1, 1);
    int rows = std::max(textureSheetRows, 1), cols = std::max(textureSheetColumns, 1);
    glm::vec2 cell{(uv.z - uv.x) / float(cols), (uv.w - uv.y) / float(rows)};
    glm::mat4 toWorld = simulationSpace == SimulationSpace::World ? glm::mat4(1.0f) : GetTransform().LocalToWorld();
    for (const Particle& p : particles) {
        // Stays below 1, as Simulate removes particles once their age reaches their lifetime.
        float life = p.age / p.lifetime;
        float size = p.size * (sizeOverLifetime.keys.empty() ? 1.0f : sizeOverLifetime.Evaluate(life));
        Color c = startColor * Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, life);
        glm::vec2 centre = glm::vec2(toWorld * glm::vec4(p.position, 0.0f, 1.0f));
        float r = glm::radians(p.rotation);
        // Half the quad's width and height as rotated vectors. Only the centre goes through the
        // transform, so the object's scale and rotation do not alter the quad itself.
        glm::vec2 ax = glm::vec2(std::cos(r), std::sin(r)) * (0.5f * size);
        glm::vec2 ay = glm::vec2(-std::sin(r), std::cos(r)) * (0.5f * size);
        const glm::vec2 corners[4] = {centre - ax - ay, centre + ax - ay, centre + ax + ay, centre - ax + ay};
        // With 4 columns a life of 0.6 gives 2.4, so column 2; the minimum keeps rounding near the
        // end inside the sheet.
        int col = std::min(int(life * float(cols)), cols - 1);
        // Rows count from the top of the sheet, as sheets are drawn.
        int row = rows - 1 - p.row;
        glm::vec4 cellUv{uv.x + cell.x * float(col), uv.y + cell.y * float(row), uv.x + cell.x * float(col + 1),
                         uv.y + cell.y * float(row + 1)};
        queue.AddQuad(corners, cellUv, glm::clamp(c.ToVec4(), 0.0f, 1.0f));
    }
}

// Only settings are visited; the particles, clock, debt and burst cursor are left out.
void ParticleSystem::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    Field(v, "duration", duration);
    Field(v, "looping", looping);
    Field(v, "playOnAwake", playOnAwake);
    Field(v, "startLifetime", startLifetime);
    Field(v, "startSpeed", startSpeed);
    Field(v, "startSize", startSize);
    Field(v, "startRotation", startRotation);
    Field(v, "startColor", startColor);
    Field(v, "gravityModifier", gravityModifier);
    Field(v, "simulationSpace", simulationSpace);
    Field(v, "maxParticles", maxParticles);
    Field(v, "shapeRadius", shapeRadius);
    Field(v, "shapeAngle", shapeAngle);
    Field(v, "emission", emission);
    Field(v, "colorOverLifetimeStart", colorOverLifetimeStart);
    Field(v, "colorOverLifetimeEnd", colorOverLifetimeEnd);
    Field(v, "sizeOverLifetime", sizeOverLifetime);
    Field(v, "sprite", sprite);
    Field(v, "textureSheetRows", textureSheetRows);
    Field(v, "textureSheetColumns", textureSheetColumns);
    Field(v, "randomRow", randomRow);
}

std::span<const EnumEntry> EnumTraits<SimulationSpace>::Entries() { return kSpaces; }

} // namespace db
