/*
 * Runs the state machine of an AnimatorController and poses the object from it. Each Advance moves
 * the clocks, finishes a fade or weighs the current state's transitions, and then samples. While
 * `next` is 0 or more a fade is running and `current` is still the state being left. Parameters of
 * all types are floats in `values`, in the controller's order, with bools and triggers as 0 or 1.
 * Reset must run whenever the controller changes, since the state and parameter indices belong to
 * it.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/gfx/SpriteRenderer.h"

namespace db {

void Animator::Fields(FieldVisitor& v) {
    Field(v, "controller", controller);
    Field(v, "speed", speed);
}

void Animator::Prepare() {
    // Every state's clip: its curves in both samples (either may hold any state), its
    // frames' names on their renderer.
    const AnimatorController* c = controller.Get();
    if (!c) return;
    // Makes room ahead of Reset, which pushes one default per parameter.
    values.reserve(c->parameters.size());
    for (const AnimatorState& s : c->states)
        if (s.clip) {
            s.clip->Reserve(GetGameObject(), fromSample);
            s.clip->Reserve(GetGameObject(), toSample);
        }
}

void Animator::Awake() { Reset(); }

void Animator::SetController(const AnimatorController* c) {
    // If binding by name fails or yields a different object, the reference is made from the
    // pointer itself, so the animator uses exactly the controller it was given.
    if (!c || !controller.Bind(c->name) || controller.Get() != c) controller = AssetRef<AnimatorController>(const_cast<AnimatorController*>(c));
    Reset();
}

void Animator::Reset() {
    const AnimatorController* c = controller.Get();
    values.clear();
    // These are indices into the old controller's states. With no new controller they stay at -1,
    // and Advance and SampleNow return early.
    current = next = settled = -1;
    if (!c) return;
    values.reserve(c->parameters.size());
    for (const AnimatorParameter& p : c->parameters) values.push_back(p.defaultValue);
    // Entering also samples, so the default state's pose shows before the first Update.
    Enter(c->defaultState, 0.0f);
}

void Animator::SetBool(std::string_view name, bool value) { SetBoolAt(ParameterIndex(name), value); }

bool Animator::GetBool(std::string_view name) const {
    const AnimatorController* c = controller.Get();
    int i = c ? c->ParameterIndex(name) : -1;
    // Relies on Reset having given `values` one entry per declared parameter.
    return i >= 0 && values[std::size_t(i)] != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) { SetFloatAt(ParameterIndex(name), value); }

float Animator::GetFloat(std::string_view name) const {
    const AnimatorController* c = controller.Get();
    int i = c ? c->ParameterIndex(name) : -1;
    return i >= 0 ? values[std::size_t(i)] : 0.0f;
}

int Animator::ParameterIndex(std::string_view name) const {
    const AnimatorController* c = controller.Get();
    return c ? c->ParameterIndex(name) : -1;
}

void Animator::SetFloatAt(int parameter, float value) {
    // Covers -1 from an unknown name, and also calls made while `values` is still empty.
    if (parameter < 0 || std::size_t(parameter) >= values.size()) return;
    float& v = values[std::size_t(parameter)];
    // Setting the same value every frame leaves `settled` alone, so it does not cause the
    // transitions to be weighed again.
    if (SameBits(v, value)) return;
    v = value;
    settled = -1;
}

// A trigger is stored just like a bool; the difference is that Consume clears it when a transition
// is taken.
void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }
void Animator::ResetTrigger(std::string_view name) { SetBool(name, false); }

// A state without a clip has length 0, so callers check the length before dividing by it.
float Animator::StateLength(int state) const {
    const AnimatorController* c = controller.Get();
    if (!c || state < 0) return 0.0f;
    const AnimationClip* clip = c->states[std::size_t(state)].clip;
    return clip ? clip->Length() : 0.0f;
}

float Animator::NormalizedTime() const {
    int s = next >= 0 ? next : current;
    float length = StateLength(s);
    float t = next >= 0 ? nextTime : currentTime;
    // The clock is not wrapped, so 3 seconds into a 2 second clip gives 1.5.
    return length > 0.0f ? t / length : 0.0f;
}

std::string_view Animator::CurrentStateName() const {
    const AnimatorController* c = controller.Get();
    int s = next >= 0 ? next : current;
    return c && s >= 0 ? std::string_view(c->states[std::size_t(s)].name) : std::string_view();
}

// Cuts off any fade in progress. `settled` can stay, because Advance compares it with `current`
// and a parameter change clears it.
void Animator::Enter(int state, float time) {
    current = state;
    currentTime = time;
    next = -1;
    SampleNow();
}

void Animator::StartTransition(int state, float duration) {
    // A transition without duration is a plain jump, which also keeps a zero fade time out of the
    // fade.
    if (duration <= 0.0f) {
        Enter(state, 0.0f);
        return;
    }
    // If a fade was already running, its target is replaced and the new fade starts again from
    // `current`.
    next = state;
    nextTime = 0.0f;
    fadeDuration = duration;
    fadeElapsed = 0.0f;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    const AnimatorController* c = controller.Get();
    int s = c ? c->StateIndex(state) : -1;
    if (s < 0) return;
    // A fraction of 0.5 in a 2 second clip enters at 1 second; a state without a clip enters at 0.
    Enter(s, normalizedTime * StateLength(s));
}

void Animator::CrossFade(std::string_view state, float seconds) {
    const AnimatorController* c = controller.Get();
    int s = c ? c->StateIndex(state) : -1;
    if (s < 0) return;
    // With no current state there is nothing to fade from.
    if (current < 0) {
        Enter(s, 0.0f);
        return;
    }
    StartTransition(s, seconds);
}

// Inline (only Advance calls it): it is weighed for every transition out of the state, every
// frame, and its conditions alone are a few comparisons.
inline bool Animator::Passes(const AnimatorTransition& t, float previousTime) const {
    // A negative `from` names no single source state. Without this test such a transition would
    // restart its own target on each weighing while its conditions hold.
    if (t.from < 0 && !t.canTransitionToSelf && t.to == current) return false;
    for (const TransitionCondition& c : t.conditions) {
        float v = values[std::size_t(c.parameter)];
        bool ok = c.mode == ConditionMode::If      ? v != 0.0f
                  : c.mode == ConditionMode::IfNot ? v == 0.0f
                  : c.mode == ConditionMode::Greater ? v > c.threshold
                                                     : v < c.threshold;
        if (!ok) return false;
    }
    return !t.hasExitTime || ExitTimePassed(t, previousTime);
}

bool Animator::ExitTimePassed(const AnimatorTransition& t, float previousTime) const {
    float length = StateLength(current);
    // A state without length counts as fully played, so an exit time of up to 1 passes at once.
    float now = length > 0.0f ? currentTime / length : 1.0f;
    const AnimatorState& s = controller.Get()->states[std::size_t(current)];
    bool looping = s.clip && s.clip->loop;
    // A looping state passes its exit time once per loop; others once and for good.
    if (looping && t.exitTime < 1.0f) {
        float previousNormalized = length > 0.0f ? previousTime / length : 0.0f;
        // True on the step that crosses the exit time. With exit time 0.75, going from 1.7 to 1.8
        // gives floor(0.95) = 0 and floor(1.05) = 1 and passes; going on from 1.8 to 1.9 gives 1
        // and 1 and does not.
        return std::floor(previousNormalized - t.exitTime) < std::floor(now - t.exitTime);
    }
    return now >= t.exitTime;
}

// Writes `values` directly and leaves `settled` alone; Advance sets that to -1 itself whenever a
// transition is taken.
void Animator::Consume(const AnimatorTransition& t) {
    const AnimatorController* c = controller.Get();
    for (const TransitionCondition& cond : t.conditions)
        if (c->parameters[std::size_t(cond.parameter)].type == ParameterType::Trigger) values[std::size_t(cond.parameter)] = 0.0f;
}

void Animator::Advance(float dt) {
    const AnimatorController* c = controller.Get();
    if (!c || current < 0) return;
    float step = dt * speed;
    // Only exit times weigh the time before the step, as a fraction of the clip: they work
    // that out themselves, so that the many frames without one skip the clip's length.
    const float before = currentTime;
    currentTime += step * c->states[std::size_t(current)].speed;
    // No transition is weighed during a fade, nor on the step that ends it.
    if (next >= 0) {
        nextTime += step * c->states[std::size_t(next)].speed;
        fadeElapsed += step;
        if (fadeElapsed >= fadeDuration) {
            current = next;
            // The target's clock carries over, so its clip runs on without a jump.
            currentTime = nextTime;
            next = -1;
        }
    } else if (current != settled) {
        bool settles = true;
        for (int i : c->TransitionsFrom(current)) {
            const AnimatorTransition& t = c->transitions[std::size_t(i)];
            // An exit time can pass through time alone, with no parameter changing, so such a
            // state has to be weighed every frame.
            if (t.hasExitTime) settles = false;
            if (!Passes(t, before)) continue;
            settles = false;
            Consume(t);
            StartTransition(t.to, t.duration);
            // The first transition that passes, in the controller's order, wins. The loop must end
            // here because StartTransition may already have changed `current`.
            break;
        }
        settled = settles ? current : -1;
    }
    SampleNow();
}

void Animator::SampleNow() {
    const AnimatorController* c = controller.Get();
    if (!c || current < 0) return;
    if (next >= 0) {
        SampleFade();
        return;
    }
    // A state without a clip writes nothing, and the object keeps the pose it has.
    if (const AnimationClip* from = c->states[std::size_t(current)].clip) {
        from->Evaluate(currentTime, fromSample);
        from->Apply(GetGameObject(), fromSample, 1.0f, SpriteFor(*from));
    }
}

void Animator::SampleFade() {
    // The new state's curves weigh in more and more over the old one's.
    const AnimatorController* c = controller.Get();
    const AnimationClip* from = c->states[std::size_t(current)].clip;
    const AnimationClip* to = c->states[std::size_t(next)].clip;
    GameObject& root = GetGameObject();
    // 0.1 seconds into a 0.4 second fade gives the new clip a weight of 0.25.
    float w = fadeDuration > 0.0f ? std::min(fadeElapsed / fadeDuration, 1.0f) : 1.0f;
    // The old state goes first at full weight, because the new one is blended over what the object
    // then holds. Separate samples let each clip keep its last reading.
    if (from) {
        from->Evaluate(currentTime, fromSample);
        from->Apply(root, fromSample, 1.0f, SpriteFor(*from));
    }
    if (to) {
        to->Evaluate(nextTime, toSample);
        to->Apply(root, toSample, w, SpriteFor(*to));
    }
}

SpriteRenderer* Animator::FindSprite(const AnimationClip& clip) {
    // Looks on this object only for clips whose frames go there. A renderer that is not found
    // leaves `sprite` null, so the next such clip searches again.
    if (!clip.frames.empty() && clip.spritePath.empty()) sprite = GetComponent<SpriteRenderer>();
    return sprite;
}

void Animator::Update() { Advance(GetScene().GetTime().DeltaTime()); }

} // namespace db
