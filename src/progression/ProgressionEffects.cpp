// The effects of the progression that act on the whole screen or on all creatures at once:
// camera shakes, the lightning flash and the mass kill of the jellyfish.
#include <algorithm>

#include "boss/Boss.h"
#include "flow/PlayerSettings.h"
#include "boss/Head.h"
#include "creatures/Jelly.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/SpriteRenderer.h"
#include "progression/ProgressionHandler.h"
#include "render/LightTest.h"

namespace deepbreath {

namespace {

void SetBossFlash(Boss* boss, float amount) {
    if (!boss) return;
    if (db::SpriteRenderer* sr = boss->sprite.Get()) sr->vertexParams.y = amount; // its own flash, on the shared body material
}

} // namespace

void ProgressionHandler::ReserveShakes() {
    // Shakes overlap (three at once at most in seeds 1 to 5): room for four running, and
    // four spares with curves as long as the flash's, whose shape every shake of the level shares.
    constexpr std::size_t kShakesAtOnce = 4;
    currentShakes.reserve(kShakesAtOnce);
    spareShakes.reserve(kShakesAtOnce);
    spareShakes.resize(std::max(spareShakes.size(), kShakesAtOnce));
    for (ScreenShake& spare : spareShakes) ScreenShake::StartFrom(spare, flashShake, 0.0);
}

void ProgressionHandler::ShakeScreen(const ScreenShake& shake, float magnitude) {
    // A running shake copies its curves; one that ended lends its storage to the next, so
    // that shaking needs no heap once a few shakes have run at the same time.
    ScreenShake copy;
    if (!spareShakes.empty()) {
        copy = std::move(spareShakes.back());
        spareShakes.pop_back();
    }
    ScreenShake::StartFrom(copy, shake, GetScene().GetTime().GameTime());
    // The player's shake strength scales every shake, including its stored strength.
    copy.magnitude = magnitude * PlayerSettings::ShakeScale();
    currentShakes.push_back(std::move(copy));
    const ScreenShake& started = currentShakes.back();
    StartRoutine(RunShake(started.startTime, started.duration, started.magnitude));
}

db::Routine ProgressionHandler::RunShake(float startTime, float duration, float magnitude) {
    co_await db::WaitSeconds(duration);
    // Shakes that share start, length and strength end together, so any of them may go.
    auto same = [&](const ScreenShake& s) {
        return s.startTime == startTime && s.duration == duration && s.magnitude == magnitude;
    };
    auto it = std::find_if(currentShakes.begin(), currentShakes.end(), same);
    if (it == currentShakes.end()) co_return;
    spareShakes.push_back(std::move(*it));
    currentShakes.erase(it);
}

glm::vec3 ProgressionHandler::ShakeOffset() const {
    const double now = GetScene().GetTime().GameTime();
    glm::vec3 offset(0.0f);
    for (const ScreenShake& s : currentShakes) offset += s.Offset(now);
    return offset;
}

void ProgressionHandler::Flash() {
    flashTimer = flashDuration;
    if (!BossWaveIsCurrent()) {
        if (LightTest* light = flash.Get()) {
            const float h = cam ? cam->orthographicSize : 5.0f;
            light->GetTransform().SetLocalPosition(glm::vec3(0.0f, -(h + 5.0f), 0.0f));
        }
    }
    ShakeScreen(flashShake, NormalisedDepth());
    db::Audio::PostEvent(s_revive, &GetGameObject());
}

void ProgressionHandler::UpdateFlash() {
    const float d = NormalisedDepth();
    LightTest* light = flash.Get();
    if (flashTimer <= 0.0f) {
        if (light) {
            light->SetEnabled(false);
            light->range = 0.0f;
        }
        SetBossFlash(boss, 0.0f);
        for (const auto& streak : flashStreaks)
            if (db::LineRenderer* line = streak.Get()) line->GetGameObject().SetActive(false);
        return;
    }
    const float t = 1.0f - flashTimer / flashDuration;
    const float curve = flashCurve.Evaluate(t);
    // Reduced flashes keep the timing and dim the light, the streaks and the boss alike.
    const float intensity = flashIntensityCurve.Evaluate(t) * PlayerSettings::FlashScale();
    if (light) {
        light->SetEnabled(true);
        light->range = curve * flashRange * flashOverDepthCurve.Evaluate(d);
        light->intensity = intensity * flashIntensity;
    }
    // The boss lights up with the flash whether or not the level has streaks to draw.
    SetBossFlash(boss, 2.0f * curve * intensity);
    const float streakScale = curve * intensity * flashOverDepthCurve.Evaluate(-d);
    for (size_t i = 0; i < flashStreaks.size(); ++i) {
        db::LineRenderer* line = flashStreaks[i].Get();
        if (!line) continue;
        line->GetGameObject().SetActive(true);
        const db::Color authored = i < flashStreakColors.size() ? flashStreakColors[i] : db::Color::White();
        line->startColor = authored * streakScale;
    }
    // The timer falls by frame time / flashDuration: a flash lasts flashDuration squared.
    flashTimer -= GetScene().GetTime().DeltaTime() / flashDuration;
}

void ProgressionHandler::KillAllJellies() {
    const glm::vec2 epicenter = boss ? boss->GetTransform().Position2D() : glm::vec2(0.0f);
    jelliesToClear.assign(activeJellies.begin(), activeJellies.end());
    for (Jelly* jelly : jelliesToClear) {
        if (Head* head = jelly->GetHead()) {
            jelly->Die(false);
            head->InstantDeath();
            jelly->Bounce(epicenter, 1.0f);
        } else {
            jelly->Explode();
        }
    }
    jelliesToClear.assign(activePoisonJellies.begin(), activePoisonJellies.end());
    for (Jelly* jelly : jelliesToClear) {
        if (jelly->HasHead()) {
            jelly->Die(false);
            jelly->Bounce(epicenter, 1.0f);
        } else {
            jelly->Explode();
        }
    }
}

} // namespace deepbreath
