#pragma once
// The last encounter: a large creature near the sea floor with four frog heads and two
// tentacle arms. It keeps moose lying dead on the floor and revives them in waves, now and
// then summons a plain jelly, and loses a head each time a headless jelly carries one off;
// every lost head damages it, changes its heaving and starts a revenge wave, and the fourth
// kills it and completes the game. One instance per scene; SeaFloor gives the floor height
// that dead jellyfish and the swimmer are held above (minus infinity without a boss).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Ref.h"
#include "progression/EnemyType.h"
#include "progression/ScreenShake.h"

namespace db {
class Animator;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
class Transform;
} // namespace db

namespace deepbreath {

class Jelly;
class TranslucentEffect;

// One entry of a boss wave cycle: Moose revives a dead moose, PoisonMoose a dead poison
// moose, Jelly summons a plain jelly; other values do nothing.
struct BossWave {
    std::vector<EnemyType> enemies;
    void Fields(db::FieldVisitor& v);
};

class Boss : public db::Component {
public:
    static Boss* instance;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    ~Boss() override; // a scene torn down without callbacks must not leave `instance` behind
    void Update() override;
    void Fields(db::FieldVisitor& v) override;

    static float SeaFloor(float x);
    float NextBubbleTime() const;
    float BubbleVelocity() const;
    int SortingOrder() const;
    bool Dead() const { return dead; }
    void LoseHead();
    void Restart();
    void RestartWholeGame();
    void DebugLoseHead();

    int HeadsLost() const { return headsLost; }
    int WaveIndex() const { return waveIndex; }
    bool Reviving() const { return reviving; }
    float DamageScale() const { return damageScale; }
    const std::vector<Jelly*>& Jellies() const { return jellies; }
    // Heads lost by every boss of the run, for the run report.
    static int headsLostTotal;

    int numberOfMoose = 3;
    int numberOfPoisonMoose = 2;
    float floorLevel = 0.0f;
    float activationDistance = 7.0f;
    std::vector<float> sizes{1.0f, 1.0f, 1.0f, 1.0f};
    db::Ref<db::Transform> pivot;
    float heaveSize = 0.02f;
    std::vector<float> heaveDuration{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    float damagedHeaveSize = 0.1f;
    float damagedHeaveDuration = 0.2f;
    db::Curve damageSize;
    float damageDuration = 1.0f;
    std::vector<db::Ref<db::Transform>> frogPositions;
    float minBubbleFreq = 2.0f;
    float maxBubbleFreq = 5.0f;
    float bubbleSpread = 0.1f;
    float bubbleSpreadRandomness = 0.3f;
    std::vector<BossWave> waves1, waves2, waves3, waves4;
    std::vector<BossWave> revengeWaves;
    float deathExplosionForce = 15.0f;
    db::Ref<db::Animator> deathAnim;
    ScreenShake deathShake, damageShake, reviveShake;
    std::string s_activate, s_explode, s_damage;
    db::Ref<db::Animator> leftArm, rightArm;
    db::Ref<db::SpriteRenderer> sprite;
    db::Ref<db::ParticleSystem> deathParticles;
    db::Ref<db::GameObject> whirl;

private:
    void Init();
    void SpawnMoose();
    void SpawnHeads();
    float Heave() const;
    bool Usable(const Jelly& j) const;
    // The wave is one of this boss's own, which stay as loaded: not copied for each revive.
    db::Routine ReviveEnemies(const BossWave* wave);
    db::Routine ReviveMoose(Jelly* moose);
    db::Routine SummonJelly();
    db::Routine DamageRoutine();
    db::Routine Revenge();
    db::Routine Die();

    bool reviving = false;
    float heaveDur = 0.0f;
    float heaveScale = 0.0f;
    bool dead = false;
    std::vector<BossWave>* waves[4] = {&waves1, &waves2, &waves3, &waves4};
    int headsLost = 0;
    int waveIndex = 0;
    float damageScale = 1.0f;
    std::vector<Jelly*> jellies;
    TranslucentEffect* translucentEffect = nullptr;
};

} // namespace deepbreath
