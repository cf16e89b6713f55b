/*
 * Releases, recycles and bursts bubbles of four kinds: small or big, plain or poison. SpawnBubble
 * takes one from its kind's pool, or from a prefilled reserve when the pool is empty, and puts it
 * on the active list; ReturnBubble starts a half-second routine that moves it back to the pool.
 * Update adds the random stream, which warns at the bottom of the view a second before each
 * release. Bursts of particles are pooled as well, but while playing they are on no list and only
 * their routine brings them back.
 */
#include "bubbles/BubbleGenerator.h"

#include <algorithm>

#include "bubbles/Bubble.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "player/CameraView.h"
#include "player/Zunn.h"
#include "progression/ProgressionHandler.h"

namespace deepbreath {

BubbleGenerator* BubbleGenerator::instance = nullptr;

void BubbleGenerator::FrequencySetting::Fields(db::FieldVisitor& v) {
    db::Field(v, "closeRange", closeRange);
    db::Field(v, "frequency", frequency);
    db::Field(v, "frequencyRand", frequencyRand);
}

BubbleGenerator::BubbleGenerator() = default;
// A scene torn down without callbacks must not leave `instance` behind.
BubbleGenerator::~BubbleGenerator() {
    if (instance == this) instance = nullptr;
}

void BubbleGenerator::Fields(db::FieldVisitor& v) {
    db::Field(v, "healthyBubbleColor", healthyBubbleColor);
    db::Field(v, "dyingBubbleColor", dyingBubbleColor);
    db::Field(v, "bubbleTemplate", bubbleTemplate);
    db::Field(v, "bigBubbleTemplate", bigBubbleTemplate);
    db::Field(v, "poisonBubbleTemplate", poisonBubbleTemplate);
    db::Field(v, "bigPoisonBubbleTemplate", bigPoisonBubbleTemplate);
    db::Field(v, "bubbleParticleTemplate", bubbleParticleTemplate);
    db::Field(v, "bubbleParticleDuration", bubbleParticleDuration);
    db::Field(v, "bigBubbleParticleTemplate", bigBubbleParticleTemplate);
    db::Field(v, "bigBubbleParticleDuration", bigBubbleParticleDuration);
    db::Field(v, "spawnOffsetY", spawnOffsetY);
    db::Field(v, "borderMargin", borderMargin);
    db::Field(v, "avoidDraggerMargin", avoidDraggerMargin);
    db::Field(v, "introFrequency", introFrequency);
    db::Field(v, "poisonParticleColor", poisonParticleColor);
    db::Field(v, "warningParticles", warningParticles);
    db::Field(v, "reserveBubbles", reserveBubbles);
    db::Field(v, "reserveBigBubbles", reserveBigBubbles);
    db::Field(v, "reservePoisonBubbles", reservePoisonBubbles);
    db::Field(v, "reserveBigPoisonBubbles", reserveBigPoisonBubbles);
    db::Field(v, "reserveSmallParticles", reserveSmallParticles);
    db::Field(v, "reserveBigParticles", reserveBigParticles);
}

// Fills one reserve per template, so the pools can start empty: Take and GetBubbleParticle turn to
// the reserves until something has been returned.
void BubbleGenerator::FillReserves() {
    db::Scene& scene = GetScene();
    bubbleReserve.Fill(scene, bubbleTemplate, reserveBubbles);
    bigBubbleReserve.Fill(scene, bigBubbleTemplate, reserveBigBubbles);
    poisonBubbleReserve.Fill(scene, poisonBubbleTemplate, reservePoisonBubbles);
    bigPoisonBubbleReserve.Fill(scene, bigPoisonBubbleTemplate, reserveBigPoisonBubbles);
    smallParticleReserve.Fill(scene, bubbleParticleTemplate, reserveSmallParticles);
    bigParticleReserve.Fill(scene, bigBubbleParticleTemplate, reserveBigParticles);
    // Every list a bubble or burst can be on takes room for its whole reserve now, so the
    // busiest moment does not grow one the first time it comes.
    db::ReserveRoom(reserveBubbles, activeBubbles, nonActiveBubbles);
    db::ReserveRoom(reserveBigBubbles, activeBigBubbles, nonActiveBigBubbles);
    db::ReserveRoom(reservePoisonBubbles, activePoisonBubbles, nonActivePoisonBubbles);
    db::ReserveRoom(reserveBigPoisonBubbles, activeBigPoisonBubbles, nonActiveBigPoisonBubbles);
    db::ReserveRoom(reserveSmallParticles, nonActiveSmallParticles);
    db::ReserveRoom(reserveBigParticles, nonActiveBigParticles);
    // Restart gathers all four active lists in this one, so it needs their sum: reserves of 20, 4,
    // 6 and 2 make 32.
    db::ReserveRoom(reserveBubbles + reserveBigBubbles + reservePoisonBubbles + reserveBigPoisonBubbles, restarting);
}

void BubbleGenerator::Awake() {
    if (warningParticles) warningParticles->emission.enabled = false;
    instance = this;
    // No stream bubble until a wave or the intro hands over a setting.
    UpdateFrequency(FrequencySetting(0.0f, std::numeric_limits<float>::infinity(), 0.0f));
    FillReserves();
}

void BubbleGenerator::OnDestroy() {
    // If another generator has taken over `instance` in its own Awake, it keeps it.
    if (instance == this) instance = nullptr;
}

// 0 gives the dying colour and 1 the healthy one; values outside are clamped, so a head whose air
// has dropped below zero cannot push the colour past either end.
db::Color BubbleGenerator::bubbleColor(float lerpval) {
    if (!instance) return db::Color::White();
    return db::Lerp(instance->dyingBubbleColor, instance->healthyBubbleColor, db::Clamp01(lerpval));
}

// Starts a new countdown and drops the current one. Frequency is the interval in seconds: 4 with a
// spread of 1 gives 3 to 5. An infinite interval makes the timer infinite, and subtracting frame
// times never brings it down.
void BubbleGenerator::UpdateFrequency(const FrequencySetting& freq) {
    frequency = freq.frequency;
    closeRange = freq.closeRange;
    frequencyRand = freq.frequencyRand;
    timer = frequency + db::Random::Shared().Range(-frequencyRand, frequencyRand);
}

void BubbleGenerator::Update() {
    // One reserved bubble or burst a frame wakes up, so that none wakes in a busy frame.
    for (db::TemplateReserve* r : {&bubbleReserve, &bigBubbleReserve, &poisonBubbleReserve, &bigPoisonBubbleReserve,
                                   &smallParticleReserve, &bigParticleReserve})
        if (r->WakeOne(GetScene())) break;
    // Comes after the waking of reserves, which therefore goes on while the stream is off. The
    // timer stands still meanwhile and resumes where it was.
    if (!spawningRandom) return;
    timer -= GetScene().GetTime().DeltaTime();
    if (timer > 0.0f) return;

    CameraView view = CameraView::Main();
    db::Random& random = db::Random::Shared();
    float c = view.w - borderMargin; // half width of the release band around x = 0
    float x;
    // About half the releases aim near Zunn, the rest anywhere in the band.
    if (random.Value() < 0.5f) {
        float near = Zunn::instance ? Zunn::instance->GetTransform().Position().x : 0.0f;
        // Clamping the centre first keeps the whole close range inside the band. With c = 8,
        // closeRange = 2 and Zunn at 9, the centre becomes 6 and x falls between 4 and 8. This
        // needs closeRange to be no larger than c.
        x = db::Clamp(near, closeRange - c, c - closeRange) + random.Range(-closeRange, closeRange);
    } else {
        x = random.Range(-c, c);
    }
    ProgressionHandler* progression = ProgressionHandler::instance;
    // Too close to the last release or to a dragging jellyfish: try again next frame.
    if (std::abs(x - lastXpos) < 2.0f) return;
    // Leaving here does not reset the timer, so the next frame draws a new x at once instead of
    // waiting a full interval.
    if (progression && progression->DistToClosestJellyDragger(x) < avoidDraggerMargin) return;

    // Marks the spot at the bottom edge of the view; SpawnLater switches the emission off again
    // when the bubble comes.
    if (warningParticles) {
        warningParticles->GetTransform().SetPosition({x, view.cy - view.h, 0.0f});
        warningParticles->emission.enabled = true;
    }
    StartRoutine(SpawnLater(x, 1.0f));
    lastXpos = x;
    timer = frequency + random.Range(-frequencyRand, frequencyRand);
    // The stream speeds up when only frogs are left: an interval of 4 seconds becomes 3.5.
    if (progression && progression->OnlyFrogsLeft()) timer -= 0.5f;
}

db::Routine BubbleGenerator::SpawnLater(float pos, float delay) {
    co_await db::WaitSeconds(delay);
    if (warningParticles) warningParticles->emission.enabled = false;
    // Read after the wait, so a camera that moved in that second still gets the bubble just below
    // its view. With cy = 0, h = 5 and spawnOffsetY = 1 it starts at y = -6.
    CameraView view = CameraView::Main();
    SpawnBubble({pos, view.cy - (view.h + spawnOffsetY), 0.0f}, false, false, 0);
}

// Returns null when no bubble can be had, for instance without a template, so callers must check.
// Init has to run on every release: it clears the `dying` mark left from the last return and draws
// a new velocity.
Bubble* BubbleGenerator::SpawnBubble(const glm::vec3& pos, bool big, bool poison, int combo) {
    Bubble* b = poison ? (big ? GetBigPoisonBubble() : GetPoisonBubble()) : (big ? GetBigBubble() : GetBubble());
    if (!b) {
        db::Log::Warning("Bubble Lost!");
        return nullptr;
    }
    b->GetTransform().SetPosition(pos);
    b->Init();
    b->SetComboValue(combo);
    return b;
}

// Reuses the bubble that has been in the pool longest, since returned ones join at the back, and
// asks the reserve only when the pool is empty.
Bubble* BubbleGenerator::Take(std::vector<Bubble*>& pool, std::vector<Bubble*>& active, db::TemplateReserve& reserve,
                              const db::AssetRef<db::Template>& tmpl) {
    Bubble* b = nullptr;
    if (pool.empty()) {
        if (!tmpl) return nullptr;
        b = reserve.Take(GetScene(), *tmpl.Get()).GetComponent<Bubble>();
        if (!b) return nullptr;
    } else {
        b = pool.front();
        pool.erase(pool.begin());
        b->GetGameObject().SetActive(true);
    }
    // A bubble may be on its active list only once, because the return routine erases a single
    // entry.
    if (std::find(active.begin(), active.end(), b) == active.end()) active.push_back(b);
    return b;
}

Bubble* BubbleGenerator::GetBubble() { return Take(nonActiveBubbles, activeBubbles, bubbleReserve, bubbleTemplate); }
Bubble* BubbleGenerator::GetBigBubble() {
    return Take(nonActiveBigBubbles, activeBigBubbles, bigBubbleReserve, bigBubbleTemplate);
}
Bubble* BubbleGenerator::GetPoisonBubble() {
    return Take(nonActivePoisonBubbles, activePoisonBubbles, poisonBubbleReserve, poisonBubbleTemplate);
}
Bubble* BubbleGenerator::GetBigPoisonBubble() {
    return Take(nonActiveBigPoisonBubbles, activeBigPoisonBubbles, bigPoisonBubbleReserve, bigPoisonBubbleTemplate);
}

bool BubbleGenerator::BeginReturn(Bubble& bubble, const char* trigger, const glm::vec3& target) {
    // Two takers in one step, or both bubbles of a meeting pair, may ask twice; a second
    // return motion must never deactivate a bubble that has been released again since.
    if (bubble.dying) return false;
    bubble.dying = true;
    // With the collider off, the bubble touches nothing during its return motion, and
    // Bubble::Update no longer reacts to the water line.
    if (db::Collider* area = bubble.Area()) area->SetEnabled(false);
    if (db::Animator* a = bubble.Anim()) a->SetTrigger(trigger);
    StartRoutine(ReturnBubbleRoutine(&bubble, target));
    return true;
}

// The target is the bubble's own position, so it is held in place while it bursts; the overload
// with a position draws it there instead. Both return true only to the first taker, so the result
// tells a caller whether the bubble was theirs.
bool BubbleGenerator::ReturnBubble(Bubble& bubble) {
    return BeginReturn(bubble, "Explode", bubble.GetTransform().Position());
}

bool BubbleGenerator::ReturnBubble(Bubble& bubble, const glm::vec3& pos) { return BeginReturn(bubble, "Implode", pos); }

// Moves the bubble for half a second, then files it away. With frames of 0.1 seconds it is placed
// at 0, 0.2, 0.4, 0.6 and 0.8 of the way. The position is written every frame, which overrides the
// bubble's own rise.
db::Routine BubbleGenerator::ReturnBubbleRoutine(Bubble* bubble, glm::vec3 pos) {
    glm::vec3 start = bubble->GetTransform().Position();
    for (float t = 0.0f; t < 1.0f;) {
        bubble->GetTransform().SetPosition(db::Lerp(start, pos, t));
        t += GetScene().GetTime().DeltaTime() / 0.5f;
        co_await db::NextFrame();
    }
    struct Kind {
        std::vector<Bubble*>& active;
        std::vector<Bubble*>& pool;
    };
    // The kind is found by searching the active lists, and the pool paired with that list takes
    // the bubble. There is no wait from here to the end, so Take cannot pick it up half reset.
    Kind kinds[] = {{activeBubbles, nonActiveBubbles},
                    {activeBigBubbles, nonActiveBigBubbles},
                    {activePoisonBubbles, nonActivePoisonBubbles},
                    {activeBigPoisonBubbles, nonActiveBigPoisonBubbles}};
    for (Kind& k : kinds) {
        auto it = std::find(k.active.begin(), k.active.end(), bubble);
        if (it == k.active.end()) continue;
        k.active.erase(it);
        if (std::find(k.pool.begin(), k.pool.end(), bubble) == k.pool.end()) k.pool.push_back(bubble);
        break;
    }
    // Take does not enable the collider, so it must be on again before the bubble is reused.
    if (db::Collider* area = bubble->Area()) area->SetEnabled(true);
    bubble->Restart();
    bubble->GetGameObject().SetActive(false);
}

void BubbleGenerator::SpawnParticle(const glm::vec3& pos, bool big, db::Transform* parent, bool poison) {
    StartRoutine(SpawnParticleRoutine(big, pos, parent, poison));
}

// Plays one burst, waits out its duration and puts it in the pool. It ends quietly when no
// particle system is available.
db::Routine BubbleGenerator::SpawnParticleRoutine(bool big, glm::vec3 pos, db::Transform* parent, bool poison) {
    db::ParticleSystem* p = GetBubbleParticle(big);
    if (!p) co_return;
    p->GetGameObject().SetActive(true);
    p->GetTransform().SetParent(parent, true);
    p->GetTransform().SetPosition(pos);
    db::Color tint = poison ? poisonParticleColor : db::Color::White();
    // Only the colour is replaced and the alpha kept. White is set explicitly for plain bursts,
    // since a reused system may still carry the poison tint.
    p->startColor = tint.WithAlpha(p->startColor.a);
    if (big) {
        // The list is shared by all bursts to save allocations; that works because it is filled
        // and used up before the first wait.
        tintedSystems.clear();
        p->GetGameObject().GetComponentsInChildren(tintedSystems, true);
        for (db::ParticleSystem* s : tintedSystems) s->startColor = tint.WithAlpha(s->startColor.a);
    }
    p->Play();
    co_await db::WaitSeconds(big ? bigBubbleParticleDuration : bubbleParticleDuration);
    p->GetGameObject().SetActive(false);
    (big ? nonActiveBigParticles : nonActiveSmallParticles).push_back(p);
}

// The pool is chosen by size only, as poison is just a tint. A system handed out is removed from
// the pool, so two bursts cannot share it.
db::ParticleSystem* BubbleGenerator::GetBubbleParticle(bool big) {
    const db::AssetRef<db::Template>& tmpl = big ? bigBubbleParticleTemplate : bubbleParticleTemplate;
    if (!tmpl) return nullptr;
    std::vector<db::ParticleSystem*>& pool = big ? nonActiveBigParticles : nonActiveSmallParticles;
    if (!pool.empty()) {
        db::ParticleSystem* p = pool.front();
        pool.erase(pool.begin());
        return p;
    }
    db::TemplateReserve& reserve = big ? bigParticleReserve : smallParticleReserve;
    return reserve.Take(GetScene(), *tmpl.Get()).GetComponentInChildren<db::ParticleSystem>(true);
}

// Searches the small plain bubbles only; big and poison ones are on other lists. Returns null when
// none qualifies.
Bubble* BubbleGenerator::GetClosestBubble(const glm::vec3& pos, bool /*ignoreAbove*/) const {
    CameraView view = CameraView::Main();
    Bubble* best = nullptr;
    float bestDist = 0.0f;
    for (Bubble* b : activeBubbles) {
        glm::vec3 p = b->GetTransform().Position();
        // Drops a bubble only if it is above both the view's centre and `pos`; one above `pos` in
        // the lower half still counts.
        if (p.y > view.cy && p.y > pos.y) continue;
        if (b->dying) continue;
        // Keeps to the part of the view worth heading for: with cy = 0 and h = 10, y must lie
        // between -9 and 7.
        if (!(view.cy - 0.9f * view.h < p.y && p.y < view.cy + 0.7f * view.h)) continue;
        glm::vec3 d = p - pos;
        // The squared distance is enough for comparing: an offset of (3, 4) gives 25, and no root
        // is needed.
        float dist = glm::dot(d, d);
        if (!best || dist < bestDist) {
            best = b;
            bestDist = dist;
        }
    }
    return best;
}

// Bursts every active bubble where it is. The lists are copied first, so the loop does not walk
// the ones the return routines erase from. Bubbles already returning are refused and finish their
// motion, so the active lists empty about half a second later, not at once.
void BubbleGenerator::Restart() {
    restarting.clear();
    for (auto* list : {&activeBubbles, &activeBigBubbles, &activePoisonBubbles, &activeBigPoisonBubbles})
        restarting.insert(restarting.end(), list->begin(), list->end());
    for (Bubble* b : restarting) ReturnBubble(*b);
}

} // namespace deepbreath
