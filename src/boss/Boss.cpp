/*
 * Runs a boss fight in which headsLost, from 0 to 4, picks the body size, the heave speed and the
 * list of waves. Awake puts the object to sleep, and activating it leads to Init, which lays out
 * the moose and heads. Update then starts a wave once the enemies are dead, while the reviving
 * flag keeps a second one from starting. LoseHead goes through DamageRoutine to Revenge, or to Die
 * at the fourth head. RestartWholeGame resets the fight and puts the object back to sleep.
 */
#include "boss/Boss.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "boss/Head.h"
#include "creatures/Jelly.h"
#include "flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/gfx/SpriteRenderer.h"
#include "player/Zunn.h"
#include "progression/ProgressionHandler.h"
#include "render/TranslucentEffect.h"
#include "render/WaterWobbleHolder.h"

namespace deepbreath {

Boss* Boss::instance = nullptr;
int Boss::headsLostTotal = 0;

namespace {

// Indexed tuning lists are scene data; a short list repeats its last entry.
float At(const std::vector<float>& values, int i, float fallback) {
    // This check must come first: with an empty list the upper bound below would be -1, under the
    // lower bound of 0. With the values {1.0, 0.8}, index 3 gives 0.8.
    if (values.empty()) return fallback;
    return values[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(values.size()) - 1))];
}

void FireArm(db::Animator* arm, const char* trigger) {
    if (arm) arm->SetTrigger(trigger);
}

} // namespace

void BossWave::Fields(db::FieldVisitor& v) { db::Field(v, "enemies", enemies); }

// Running state such as headsLost, waveIndex and reviving is not visited, only settings and
// references to other objects.
void Boss::Fields(db::FieldVisitor& v) {
    db::Field(v, "numberOfMoose", numberOfMoose);
    db::Field(v, "numberOfPoisonMoose", numberOfPoisonMoose);
    db::Field(v, "floorLevel", floorLevel);
    db::Field(v, "activationDistance", activationDistance);
    db::Field(v, "sizes", sizes);
    db::Field(v, "pivot", pivot);
    db::Field(v, "heaveSize", heaveSize);
    db::Field(v, "heaveDuration", heaveDuration);
    db::Field(v, "damagedHeaveSize", damagedHeaveSize);
    db::Field(v, "damagedHeaveDuration", damagedHeaveDuration);
    db::Field(v, "damageSize", damageSize);
    db::Field(v, "damageDuration", damageDuration);
    db::Field(v, "frogPositions", frogPositions);
    db::Field(v, "minBubbleFreq", minBubbleFreq);
    db::Field(v, "maxBubbleFreq", maxBubbleFreq);
    db::Field(v, "bubbleSpread", bubbleSpread);
    db::Field(v, "bubbleSpreadRandomness", bubbleSpreadRandomness);
    db::Field(v, "waves1", waves1);
    db::Field(v, "waves2", waves2);
    db::Field(v, "waves3", waves3);
    db::Field(v, "waves4", waves4);
    db::Field(v, "revengeWaves", revengeWaves);
    db::Field(v, "deathExplosionForce", deathExplosionForce);
    db::Field(v, "deathAnim", deathAnim);
    db::Field(v, "deathShake", deathShake);
    db::Field(v, "damageShake", damageShake);
    db::Field(v, "reviveShake", reviveShake);
    db::Field(v, "s_activate", s_activate);
    db::Field(v, "s_explode", s_explode);
    db::Field(v, "s_damage", s_damage);
    db::Field(v, "leftArm", leftArm);
    db::Field(v, "rightArm", rightArm);
    db::Field(v, "sprite", sprite);
    db::Field(v, "deathParticles", deathParticles);
    db::Field(v, "whirl", whirl);
}

void Boss::Awake() {
    instance = this;
    // A run starts with its scene; a second run in the same process counts from zero.
    headsLostTotal = 0;
    jellies.clear();
    // Room for the moose it lays out, so that a fight started again does not grow the list.
    jellies.reserve(static_cast<std::size_t>(std::max(numberOfMoose + numberOfPoisonMoose, 0)));
    if (db::SpriteRenderer* sr = sprite.Get()) {
        translucentEffect = sr->GetComponent<TranslucentEffect>();
    }
    // The places its heads sit on take them in the fight: room for each now.
    for (const auto& place : frogPositions)
        if (db::Transform* t = place.Get()) t->ReserveChildren(t->ChildCount() + 1);
    // Dormant until the progression wakes it at the bottom of the level.
    GetGameObject().SetActive(false);
}

void Boss::OnDestroy() {
    // The comparison keeps a boss from clearing the pointer when another one has since taken its
    // place.
    if (instance == this) instance = nullptr;
}

Boss::~Boss() {
    if (instance == this) instance = nullptr;
}

void Boss::OnEnable() {
    // Awake switches the object off, so an enable call that arrives while it is inactive must not
    // lay out the fight.
    if (!GetGameObject().ActiveInHierarchy()) return;
    Init();
}

void Boss::Init() {
    SpawnMoose();
    SpawnHeads();
    if (db::Transform* p = pivot.Get()) p->SetLocalScale(glm::vec3(At(sizes, 0, 1.0f)));
    heaveDur = At(heaveDuration, 0, 1.0f);
    heaveScale = heaveSize;
}

bool Boss::Usable(const Jelly& j) const {
    // A moose the boss laid out keeps its dontRemove mark until the pools take it back.
    return j.GetGameObject().ActiveInHierarchy() && j.DontRemoveSet();
}

void Boss::SpawnMoose() {
    ProgressionHandler* progression = ProgressionHandler::instance;
    if (!progression) return;
    // Entries from an earlier activation that went back to the pools are no longer ours.
    jellies.erase(std::remove_if(jellies.begin(), jellies.end(), [this](const Jelly* j) { return !Usable(*j); }),
                  jellies.end());
    // Moose stand four units apart at x offsets -6, -2, 2 and 6 when there are four; two poisonous
    // ones stand at -3.5 and 3.5.
    const glm::vec3 base = GetTransform().Position();
    auto layOut = [&](bool poisonous, const glm::vec3& offset) {
        Jelly* moose = progression->CreateMoose(poisonous);
        if (!moose) return;
        moose->GetTransform().SetPosition(base + offset);
        if (Head* head = moose->GetHead()) head->InstantDeath();
        moose->GetTransform().SetRotation(db::RotationZ(90.0f));
        // Usable tests this mark, so without it the entry would be dropped from the list and never
        // chosen for a revival.
        moose->DontRemove();
        jellies.push_back(moose);
    };
    for (int i = 0; i < numberOfMoose; ++i) layOut(false, {4.0f * static_cast<float>(i) - 6.0f, floorLevel, 0.0f});
    for (int i = 0; i < numberOfPoisonMoose; ++i)
        layOut(true, {7.0f * static_cast<float>(i) - 3.5f, floorLevel, 0.0f});
}

void Boss::SpawnHeads() {
    ProgressionHandler* progression = ProgressionHandler::instance;
    if (!progression) return;
    const int n = static_cast<int>(frogPositions.size());
    for (int i = 0; i < n; ++i) {
        db::Transform* place = frogPositions[static_cast<size_t>(i)].Get();
        if (!place) continue;
        // DebugLoseHead switches places off as heads go, so a new fight has to switch them on
        // again.
        place->Owner().SetActive(true);
        Head* head = progression->CreateHead(*place);
        if (!head) continue;
        head->Init(nullptr, 100.0f, true);
        head->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        head->RandomizeBubbleTime();
        if (db::Animator* a = head->Anim()) {
            a->SetBool("Boss", true);
            // The first and last places count as sides. With four places, 0 and 3 are sides, and 0
            // and 1 are mirrored below.
            a->SetBool("Side", i == 0 || i == n - 1);
        }
        head->SetMirrored(i <= (n - 1) / 2);
    }
}

// Offset from the resting size, following a sine of game time. With size 1 and heaveScale 0.1 the
// body swings between 0.9 and 1.1; a full swing takes about 6.28 times heaveDur seconds, so
// heaveDur must not be zero.
float Boss::Heave() const {
    const float now = static_cast<float>(GetScene().GetTime().GameTime());
    return At(sizes, headsLost, 1.0f) * heaveScale * std::sin(now / heaveDur);
}

void Boss::Update() {
    ProgressionHandler* progression = ProgressionHandler::instance;
    if (!progression || progression->GameCompleted()) return;
    // The limit of 4 also guards the index into waves on the next line. An empty list for this
    // stage starts nothing.
    if (progression->AllEnemiesDead() && !reviving && !progression->IsCameraMoving() && headsLost < 4) {
        const std::vector<BossWave>& cycle = *waves[headsLost];
        if (!cycle.empty()) {
            // The index moves on before it is used, so whoever sets waveIndex names the wave
            // before the next one. Past the end it wraps to 0.
            waveIndex += 1;
            if (waveIndex >= static_cast<int>(cycle.size())) waveIndex = 0;
            StartRoutine(ReviveEnemies(&cycle[static_cast<size_t>(waveIndex)]));
        }
    }
    db::Transform* p = pivot.Get();
    if (headsLost < 4 && p) {
        const float target = (At(sizes, headsLost, 1.0f) + Heave()) * damageScale;
        const float dt = GetScene().GetTime().DeltaTime();
        // Each frame closes a share of the gap to the target, 10 percent at a frame time of 0.02
        // seconds, so changes of size or damageScale are eased in.
        p->SetLocalScale(db::Lerp(p->LocalScale(), glm::vec3(target), 5.0f * dt));
    }
    // At the starting size the effect is 0.3, and a body 0.2 larger raises it to 0.6.
    if (translucentEffect && p) translucentEffect->SetEffectAmount((p->LocalScale().x - At(sizes, 0, 1.0f)) * 1.5f + 0.3f);
}

// The wave is held by pointer across the wait, so the wave lists must not be resized or replaced
// while a routine is pending.
db::Routine Boss::ReviveEnemies(const BossWave* wave) {
    // Set ahead of the wait, so that Update does not start another wave during the delay.
    reviving = true;
    co_await db::WaitSeconds(2.0f);
    bool started = false;
    for (EnemyType entry : wave->enemies) {
        if (entry == EnemyType::Jelly) {
            StartRoutine(SummonJelly());
            started = true;
            continue;
        }
        if (entry != EnemyType::Moose && entry != EnemyType::PoisonMoose) continue;
        const bool wantPoison = entry == EnemyType::PoisonMoose;
        // Takes the first dead moose of the wanted kind in list order. An entry with no match is
        // skipped.
        auto found = std::find_if(jellies.begin(), jellies.end(), [&](const Jelly* j) {
            return Usable(*j) && j->IsDead() && j->poison == wantPoison;
        });
        if (found != jellies.end()) {
            StartRoutine(ReviveMoose(*found));
            started = true;
        }
    }
    // Only a revive or a summon clears the flag; a wave that brings nobody back must not
    // hold up the fight for ever.
    if (!started) reviving = false;
}

db::Routine Boss::ReviveMoose(Jelly* moose) {
    // To the back of the list: the next search prefers moose revived longer ago.
    jellies.erase(std::remove(jellies.begin(), jellies.end(), moose), jellies.end());
    // The erase has just freed a slot, so this puts the moose back without growing the list.
    jellies.push_back(moose);
    const bool left = moose->GetTransform().Position().x < GetTransform().Position().x;
    FireArm(left ? leftArm.Get() : rightArm.Get(), "Revive");
    co_await db::WaitSeconds(0.5f);
    if (ProgressionHandler::instance) ProgressionHandler::instance->Flash();
    moose->Revive();
    reviving = false;
}

db::Routine Boss::SummonJelly() {
    co_await db::WaitSeconds(6.0f);
    if (ProgressionHandler* progression = ProgressionHandler::instance) {
        if (Jelly* jelly = progression->CreateJelly(false, false, nullptr)) {
            // It comes in from the side away from the swimmer.
            glm::vec3 offset(10.0f, 10.0f, 0.0f);
            // A swimmer to the right of the boss makes it enter from the left, at offset -10; with
            // no swimmer it enters from the right.
            if (Zunn::instance && Zunn::instance->GetTransform().Position().x > GetTransform().Position().x)
                offset.x = -offset.x;
            glm::vec3 p = GetTransform().Position() + offset;
            p.z = 0.0f;
            jelly->GetTransform().SetPosition(p);
        }
    }
    reviving = false;
}

void Boss::LoseHead() {
    if (dead) return;
    StartRoutine(DamageRoutine());
}

// Plays the hurt heave for about a second and only then counts the head, so the size and wave list
// of the old stage stay in use until the loop ends.
db::Routine Boss::DamageRoutine() {
    heaveDur = damagedHeaveDuration;
    FireArm(leftArm.Get(), "Damage");
    FireArm(rightArm.Get(), "Damage");
    float t = 0.0f;
    while (t < 1.0f) {
        const float dt = GetScene().GetTime().DeltaTime();
        heaveScale = db::Lerp(heaveScale, damagedHeaveSize, 5.0f * dt);
        t += dt;
        co_await db::NextFrame();
    }
    // Everything below depends on the new count: the heave speed is looked up with it, and it
    // decides between Revenge and Die.
    headsLost += 1;
    headsLostTotal += 1;
    heaveDur = At(heaveDuration, headsLost, 1.0f);
    heaveScale = heaveSize;
    if (headsLost == 1) db::Audio::PostEvent(s_activate, &GetGameObject());
    if (headsLost >= 4) {
        StartRoutine(Die());
    } else {
        db::Audio::PostEvent(s_damage, &GetGameObject());
        StartRoutine(Revenge());
    }
}

db::Routine Boss::Revenge() {
    if (ProgressionHandler::instance) ProgressionHandler::instance->ShakeScreen(damageShake, 1.0f);
    float t = 0.0f;
    while (t < 1.0f) {
        t += GetScene().GetTime().DeltaTime() / damageDuration;
        damageScale = damageSize.Evaluate(t / damageDuration);
        co_await db::NextFrame();
    }
    if (headsLost == 1) {
        // Holds back Update's waves while the arms emerge after the first loss.
        reviving = true;
        FireArm(leftArm.Get(), "Emerge");
        FireArm(rightArm.Get(), "Emerge");
        co_await db::WaitSeconds(0.5f);
        reviving = false;
    }
    // The first lost head uses entry 0. A stage beyond the end of the list has no revenge wave.
    const int revenge = headsLost - 1;
    if (revenge >= 0 && revenge < static_cast<int>(revengeWaves.size()))
        StartRoutine(ReviveEnemies(&revengeWaves[static_cast<size_t>(revenge)]));
    // Update adds one before reading, so the next regular wave is entry 1, or entry 0 if the list
    // has just one.
    waveIndex = 0;
}

db::Routine Boss::Die() {
    ProgressionHandler* progression = ProgressionHandler::instance;
    // From here LoseHead is ignored, so no further damage routine can begin.
    dead = true;
    if (db::GameObject* w = whirl.Get()) w->SetActive(false);
    if (progression) {
        progression->Flash();
        progression->ShakeScreen(deathShake, 1.0f);
    }
    if (db::Animator* arm = leftArm.Get()) arm->SetEnabled(false);
    if (db::Animator* arm = rightArm.Get()) arm->SetEnabled(false);
    db::Audio::PostEvent(s_explode, &GetGameObject());
    if (GameManager::instance) GameManager::instance->CompleteGame();
    if (progression) progression->KillAllJellies();
    co_await db::NextFrame();

    if (db::Animator* a = deathAnim.Get()) a->Play("Death");
    if (db::ParticleSystem* ps = deathParticles.Get()) ps->Play();
    if (progression) progression->KillAllJellies();
    if (Zunn* z = Zunn::instance) {
        const float side = db::Sign(z->GetTransform().Position().x - GetTransform().Position().x);
        z->Knock(glm::vec2(side, 0.5f) * deathExplosionForce);
    }
    float t = 0.0f;
    while (t < 1.0f) {
        // The fade lasts six seconds: after three, the wobble factor is halfway between 1 and 0.1,
        // at 0.55.
        t += GetScene().GetTime().DeltaTime() / 6.0f;
        if (WaterWobbleHolder::instance) WaterWobbleHolder::instance->SetWobbleFactor(db::Lerp(1.0f, 0.1f, t));
        co_await db::NextFrame();
    }
    if (WaterWobbleHolder::instance) WaterWobbleHolder::instance->SetWobbleFactor(0.1f);
}

// Height of the wavy sea floor at a given x, swinging one unit above and below the boss's floor
// level; near x = 0 it is at its lowest. Without a boss it returns minus infinity, so every finite
// height lies above the floor.
float Boss::SeaFloor(float x) {
    if (!instance) return -std::numeric_limits<float>::infinity();
    const db::Transform& t = instance->GetTransform();
    return std::sin(x / 3.1415927f - 1.55f) + t.Position().y + instance->floorLevel * t.LossyScale().y;
}

// A point in game time, not a delay: at 20 seconds, with limits of 1 and 3, the result lies
// between 21 and 23.
float Boss::NextBubbleTime() const {
    return static_cast<float>(GetScene().GetTime().GameTime()) + db::Random::Shared().Range(minBubbleFreq, maxBubbleFreq);
}

float Boss::BubbleVelocity() const {
    return db::Random::Shared().Range(-bubbleSpreadRandomness, bubbleSpreadRandomness);
}

int Boss::SortingOrder() const {
    const db::SpriteRenderer* sr = sprite.Get();
    return sr ? sr->sortingOrder : 0;
}

void Boss::Restart() {
    // As Update adds one first, the next wave is entry 2, or entry 0 when the list has no more
    // than two. The heads already lost stay lost.
    waveIndex = 1;
    SpawnMoose();
}

void Boss::RestartWholeGame() {
    for (db::Animator* arm : {leftArm.Get(), rightArm.Get()}) {
        if (!arm) continue;
        arm->SetEnabled(true);
        arm->Play("BossTentacle Emerge");
        arm->GetGameObject().SetActive(false);
        arm->GetGameObject().SetActive(true);
        arm->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    dead = false;
    // Only the count for this fight goes back to zero; headsLostTotal keeps adding up for the run
    // report.
    headsLost = 0;
    heaveDur = At(heaveDuration, 0, 1.0f);
    if (db::Transform* parent = GetTransform().Parent()) parent->SetLocalScale(glm::vec3(1.0f));
    if (db::SpriteRenderer* sr = sprite.Get()) sr->color = db::Color::White();
    if (db::GameObject* w = whirl.Get()) w->SetActive(true);
    // Deactivating stops a pending revive or summon, which would leave the next fight
    // waiting for it for ever.
    reviving = false;
    // Comes last, with the state already reset, because the next activation runs Init to lay out a
    // new fight.
    GetGameObject().SetActive(false);
}

// Removes one head per call, taking the first place that is still active, and does nothing once
// none is left.
void Boss::DebugLoseHead() {
    for (const auto& position : frogPositions) {
        db::Transform* place = position.Get();
        if (place && place->Owner().ActiveSelf()) {
            place->Owner().SetActive(false);
            LoseHead();
            return;
        }
    }
}

} // namespace deepbreath
