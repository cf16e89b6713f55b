#pragma once
// The level's director, one per scene (ProgressionHandler::instance). It owns the main
// camera and its tracked position camPos, sinks camPos through the water column, triggers
// the waves as the camera passes them, halts while a stopping wave is fought, finishes a
// wave when its creatures are gone, races past finished waves on a resumed run, starts the
// boss at the bottom and carries the camera back to the surface once the game is complete.
// It is also the home of the creature pools and of the screen shake, the lightning flash
// and the mass kills, which other subsystems reach through it.
//
// Where the bodies live:
//   ProgressionHandler.cpp  set-up, the frame step, descent, wave scan, ascent, restarts,
//                           saved wave count, queries (spine)
//   ProgressionPools.cpp    the creature pools: Create*/Return*, KillAllEnemies and the
//                           queries on creatures (creatures engineer)
//   ProgressionEffects.cpp  ShakeScreen, ShakeOffset, Flash, UpdateFlash, KillAllJellies
//                           (creatures engineer)
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateReserve.h"
#include "progression/ScreenShake.h"
#include "progression/Wave.h"

namespace db {
class Camera;
class LineRenderer;
class Transform;
} // namespace db

namespace deepbreath {

class Boss;
class Enemy;
class Frog;
class Head;
class Jelly;
class JellyLeg;
class LightTest;

class ProgressionHandler : public db::Component {
public:
    using ScreenShake = deepbreath::ScreenShake;

    static ProgressionHandler* instance;
    static ProgressionHandler* Instance() { return instance; }
    // The main camera (null before the progression has been created).
    static db::Camera* MainCamera();
    // The main camera's current x and y, z = 0.
    static glm::vec3 CenterStage();

    // --- Fields, in the order the level data lists them ------------------------------
    float bossDepth = 0.0f;                  // camera y that frames the boss fight; every frame
    std::vector<Enemy*> activeEnemies;       // every frog and jellyfish in play
    std::vector<Wave*> waves;                // the level's waves in holder order
    float flashRange = 0.0f;
    float flashIntensity = 0.0f;
    float flashDuration = 1.0f;
    db::Curve flashCurve;
    db::Curve flashIntensityCurve;
    db::Curve flashOverDepthCurve;
    ScreenShake flashShake;
    db::AssetRef<db::Template> headTemplate;
    db::AssetRef<db::Template> jellyTemplate;
    db::AssetRef<db::Template> poisonJellyTemplate;
    db::AssetRef<db::Template> frogTemplate;
    db::AssetRef<db::Template> legTemplate;
    float camSpeed = 1.0f;                   // cruising descent, units per game second
    float camSpeedUp = 2.0f;                 // ascent after completion
    float bossCameraOffset = 0.0f;
    float bossCameraOffsetRelative = 0.0f;   // in units of the orthographic size
    db::Ref<db::Transform> waveHolder;
    db::Ref<db::Transform> testWaveHolder;
    std::string s_revive;
    std::string depthParameter;              // audio parameter: normalised depth
    Boss* boss = nullptr;                    // found by the tag "Boss" at creation
    int depthPlace = -1;                     // depthParameter's place in the audio, once found
    float flashTimer = 0.0f;
    Wave* bossWave = nullptr;                // empty marker wave for the boss fight
    bool intro = true;                       // the descent has not begun
    int lastFinishedWaveIndex = -1;          // saved as "LastWaveFinished"
    int wavesLeftToSkip = 0;
    float activeCamSpeed = 0.0f;
    db::Ref<LightTest> flash;
    std::vector<db::Ref<db::LineRenderer>> flashStreaks;
    int lastJellyDepth = 0;
    int lastFrogDepth = -20;
    float cameraDist = 2.5f;
    // Creatures made while the level loads, enough for the largest crowd of a playthrough:
    // a pool that runs dry then takes one of these instead of building it mid-wave.
    int reserveJellies = 0;
    int reservePoisonJellies = 0;
    int reserveFrogs = 0;
    int reserveHeads = 0;
    int reserveLegs = 0;
    bool cameraMoving = true;
    glm::vec3 camPos{0.0f};
    db::Camera* cam = nullptr;
    std::vector<ScreenShake> currentShakes;
    std::vector<ScreenShake> spareShakes; // ended ones, whose curves' storage is reused
    std::vector<Jelly*> nonActiveJellies;
    std::vector<Jelly*> activeJellies;
    std::vector<Jelly*> nonActivePoisonJellies;
    std::vector<Jelly*> activePoisonJellies;
    std::vector<Frog*> nonActiveFrogs;
    std::vector<Frog*> activeFrogs;
    std::vector<Head*> nonActiveHeads;
    std::vector<Head*> activeHeads;
    std::vector<JellyLeg*> nonActiveLegs;
    std::vector<JellyLeg*> activeLegs;
    // What a clearing goes through while the lists above change under it; kept, so that
    // clearing the field allocates nothing.
    std::vector<Jelly*> jelliesToClear;
    std::vector<JellyLeg*> legsToClear;
    std::vector<Frog*> frogsToClear;
    std::vector<db::Color> flashStreakColors;
    bool frogSpawnSide = false;

    // --- Engine callbacks ------------------------------------------------------------
    void Fields(db::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    ~ProgressionHandler() override; // a scene torn down without callbacks must not leave `instance` behind

    // --- Properties and queries ------------------------------------------------------
    Wave* CurrentWave() const { return currentWave; }
    void SetCurrentWave(Wave* w) { currentWave = w; }
    Wave* LastWave() const { return lastWave; }
    void SetLastWave(Wave* w) { lastWave = w; }
    bool GameCompleted() const { return gameCompleted; }
    void SetGameCompleted(bool value) { gameCompleted = value; }
    bool BossWaveIsCurrent() const { return currentWave != nullptr && currentWave == bossWave; }
    bool IsCameraMoving() const { return cameraMoving; }
    float CameraSpeed() const { return activeCamSpeed; }
    float CurrentDepth() const { return camPos.y; }
    bool SkippingAhead() const { return wavesLeftToSkip > 0; }
    // camPos.y / bossDepth: 0 at the surface, 1 where the boss fight is framed.
    float NormalisedDepth() const;

    // --- Flow ------------------------------------------------------------------------
    void Begin();                 // end of the intro: the descent starts
    void LoadData();              // the saved wave count and the waves to skip
    void SaveData() const;
    void StartBoss();
    void Restart();               // the wave restart after game over
    void CompleteGame();          // the camera ascends
    void RestartWholeGame();
    // Debug: camera to the current wave, swimmer to the camera (camPos untouched).
    void SnapPosition();

    // Run-report figures: waves triggered (not skipped) and stopping waves finished.
    int WavesTriggeredCount() const { return wavesTriggeredCount; }
    int WavesFinishedCount() const { return wavesFinishedCount; }
    // Every creature the pools hold, in play, waiting or still in reserve; it grows only
    // when a wave needs a larger crowd than the reserves were made for.
    size_t PoolSize() const {
        return jellyReserve.Size() + poisonJellyReserve.Size() + frogReserve.Size() + headReserve.Size() +
               legReserve.Size() + nonActiveJellies.size() + nonActivePoisonJellies.size() + nonActiveFrogs.size() +
               nonActiveHeads.size() + nonActiveLegs.size() + activeJellies.size() + activePoisonJellies.size() +
               activeFrogs.size() + activeHeads.size() + activeLegs.size();
    }

    // --- Creature pools (ProgressionPools.cpp) ----------------------------------------
    // A null rule places the creature by the default rules.
    Jelly* CreateJelly(bool head, bool poison, const Wave::SpecificSpawnRule* spawnRule);
    Jelly* CreateMoose(bool poison);
    Frog* CreateFrog(bool fromBelow, const Wave::SpecificSpawnRule* spawnRule);
    Head* CreateHead(db::Transform& body);
    JellyLeg* CreateLeg(const glm::vec3& pos, float spread, bool poison);
    void ReturnJelly(Jelly& jelly);
    void ReturnHead(Head& head);
    void ReturnFrog(Frog& frog);
    void ReturnLeg(JellyLeg& leg);
    void KillAllEnemies();
    bool AnyEnemiesLeft() const;
    bool AllEnemiesDead() const;
    bool OnlyFrogsLeft() const;
    // A free frog strictly closer than the swimmer, else the swimmer's transform.
    db::Transform* GetClosestFrog(const glm::vec3& pos) const;
    float DistToClosestJellyDragger(float xPos) const;

    // --- Shake, flash, mass kills (ProgressionEffects.cpp) -----------------------------
    void ShakeScreen(const ScreenShake& shake, float magnitude);
    void Flash();
    void KillAllJellies();
    // The sum of the running shakes' offsets; fresh jitter on every call.
    glm::vec3 ShakeOffset() const;
    // Frame step 7: the flash light, the streaks and the boss's "_Flash".
    void UpdateFlash();

private:
    db::Routine RunShake(float startTime, float duration, float magnitude);
    void CollectWaves();
    void Descend(float dt);
    void ScanWaves();
    void Ascend(float dt);
    void FinishCurrentWave();
    void AttachFlashToCamera();
    void PlaceFlashAtBoss();
    void CaptureFlashStreaks();
    void FillReserves();
    void ReserveShakes();
    // One reserved creature a frame wakes up, so that none wakes in a busy frame.
    void WakeReserve();
    db::Transform& BossGrandparent() const;
    // The boss's art is read ahead only once every wave above it has come: until the fight
    // nears, its pages take no memory.
    void PrepareBossArtWhenNear();

    db::TemplateReserve jellyReserve;
    db::TemplateReserve poisonJellyReserve;
    db::TemplateReserve frogReserve;
    db::TemplateReserve headReserve;
    db::TemplateReserve legReserve;
    Wave* currentWave = nullptr;
    Wave* lastWave = nullptr;
    bool gameCompleted = false;
    bool bossArtAskedFor = false;
    int wavesTriggeredCount = 0;
    int wavesFinishedCount = 0;
};

} // namespace deepbreath
