// How the swimmer moves: wakes, facing, the speeds of the frame step (pushes, gravity in
// the air, steering, strokes), the movement step that writes the body's velocity, the dead
// body's rise and the late clamp to the view.
#include "boss/Boss.h"
#include "bubbles/BubbleGenerator.h"
#include "creatures/Enemy.h"
#include "creatures/Jelly.h"
#include "flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/TrailRenderer.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/CameraView.h"
#include "player/Surface.h"
#include "player/Zunn.h"
#include "progression/ProgressionHandler.h"

namespace deepbreath {

static bool GameIsCompleted() {
    return ProgressionHandler::instance && ProgressionHandler::instance->GameCompleted();
}

void Zunn::UpdateBreathAndWakes() {
    // Each use of a reference looks its object up again: resolve each once.
    if (db::ParticleSystem* bubbles = airBubbles.Get()) {
        float y = bubbles->GetTransform().Position().y;
        bubbles->emission.enabled = y < Surface::WaterLevel() - 0.3f && oxygen > 0.0f;
        bubbles->startColor = BubbleGenerator::bubbleColor(bubbleRedness.Evaluate(OxygenFraction()));
        bubbles->emission.rateOverTime = introPanic ? introPanicBubbleEmission : emission.Evaluate(OxygenFraction());
    }
    float speed = rb ? glm::length(rb->Velocity()) : 0.0f;
    // The ribbon's colour channels are raw values above 1 on purpose: it glows.
    if (db::TrailRenderer* ribbon = ribbonTrail.Get())
        ribbon->startColor = db::Color{0.0f, 211.0f / 255.0f, 1.0f, inAir ? 0.0f : speed / 256.0f};
    if (db::ParticleSystem* wake = trail.Get()) wake->startColor = db::Color{1.0f, 1.0f, 1.0f, inAir ? 0.0f : speed / 128.0f};
}

void Zunn::UpdateFacing() {
    glm::vec2 velocity = rb ? rb->Velocity() : glm::vec2(0.0f);
    if (velocity == glm::vec2(0.0f) && !onSurface) {
        if (anim) anim->speed = 0.5f;
        return;
    }
    bool floating = onSurface && !inAir;
    glm::vec2 wanted = floating ? glm::vec2(0.0f, 1.0f) : db::Normalized(velocity);
    if (glm::dot(direction, wanted) < -0.7f)
        direction = wanted; // a reversal snaps
    else
        direction = db::Lerp(direction, wanted, (oxygen <= 0.0f ? 3.0f : 20.0f) * Dt());
    GetTransform().SetUp(glm::vec3(direction, 0.0f));
    if (anim) {
        anim->SetFloatAt(directionXParameter, direction.x);
        anim->SetFloatAt(directionYParameter, direction.y);
        anim->speed = 1.0f;
    }
    if (sprite) {
        if (floating) {
            if (input.x < 0.0f) sprite->flipX = true;
            else if (input.x > 0.0f) sprite->flipX = false;
        } else {
            sprite->flipX = direction.x < 0.0f;
        }
    }
}

void Zunn::UpdateSpeeds() {
    float dt = Dt();
    CameraView view = CameraView::Main();
    bool completed = GameIsCompleted();
    if (!inAir && hasControl && !completed && !targeting && !keyboardControl) {
        // A touch-steered swimmer without a target is pushed back into view; each edge on
        // its own, all reading the same position.
        glm::vec2 p = GetTransform().Position2D();
        if (p.y > view.cy + view.h) {
            involuntarySpeed.y -= 16.0f * dt;
            targeting = false;
        }
        if (p.y < view.cy - view.h) {
            involuntarySpeed.y += 16.0f * dt;
            targeting = false;
        }
        if (p.x > view.cx + view.w) {
            involuntarySpeed.x -= 16.0f * dt;
            targeting = false;
        }
        if (p.x < view.cx - view.w) {
            involuntarySpeed.x += 16.0f * dt;
            targeting = false;
        }
    }
    if (ProgressionHandler::instance && ProgressionHandler::instance->wavesLeftToSkip > 0 &&
        GetTransform().Position().y > view.cy + view.h - 3.0f)
        involuntarySpeed.y -= 12.0f * dt;
    if (inAir)
        involuntarySpeed -= glm::vec2(0.0f, 6.0f) * dt;
    else
        voluntarySpeed = input * moveSpeed;
    if (oxygen <= 0.0f) voluntarySpeed *= 0.2f;
    if (Grabbed()) HoldAndConvert();
    KeyboardStroke();
    if (onSurface) voluntarySpeed *= 0.5f;
}

void Zunn::KeyboardStroke() {
    if (!keyboardControl || !db::Input::GetButtonDown("Stroke")) return;
    if (glm::length(involuntarySpeed) > minBoostSpeed) return; // strokes do not chain
    if (!hasControl || Dragged() || Grabbed() || stunTimer > 0.0f || GameIsCompleted() || GameManager::WasPaused())
        return;
    if (GameManager::instance) GameManager::instance->swimStrokes += 1;
    StrokeEffects();
    timeOfLastBoost = Now();
    involuntarySpeed += direction * (oxygen <= 0.0f ? drowningBoostSpeed : boostSpeed);
}

void Zunn::Knock(const glm::vec2& vel) {
    involuntarySpeed = vel;
    targeting = false;
}

void Zunn::Stop() {
    targeting = false;
    if (rb) rb->SetVelocity(glm::vec2(0.0f));
    involuntarySpeed = glm::vec2(0.0f);
    voluntarySpeed = glm::vec2(0.0f);
}

void Zunn::DoFixedUpdate() {
    float dt = Dt();
    CameraView view = CameraView::Main();
    db::Transform& t = GetTransform();
    glm::vec2 pos = t.Position2D();
    if (isDead) {
        // The body floats up until it is 6 units above the top edge of the view.
        if (pos.y < view.cy + view.h + 6.0f) t.SetPosition2D(pos + glm::vec2(0.0f, 5.0f) * dt);
        return;
    }
    if (!playable) return;
    if (Dragged()) {
        if (!rtcp_screenPos.empty() && view.h > 0.0f)
            db::Audio::SetParameter(rtcp_screenPos, (pos.y - view.cy) / view.h);
        voluntarySpeed = {input.x * dragger->dragXSpeed, -dragger->dragYSpeed};
        involuntarySpeed -= db::Normalized(involuntarySpeed) * deceleration * dt;
        if (rb) {
            rb->SetVelocity(voluntarySpeed + involuntarySpeed);
            t.SetUp(glm::vec3(db::Normalized(rb->Velocity()), 0.0f));
        }
        if (!dying && (pos.y < view.cy - view.h - 2.0f || pos.y < Boss::SeaFloor(pos.x))) {
            dying = true;
            StartRoutine(KillZunn());
        }
    } else {
        if (!inAir) {
            float m = glm::length(involuntarySpeed);
            // Off screen small impulses are kept so that the edge push can build up.
            if ((m <= minSpeed && !Enemy::Offscreen(t, 1.0f)) || m < deceleration * dt)
                involuntarySpeed = glm::vec2(0.0f);
            else
                involuntarySpeed -= db::Normalized(involuntarySpeed) * deceleration * dt;
        }
        if (stunTimer > 0.0f) voluntarySpeed = db::Lerp(voluntarySpeed, glm::vec2(0.0f), dt * 30.0f);
        if (rb) rb->SetVelocity(voluntarySpeed * (GameIsCompleted() ? 0.5f : 1.0f) + involuntarySpeed);
    }
    float floor = Boss::SeaFloor(pos.x);
    if (pos.y < floor) t.SetPosition2D({pos.x, floor});
}

void Zunn::LateUpdate() {
    db::Transform& t = GetTransform();
    t.SetRotation(db::RotationZ(db::ToEulerZ(t.Rotation())));
    if (Dragged()) return;
    CameraView view = CameraView::Main();
    glm::vec2 p = t.Position2D();
    // x is bounded around the world's centre line, not the camera's.
    p.x = db::Clamp(p.x, -(view.w + 2.0f), view.w + 2.0f);
    p.y = db::Clamp(p.y, view.cy - (view.h + 4.0f), view.cy + (view.h + 4.0f));
    t.SetPosition2D(p);
}

} // namespace deepbreath
