// The swimmer at the water line: breathing there, jumping out when it arrives fast,
// falling back in with a splash, floating with rings, and the sides reported to sound.
#include "flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "player/Surface.h"
#include "player/Zunn.h"
#include "progression/ProgressionHandler.h"

namespace deepbreath {

void Zunn::SetInAir(bool value) {
    inAir = value;
    if (anim) anim->SetBool("InAir", value);
    if (value) voluntarySpeed = glm::vec2(0.0f);
}

void Zunn::SetOnSurface(bool value) {
    bool completed = ProgressionHandler::instance && ProgressionHandler::instance->GameCompleted();
    if (completed && !onSurface && value) db::Audio::PostEvent(s_endBreath, &GetGameObject());
    onSurface = value;
    if (anim) anim->SetBoolAt(onSurfaceParameter, value);
}

void Zunn::HandleSurface() {
    Surface* surface = Surface::instance;
    float level = Surface::WaterLevel();
    db::Transform& t = GetTransform();
    float x = t.Position().x;
    // The intro's dive starts above the line; its first second does not count.
    float start = GameManager::instance ? GameManager::instance->startGameTime : 0.0f;
    bool above = t.Position().y > level && start != 0.0f && Now() - start > 1.0f;
    if (above) {
        oxygen = maxOxygen;
        if (IsBoosting() && !inAir) {
            if (targeting) involuntarySpeed = voluntarySpeed; // the steered speed carries the jump
            targeting = false;
            if (surface) surface->Splash(x, true);
            if (GameManager::instance) GameManager::instance->eccoJumped = true;
            SetInAir(true);
            if (anim) anim->SetBool("Panic", false);
        }
        if (inAir) {
            involuntarySpeed -= glm::vec2(0.0f, 6.0f) * Dt();
        } else {
            SetOnSurface(true);
            if (anim) anim->SetBool("Panic", false);
            t.SetPosition({x, level, 0.0f}); // held exactly on the line
        }
    } else if (t.Position().y < level - 0.01f) {
        if (inAir) {
            if (surface) surface->Splash(x, false);
            SetInAir(false);
        }
        SetOnSurface(false);
    }
    if (surface) {
        if (t.Position().y < level)
            surface->SetUnderwater();
        else
            surface->SetAboveWater();
    }
    if (onSurface && Now() > lastRing + 0.5f) {
        lastRing = Now();
        if (surface) surface->Ring(x);
    }
}

} // namespace deepbreath
