/*
 * Drives the level from one tracked position, camPos: Update lowers it, triggers the waves it
 * passes, stops at a stopping wave and moves on once that wave's creatures are gone. Awake finds
 * the boss and the camera, Start gathers the waves, LoadData turns the saved index into waves to
 * skip, and Begin ends the intro that holds back all travel. The state between frames lies in
 * currentWave and cameraMoving: a fight sets the first and clears the second, and finishing it
 * reverses both. StartBoss puts a marker wave in currentWave, and CompleteGame turns the travel
 * upwards.
 */
#include "progression/ProgressionHandler.h"

#include <algorithm>
#include <limits>

#include "boss/Boss.h"
#include "bubbles/BubbleGenerator.h"
#include "flow/GameManager.h"
#include "flow/StoreKeys.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/gfx/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "player/Zunn.h"
#include "render/LightTest.h"

namespace deepbreath {

ProgressionHandler* ProgressionHandler::instance = nullptr;

namespace {
constexpr const char* kLastWaveFinishedKey = StoreKeys::LastWaveFinished;
// The atlas group of the boss's body, arms and whirl.
constexpr const char* kBossArt = "boss";

// The first object tagged "Boss", active or not. Looking at inactive objects too means
// the boss is found whichever of the two creation steps runs first: the boss deactivates
// its own object when it is created.
db::GameObject* FindBossObject(const db::Scene& scene) {
    if (db::GameObject* active = scene.FindWithTag("Boss")) return active;
    std::vector<db::Transform*> stack;
    // Roots and children go on the stack in reverse, so they come off in scene order, parents
    // before children, and the first tagged object in that order wins.
    for (auto it = scene.Roots().rbegin(); it != scene.Roots().rend(); ++it)
        stack.push_back(&(*it)->GetTransform());
    while (!stack.empty()) {
        db::Transform* t = stack.back();
        stack.pop_back();
        if (t->Owner().CompareTag("Boss") && !t->Owner().IsDestroyed()) return &t->Owner();
        const auto& children = t->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

// The main camera, also when its object comes later in the scene and has not been enabled
// yet: the one tagged "MainCamera", else the first camera.
db::Camera* FindMainCamera(const db::Scene& scene) {
    if (db::Camera* main = db::Camera::Main()) return main;
    db::Camera* first = nullptr;
    for (db::GameObject* root : scene.Roots()) {
        std::vector<db::Camera*> cameras;
        root->GetComponentsInChildren<db::Camera>(cameras, true);
        for (db::Camera* c : cameras) {
            if (c->GetGameObject().CompareTag("MainCamera")) return c;
            if (!first) first = c;
        }
    }
    return first;
}
} // namespace

db::Camera* ProgressionHandler::MainCamera() { return instance ? instance->cam : nullptr; }

// Reads the camera's transform rather than camPos, so the last frame's shake is included. Without
// a handler or a camera the answer is the origin.
glm::vec3 ProgressionHandler::CenterStage() {
    db::Camera* c = MainCamera();
    if (!c) return glm::vec3(0.0f);
    glm::vec3 p = c->GetTransform().Position();
    return {p.x, p.y, 0.0f};
}

// Binds the members that level data may set to their keys. Running state such as camPos and
// currentWave is not listed and starts from the header's initialisers.
void ProgressionHandler::Fields(db::FieldVisitor& v) {
    db::Field(v, "flashRange", flashRange);
    db::Field(v, "flashIntensity", flashIntensity);
    db::Field(v, "flashDuration", flashDuration);
    db::Field(v, "flashCurve", flashCurve);
    db::Field(v, "flashIntensityCurve", flashIntensityCurve);
    db::Field(v, "flashOverDepthCurve", flashOverDepthCurve);
    db::Field(v, "flashShake", flashShake);
    db::Field(v, "headTemplate", headTemplate);
    db::Field(v, "jellyTemplate", jellyTemplate);
    db::Field(v, "poisonJellyTemplate", poisonJellyTemplate);
    db::Field(v, "frogTemplate", frogTemplate);
    db::Field(v, "legTemplate", legTemplate);
    db::Field(v, "camSpeed", camSpeed);
    db::Field(v, "camSpeedUp", camSpeedUp);
    db::Field(v, "bossCameraOffset", bossCameraOffset);
    db::Field(v, "bossCameraOffsetRelative", bossCameraOffsetRelative);
    db::Field(v, "waveHolder", waveHolder);
    db::Field(v, "testWaveHolder", testWaveHolder);
    db::Field(v, "s_revive", s_revive);
    db::Field(v, "depthParameter", depthParameter);
    db::Field(v, "flash", flash);
    db::Field(v, "flashStreaks", flashStreaks);
    db::Field(v, "cameraDist", cameraDist);
    db::Field(v, "reserveJellies", reserveJellies);
    db::Field(v, "reservePoisonJellies", reservePoisonJellies);
    db::Field(v, "reserveFrogs", reserveFrogs);
    db::Field(v, "reserveHeads", reserveHeads);
    db::Field(v, "reserveLegs", reserveLegs);
}

void ProgressionHandler::Awake() {
    instance = this;
    db::Scene& scene = GetScene();
    if (db::GameObject* bossObject = FindBossObject(scene)) boss = bossObject->GetComponent<Boss>();
    if (!boss) db::Log::Error("ProgressionHandler: the scene has no object tagged \"Boss\" with a Boss");

    cam = FindMainCamera(scene);
    if (cam) {
        cam->GetTransform().SetPosition({0.0f, 0.0f, -cameraDist});
        cam->SetEnabled(false); // the splash shows it
    } else {
        db::Log::Error("ProgressionHandler: the scene has no main camera");
    }

    currentShakes.clear();
    activeEnemies.clear();
    // Serves only as a marker: BossWaveIsCurrent compares currentWave with this pointer. Without a
    // boss it stays null, and that query is then false.
    if (boss) bossWave = &boss->GetGameObject().AddComponent<Wave>();
    db::Sprites::HoldBack(kBossArt);

    CaptureFlashStreaks();
    FillReserves();
    ReserveShakes();
}

ProgressionHandler::~ProgressionHandler() {
    // Another handler may have registered itself since, and its pointer must survive the end of
    // this one.
    if (instance == this) instance = nullptr;
}

void ProgressionHandler::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ProgressionHandler::Start() { CollectWaves(); }

void ProgressionHandler::CollectWaves() {
    waves.clear();
    GameManager* manager = GameManager::instance;
    bool quick = manager && manager->quickStart;
    // A direct boss start leaves waves empty, so ScanWaves has nothing to trigger and no wave
    // halts the descent.
    if (quick && manager->quickStartBoss) {
        if (waveHolder) waveHolder->Owner().SetActive(false);
        if (testWaveHolder) testWaveHolder->Owner().SetActive(false);
        return;
    }
    db::Ref<db::Transform>& used = quick ? testWaveHolder : waveHolder;
    db::Ref<db::Transform>& hidden = quick ? waveHolder : testWaveHolder;
    if (used) used->Owner().GetComponentsInChildren<Wave>(waves, true);
    if (hidden) hidden->Owner().SetActive(false);
}

// With camPos.y at -30 and bossDepth at -120 the result is 0.25. The guard covers calls made
// before Update has first computed bossDepth, which starts at 0.
float ProgressionHandler::NormalisedDepth() const { return bossDepth != 0.0f ? camPos.y / bossDepth : 0.0f; }

// Climbs at most two parents and settles for the highest one found. The caller must have checked
// boss, which is dereferenced here.
db::Transform& ProgressionHandler::BossGrandparent() const {
    db::Transform& t = boss->GetTransform();
    if (db::Transform* parent = t.Parent()) return parent->Parent() ? *parent->Parent() : *parent;
    return t;
}

void ProgressionHandler::Begin() {
    intro = false;
    AttachFlashToCamera();
    if (cam) cam->GetTransform().SetPosition({0.0f, 0.0f, -cameraDist});
    activeCamSpeed = camSpeed;
}

// Keeps one colour per streak, white for a missing one, so that the indexes of both lists match.
// The originals are needed because UpdateFlash overwrites startColor with a scaled colour during a
// flash.
void ProgressionHandler::CaptureFlashStreaks() {
    flashStreakColors.clear();
    for (const auto& streak : flashStreaks) {
        db::LineRenderer* line = streak.Get();
        flashStreakColors.push_back(line ? line->startColor : db::Color::White());
        if (line) line->GetGameObject().SetActive(false);
    }
}

void ProgressionHandler::AttachFlashToCamera() {
    if (flash && cam) flash->GetTransform().SetParent(&cam->GetTransform());
}

void ProgressionHandler::PlaceFlashAtBoss() {
    if (!flash || !boss) return;
    // Detached first, so that the light stays at the boss instead of travelling with the camera.
    flash->GetTransform().SetParent(nullptr);
    flash->GetTransform().SetPosition(boss->GetTransform().Position());
}

// The order of the steps matters: bossDepth is computed before the travel that is tested against
// it, and camPos is settled before the camera is placed from it.
void ProgressionHandler::Update() {
    WakeReserve();
    const float dt = GetScene().GetTime().DeltaTime();
    // Without a boss, bossDepth becomes minus infinity: the descent never reaches it and
    // NormalisedDepth yields 0.
    const float h = cam ? cam->orthographicSize : 0.0f;

    // 1. Where the boss fight is framed.
    bossDepth = boss ? bossCameraOffset + (BossGrandparent().Position().y + h * bossCameraOffsetRelative)
                     : -std::numeric_limits<float>::infinity();

    // 2. The camera follows the boss's depth during the fight.
    if (BossWaveIsCurrent() && !cameraMoving && !gameCompleted) camPos.y = bossDepth;

    // 3. Travel and waves.
    if (!intro) {
        if (gameCompleted) {
            Ascend(dt);
        } else {
            // A step can overshoot. If Descend ends at -120.3 with bossDepth at -120, the next
            // frame puts camPos.y back to -120 and stops the travel.
            if (camPos.y <= bossDepth) {
                cameraMoving = false;
                camPos.y = bossDepth;
            } else if (cameraMoving) {
                Descend(dt);
            }
            ScanWaves();
            PrepareBossArtWhenNear();
        }
    }

    // 4. Depth feedback and the boss start.
    if (cameraMoving) {
        // The index is looked up once and then kept; while it is negative, the lookup is repeated
        // each moving frame.
        if (depthPlace < 0) depthPlace = db::Audio::ParameterIndex(depthParameter);
        db::Audio::SetParameterAt(depthPlace, NormalisedDepth());
        if (!currentWave && boss && camPos.y < boss->GetTransform().Position().y + boss->activationDistance)
            StartBoss();
    }

    // 5. Finishing the current wave.
    if (currentWave && currentWave != bossWave && !AnyEnemiesLeft()) FinishCurrentWave();

    // 6. The camera at its tracked position plus the shakes.
    if (cam) cam->GetTransform().SetPosition(camPos + ShakeOffset());

    // 7. The lightning flash.
    UpdateFlash();
}

void ProgressionHandler::Descend(float dt) {
    GameManager* manager = GameManager::instance;
    // Testing for more than 1 makes a resumed run race only until one stopping wave is left to
    // skip, then slow down over the last stretch. Each frame closes dt of the remaining gap: with
    // camSpeed 1 and frames of 0.02 s, a speed of 10 becomes 9.82, then about 9.64.
    float v;
    if (manager && manager->quickStart)
        v = camSpeed * 100.0f;
    else if (wavesLeftToSkip > 1)
        v = camSpeed * 10.0f;
    else
        v = db::Lerp(activeCamSpeed, camSpeed, dt); // eases towards the cruising speed
    activeCamSpeed = v;
    camPos.y -= v * dt;
}

void ProgressionHandler::ScanWaves() {
    for (Wave* wave : waves) {
        if (wave->Triggered()) continue;
        // Strictly below: a wave at depth -20 still waits while camPos.y is exactly -20.
        if (!(camPos.y < wave->Depth())) continue;
        // With two waves left to skip, the first two stopping waves are skipped and the next wave
        // passed triggers normally. Other waves met meanwhile are skipped too, but do not lower
        // the count.
        if (wavesLeftToSkip <= 0) {
            wave->Trigger();
            ++wavesTriggeredCount;
        } else {
            wave->Skip();
        }
        if (!wave->IsStopping()) continue;
        if (wavesLeftToSkip <= 0) {
            currentWave = wave;
            cameraMoving = false;
        } else if (--wavesLeftToSkip == 0) {
            // The last wave skipped stands in for the last one finished, which gives Restart its
            // depth.
            lastWave = wave;
        }
    }
}

void ProgressionHandler::PrepareBossArtWhenNear() {
    if (bossArtAskedFor) return;
    // The last wave's fight, or the descent from it when a saved game skips the waves (or at
    // once, when a test start goes straight to the boss), is seconds ahead of the boss's
    // first frame: time enough to read its pages.
    if (!std::all_of(waves.begin(), waves.end(), [](const Wave* w) { return w->Triggered(); })) return;
    db::Sprites::Prepare(kBossArt);
    bossArtAskedFor = true;
}

void ProgressionHandler::Ascend(float dt) {
    if (!cameraMoving || !cam) return;
    const float y = cam->GetTransform().Position().y; // as placed last frame, shake included
    // Within one unit of the surface the speed shrinks with the distance left: with camSpeedUp 2,
    // y = -0.5 gives 1. At y = -1 both formulas agree, so there is no jump. Such an approach only
    // creeps towards 0, hence the arrival test at -0.1.
    const float speed = y <= -1.0f ? camSpeedUp : -y * camSpeedUp;
    camPos.y += speed * dt;
    if (y > -0.1f) {
        cameraMoving = false;
        if (GameManager::instance) GameManager::instance->Ending();
    }
}

void ProgressionHandler::FinishCurrentWave() {
    // A repeating wave starts over and stays current, so neither the saved index nor the camera
    // moves on.
    if (currentWave->debugRepeat) {
        currentWave->Trigger();
        ++wavesTriggeredCount;
        return;
    }
    // Raised before Save, so that a SaveData call made from there stores this wave as finished.
    // Once the boss is dead nothing is saved here.
    ++lastFinishedWaveIndex;
    ++wavesFinishedCount;
    cameraMoving = true;
    if (!(boss && boss->Dead()) && GameManager::instance) GameManager::instance->Save();
    lastWave = currentWave;
    currentWave = nullptr;
}

// Does nothing if the boss is already active. cameraMoving is left as it is, so the descent goes
// on to bossDepth with the boss awake; after that Update keeps camPos.y on bossDepth.
void ProgressionHandler::StartBoss() {
    if (!boss || boss->GetGameObject().ActiveInHierarchy()) return;
    PlaceFlashAtBoss();
    if (BubbleGenerator::instance) BubbleGenerator::instance->SetSpawningRandomBubbles(false);
    boss->GetGameObject().SetActive(true);
    currentWave = bossWave;
}

void ProgressionHandler::Restart() {
    KillAllEnemies();
    if (BubbleGenerator::instance) BubbleGenerator::instance->Restart();
    // In the boss fight the boss restarts itself, and currentWave stays on the marker wave.
    if (boss && boss->GetGameObject().ActiveInHierarchy()) {
        boss->Restart();
    } else {
        if (cam) {
            db::Transform& t = cam->GetTransform();
            t.SetPosition({0.0f, lastWave ? lastWave->Depth() : 0.0f, t.Position().z});
        }
        cameraMoving = true;
        // ScanWaves passes over triggered waves, so the failed one must be cleared to come again.
        if (currentWave) currentWave->SetTriggered(false);
        currentWave = nullptr;
    }
    if (Zunn::instance) Zunn::instance->Restart();
    // Flash waves between the restart depth and the failed wave fire again on the way down.
    const float restartY = cam ? cam->GetTransform().Position().y : 0.0f;
    for (Wave* wave : waves)
        if (wave->Depth() < restartY && wave->StartsWithFlash()) wave->SetTriggered(false);
}

// The first flag switches Update from the descent to Ascend and ends the tracking of bossDepth.
// The second is needed too, because Ascend returns at once while the camera is halted.
void ProgressionHandler::CompleteGame() {
    gameCompleted = true;
    cameraMoving = true;
}

void ProgressionHandler::RestartWholeGame() {
    KillAllEnemies();
    // Holds the travel and the wave scan until Begin is called again.
    intro = true;
    cameraMoving = true;
    camPos = glm::vec3(0.0f);
    gameCompleted = false;
    for (Wave* wave : waves) wave->SetTriggered(false);
    wavesLeftToSkip = 0;
    // StartBoss may have left the light at the boss, outside the camera's hierarchy.
    AttachFlashToCamera();
    currentWave = nullptr;
    lastWave = nullptr;
    // Resets the progress in memory only; the stored value changes with the next SaveData.
    lastFinishedWaveIndex = -1;
}

void ProgressionHandler::SaveData() const {
    if (db::KeyValueStore* store = db::KeyValueStore::Current())
        store->SetInt(kLastWaveFinishedKey, lastFinishedWaveIndex);
}

// Must run after CollectWaves, because the limit is counted from waves; with an empty list nothing
// is skipped.
void ProgressionHandler::LoadData() {
    db::KeyValueStore* store = db::KeyValueStore::Current();
    lastFinishedWaveIndex = store ? store->GetInt(kLastWaveFinishedKey, -1) : -1;
    // Progress stored by a longer level, or a damaged file, cannot skip more stopping waves
    // than this level has: the run would race on past the boss's start and keep the
    // swimmer pushed down for the whole fight. Below -1 resumes nothing.
    const int stopping = static_cast<int>(std::count_if(waves.begin(), waves.end(),
                                                        [](const Wave* w) { return w->IsStopping(); }));
    // With five stopping waves, a stored 7 becomes 4 and five waves are skipped; a stored -3
    // becomes -1 and none is. The upper bound is at least -1, so the range stays valid.
    lastFinishedWaveIndex = std::clamp(lastFinishedWaveIndex, -1, stopping - 1);
    wavesLeftToSkip = lastFinishedWaveIndex + 1;
}

void ProgressionHandler::SnapPosition() {
    if (!currentWave || !cam) return;
    cam->GetTransform().SetPosition(currentWave->GetTransform().Position());
    if (Zunn::instance) Zunn::instance->GetTransform().SetPosition(cam->GetTransform().Position());
}

} // namespace deepbreath
