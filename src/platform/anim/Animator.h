#pragma once
// Plays an AnimatorController on its object: keeps the parameter values, moves between
// states by the controller's transitions each frame (game time × speed), cross-fades clip
// curves over a transition's duration (the sprite frame switches at the half-way point) and
// samples the current clips onto the object and its children. Triggers stay set until a
// transition uses them or ResetTrigger clears them. Setting a parameter the controller does
// not declare does nothing. A disabled animator holds its pose and state.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"

namespace db {

class Animator : public Component {
public:
    float speed = 1.0f;

    const AnimatorController* Controller() const { return controller.Get(); }
    void SetController(const AnimatorController* c);

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // For a parameter set every frame: its place, looked up once (-1 if the controller does
    // not declare it), then set by place without a search of the names. A place holds while
    // the animator keeps its controller; setting at -1 does nothing, as an unknown name.
    int ParameterIndex(std::string_view name) const;
    void SetFloatAt(int parameter, float value);
    void SetBoolAt(int parameter, bool value) { SetFloatAt(parameter, value ? 1.0f : 0.0f); }

    // Jumps to the state at once (normalizedTime: the fraction of its clip already played).
    void Play(std::string_view state, float normalizedTime = 0.0f);
    // Fades from the current state to the given one over `seconds` of game time.
    void CrossFade(std::string_view state, float seconds);

    // The state playing (the target once a transition has begun); "" without a controller.
    std::string_view CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    bool IsInTransition() const { return next >= 0; }
    // Fraction of the current state's clip played (above 1 once looped or past the end).
    float NormalizedTime() const;

    // Advances by `dt` seconds of game time (Update calls it with the frame's time).
    void Advance(float dt);

    void Fields(FieldVisitor& v) override;
    void Prepare() override;
    void Awake() override;
    void Update() override;

private:
    void Reset();
    void Enter(int state, float time);
    void StartTransition(int state, float duration);
    // `previousTime`: the current state's time before this frame's step.
    bool Passes(const AnimatorTransition& t, float previousTime) const;
    // Apart from the conditions, so that the usual weighing of conditions alone stays small.
    bool ExitTimePassed(const AnimatorTransition& t, float previousTime) const;
    void Consume(const AnimatorTransition& t);
    float StateLength(int state) const;
    void SampleNow();
    // SampleNow's cross-fade, apart from the usual single state so that it stays small.
    void SampleFade();

    AssetRef<AnimatorController> controller;
    std::vector<float> values;
    int current = -1;
    float currentTime = 0.0f;
    int next = -1;
    float nextTime = 0.0f;
    // The state whose transitions, none with an exit time, were all weighed and failed, with
    // the parameters unchanged since (-1: none): they weigh nothing else, so they fail again
    // and are not weighed until a parameter changes.
    int settled = -1;
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;
    ClipSample fromSample, toSample;
    // The sprite renderer on this object for a clip of frames, found once it is there.
    SpriteRenderer* SpriteFor(const AnimationClip& clip) { return sprite ? sprite : FindSprite(clip); }
    SpriteRenderer* FindSprite(const AnimationClip& clip);
    SpriteRenderer* sprite = nullptr;
};

} // namespace db
