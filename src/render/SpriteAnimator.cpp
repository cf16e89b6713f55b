/*
 * Plays named lists of sprites from a coroutine that adds scaled frame time to a timer and steps
 * one frame per whole delay. Play and ForcePlay look the name up, set the shared state
 * (currentAnimation, currentFrame, loop) and start PlayAnimation, which walks the sequence code if
 * there is one and the plain frame list otherwise. A cue ends in a call to ForcePlay from inside a
 * routine, which stops this component's routines before it starts the next. currentAnimation and
 * the running routine point into the animations vector, so it must not be resized or reordered
 * during playback.
 */
#include "render/SpriteAnimator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace deepbreath {

namespace {
// The result is a view into the caller's text, which must outlive it; blank text gives an empty
// view.
std::string_view Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Walks the pieces of a text between separators without allocating: playback parses its
// codes every pass, and animations restart all the time.
class Pieces {
public:
    Pieces(std::string_view text, char separator) : rest(text), separator(separator) {}
    // Empty pieces count: "a,,b" yields "a", "" and "b", and an empty text yields one empty piece.
    // That is why the end is marked by done and not by an empty rest.
    bool Next(std::string_view& piece) {
        if (done) return false;
        size_t at = rest.find(separator);
        piece = rest.substr(0, at);
        if (at == std::string_view::npos)
            done = true;
        else
            rest.remove_prefix(at + 1);
        return true;
    }

private:
    std::string_view rest;
    char separator;
    bool done = false;
};

// The first piece, and the second one if there is a separator at all.
std::pair<std::string_view, std::string_view> FirstTwo(std::string_view text, char separator) {
    Pieces pieces(text, separator);
    std::string_view first, second;
    pieces.Next(first);
    // Without a separator this call fails and leaves second empty. Pieces after the second are
    // dropped, so "a:b:c" gives "a" and "b".
    pieces.Next(second);
    return {first, second};
}

// Strict, locale-free parsing: optional sign, digits, optional "." and digits; nothing else.
bool ParseDecimal(std::string_view s, float& out) {
    s = Trim(s);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    double value = 0.0, scale = 1.0;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (point) {
                // For "2.5" value is 2 at the point, then scale falls to 0.1 and 5 * 0.1 is added.
                scale /= 10.0;
                value += (c - '0') * scale;
            } else {
                value = value * 10.0 + (c - '0');
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // "5." and ".5" pass, but a lone sign or point has no digit and fails. out is written only on
    // success.
    if (!digits) return false;
    out = static_cast<float>(negative ? -value : value);
    return true;
}

// Takes digits only, without a sign. The limit of nine keeps the largest value, 999999999, within
// a 32-bit int.
bool ParseWhole(std::string_view s, int& out) {
    s = Trim(s);
    if (s.empty() || s.size() > 9) return false;
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}
} // namespace

void AnimationTrigger::Fields(db::FieldVisitor& v) {
    db::Field(v, "name", name);
    db::Field(v, "frame", frame);
}

void Animation::Fields(db::FieldVisitor& v) {
    db::Field(v, "name", name);
    db::Field(v, "fps", fps);
    db::Field(v, "frames", frames);
    db::Field(v, "sequenceCode", sequenceCode);
    db::Field(v, "cue", cue);
    db::Field(v, "triggers", triggers);
}

void SpriteAnimator::Fields(db::FieldVisitor& v) {
    db::Field(v, "spriteRenderer", spriteRenderer);
    db::Field(v, "animations", animations);
    db::Field(v, "loop", loop);
    db::Field(v, "speedMultiplier", speedMultiplier);
    db::Field(v, "playAnimationOnStart", playAnimationOnStart);
}

// Playing starts when enabled, which comes before Start: find the renderer already here.
void SpriteAnimator::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<db::SpriteRenderer>();
}

void SpriteAnimator::Start() {
    if (!spriteRenderer) spriteRenderer = GetComponent<db::SpriteRenderer>();
}

void SpriteAnimator::OnEnable() {
    if (!playAnimationOnStart.empty()) Play(playAnimationOnStart, true, 0);
}

// Clearing currentAnimation lets OnEnable start the same animation again; Play would otherwise
// find it current and do nothing.
void SpriteAnimator::OnDisable() {
    playing = false;
    currentAnimation = nullptr;
}

const Animation* SpriteAnimator::GetAnimation(const std::string& name) const {
    for (const Animation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

bool SpriteAnimator::IsPlaying(const std::string& name) const {
    return currentAnimation && currentAnimation->name == name;
}

// Leaves an animation that is already current undisturbed, ignoring playLoop and startFrame;
// ForcePlay is the way to restart it.
void SpriteAnimator::Play(const std::string& name, bool playLoop, int startFrame) {
    const Animation* a = GetAnimation(name);
    if (!a) {
        db::Log::Warning("could not find animation: {}", name);
        return;
    }
    if (a != currentAnimation) ForcePlay(name, playLoop, startFrame);
}

// Restarts even the current animation. The start frame is shown here because the routine draws
// nothing until its first delay has passed. On an inactive object the state is set but no routine
// runs.
void SpriteAnimator::ForcePlay(const std::string& name, bool playLoop, int startFrame) {
    const Animation* a = GetAnimation(name);
    if (!a) {
        db::Log::Warning("Could not find animation: {}", name);
        return;
    }
    currentAnimation = a;
    loop = playLoop;
    playing = true;
    currentFrame = startFrame;
    Show(*a);
    // Also drops a timed cue still waiting from the previous animation, which would otherwise
    // interrupt this one. The name may belong to a routine being stopped, as in CueAnimation, so
    // only the pointer is used from here on.
    StopAllRoutines();
    if (GetGameObject().ActiveInHierarchy()) StartRoutine(PlayAnimation(a));
}

// Coming from one of otherNames, the new animation takes over the current frame number and so
// carries on in mid-cycle; coming from anything else, it starts at wantFrame.
void SpriteAnimator::SlipPlay(const std::string& name, int wantFrame,
                              const std::vector<std::string>& otherNames) {
    if (currentAnimation)
        for (const std::string& other : otherNames)
            if (currentAnimation->name == other) {
                Play(name, true, currentFrame);
                break;
            }
    // Does nothing if the call in the loop has already made this animation current.
    Play(name, true, wantFrame);
}

int SpriteAnimator::GetFacing() const {
    const db::SpriteRenderer* r = spriteRenderer.Get();
    if (!r) return 1;
    return r->GetTransform().LocalScale().x >= 0.0f ? 1 : -1;
}

// Replaces the whole local scale, so a size set on the renderer's transform is lost. A dir of zero
// gives the positive side.
void SpriteAnimator::FlipTo(float dir) {
    if (db::SpriteRenderer* r = spriteRenderer.Get())
        r->GetTransform().SetLocalScale({dir < 0.0f ? -1.0f : 1.0f, 1.0f, 1.0f});
}

void SpriteAnimator::FlipTo(const glm::vec3& position) {
    FlipTo(position.x - GetTransform().Position().x);
}

void SpriteAnimator::NextFrame(const Animation& animation) {
    ++currentFrame;
    // Triggers are checked before the wrap: frame 0 never fires by advancing.
    for (const AnimationTrigger& t : animation.triggers)
        if (t.frame == currentFrame) GetGameObject().SendMessageUpwards(t.name);
    int count = static_cast<int>(animation.frames.size());
    // With 4 frames, a step from 3 reaches 4, which becomes 0 when looping and 3 otherwise. The
    // triggers above have by then been compared with 4, not with the wrapped value.
    if (currentFrame >= count) currentFrame = loop ? 0 : std::max(0, count - 1);
}

void SpriteAnimator::Show(const Animation& animation) {
    db::SpriteRenderer* r = spriteRenderer.Get();
    if (!r || animation.frames.empty()) return;
    // A start frame or a sequence range may lie outside the list; the clamp affects only what is
    // drawn and leaves currentFrame as it is.
    int index = std::clamp(currentFrame, 0, static_cast<int>(animation.frames.size()) - 1);
    r->SetSprite(animation.frames[index].Get());
}

void SpriteAnimator::AdvanceAndShow(const Animation& animation) {
    // A long tick can cover several frames: with timer 0.25 and delay 0.1 it steps twice and
    // carries 0.05 over. Skipped frames are not drawn, but their triggers still fire.
    while (timer >= delay) {
        timer -= delay;
        NextFrame(animation);
    }
    Show(animation);
}

float SpriteAnimator::FrameStep() const { return GetScene().GetTime().DeltaTime() * speedMultiplier; }

// The name is taken by value because the coroutine uses it after the wait, when a reference to the
// caller's temporary would dangle.
db::Routine SpriteAnimator::CueAnimation(std::string animationName, float minTime, float maxTime) {
    co_await db::WaitSeconds(db::Random::Shared().Range(minTime, maxTime));
    ForcePlay(animationName, false, 0);
}

db::Routine SpriteAnimator::PlayAnimation(const Animation* animation) {
    playing = true;
    // A speed set during the previous animation does not carry over to this one.
    speedMultiplier = 1.0f;
    timer = 0.0f;
    // 12 fps gives a delay of about 0.083 seconds. An fps of zero or less gives an infinite delay
    // that the timer never reaches, so no step is ever taken.
    delay = animation->fps > 0 ? 1.0f / static_cast<float>(animation->fps) : INFINITY;
    std::string completionCue;

    std::string_view cue = Trim(animation->cue);
    if (!cue.empty()) {
        // A cue without a colon names the animation to play on completion. "2-5:blink" instead
        // plays blink after 2 to 5 seconds, and "2:blink" after 2; this form turns looping on so
        // that the animation lasts until it is interrupted.
        if (cue.find(':') == std::string_view::npos) {
            completionCue = std::string(cue);
        } else {
            auto [timePart, namePart] = FirstTwo(cue, ':');
            bool hasMax = timePart.find('-') != std::string_view::npos;
            // A leading minus leaves the first piece empty, so a negative time is rejected as a
            // bad cue.
            auto [minText, maxText] = FirstTwo(timePart, '-');
            float minTime = 0.0f, maxTime = 0.0f;
            if (!ParseDecimal(minText, minTime) || (hasMax && !ParseDecimal(maxText, maxTime))) {
                db::Log::Error("animation \"{}\": bad cue \"{}\"", animation->name, animation->cue);
                co_return;
            }
            if (!hasMax) maxTime = minTime;
            StartRoutine(CueAnimation(std::string(Trim(namePart)), minTime, maxTime));
            loop = true;
        }
    }

    if (!animation->sequenceCode.empty()) {
        // Each turn is one pass over the entries, repeated whatever loop says until a completion
        // cue, a malformed entry or a stop from outside. An entry is a frame or range with an
        // optional duration and chance: "0-3:2(0.5)" repeats frames 0 to 3 for 2 seconds if its
        // draw succeeds.
        for (;;) {
            bool waited = false;
            Pieces entries(animation->sequenceCode, ',');
            std::string_view entry;
            while (entries.Next(entry)) {
                std::string_view text = entry;
                float duration = 0.0f, chance = 1.0f;
                size_t open = text.find('(');
                if (open != std::string_view::npos) {
                    size_t close = text.find(')');
                    std::string_view inside = close == std::string_view::npos || close < open
                                                  ? std::string_view{}
                                                  : text.substr(open + 1, close - open - 1);
                    // A missing or misplaced ")" leaves inside empty, which fails here like any
                    // other bad number.
                    if (!ParseDecimal(inside, chance)) {
                        db::Log::Error("animation \"{}\": bad chance in \"{}\"", animation->name, entry);
                        co_return;
                    }
                    text = text.substr(0, open);
                }
                // Skips the entry for this pass only; the next pass draws again. Frames and
                // duration are parsed after the draw, so a mistake in them is logged only once the
                // entry is chosen.
                if (db::Random::Shared().Value() > chance) continue;
                text = Trim(text);
                std::string_view framePart = text;
                if (text.find(':') != std::string_view::npos) {
                    auto [head, durationText] = FirstTwo(text, ':');
                    // Passed over before the frame parsing below, which would reject these words
                    // and end the routine.
                    if (head == "fps" || head == "goto" || head == "label") continue;
                    if (durationText == "forever") {
                        duration = -1.0f;
                    } else if (!ParseDecimal(durationText, duration)) {
                        db::Log::Error("animation \"{}\": bad duration in \"{}\"", animation->name, entry);
                        co_return;
                    }
                    framePart = head;
                }
                bool isRange = framePart.find('-') != std::string_view::npos;
                // "3-" counts as a range with an empty end and is rejected, not read as the single
                // frame 3.
                auto [startText, endText] = FirstTwo(framePart, '-');
                int start = 0, end = 0;
                if (!ParseWhole(startText, start) || (isRange && !ParseWhole(endText, end))) {
                    db::Log::Error("animation \"{}\": bad frames in \"{}\"", animation->name, entry);
                    co_return;
                }
                if (!isRange) end = start;
                currentFrame = start;

                // Cycles from start to end until the duration is used up. The end is tested only
                // after a step, so at 10 fps, from an empty timer, a duration of 0.25 lasts until
                // the third step, about 0.3 seconds in.
                if (duration > 0.0f) {
                    for (;;) {
                        if (timer < delay) {
                            float step = FrameStep();
                            timer += step;
                            duration -= step;
                            waited = true;
                            co_await db::NextFrame();
                            continue;
                        }
                        while (timer >= delay) {
                            timer -= delay;
                            // Steps within the range without NextFrame, so frame triggers do not
                            // fire during a timed entry.
                            if (++currentFrame > end) currentFrame = start;
                        }
                        Show(*animation);
                        if (duration <= 0.0f) break;
                    }
                } else {
                    bool forever = duration < 0.0f;
                    // A single frame without a duration is already at its end and passes without
                    // waiting, which is how a whole pass can take no time.
                    if (!forever && currentFrame >= end) continue;
                    for (;;) {
                        if (timer < delay) {
                            timer += FrameStep();
                            waited = true;
                            co_await db::NextFrame();
                            continue;
                        }
                        AdvanceAndShow(*animation);
                        if (!forever && currentFrame >= end) break;
                    }
                }
            }
            // A pass in which no entry waited would spin within one frame for ever, and a
            // cue back to this animation would recurse; either way, let a frame pass first.
            if (!waited) co_await db::NextFrame();
            if (!completionCue.empty()) {
                // The cued animation takes over the loop setting of this one. ForcePlay has
                // stopped this routine and set the shared state for the next, so nothing may be
                // touched after it.
                ForcePlay(completionCue, loop, 0);
                co_return;
            }
        }
    }

    bool waited = false;
    for (;;) {
        int count = static_cast<int>(animation->frames.size());
        // Tested before the wait, so a non-looping animation completes as soon as its last frame
        // is reached, and one with a single frame or none completes at once. loop is read on every
        // turn, so clearing it in mid-play lets the animation finish.
        if (!loop && currentFrame >= count - 1) {
            if (!completionCue.empty()) {
                // Completing at once and cueing an animation that also completes at once
                // (itself, say) would recurse without end: such a chain steps once a frame.
                if (!waited) co_await db::NextFrame();
                ForcePlay(completionCue, loop, 0);
            } else {
                // With no current animation, Play can start the same name again. The renderer
                // keeps the last sprite.
                currentAnimation = nullptr;
                playing = false;
            }
            co_return;
        }
        if (timer < delay) {
            timer += FrameStep();
            waited = true;
            co_await db::NextFrame();
            continue;
        }
        AdvanceAndShow(*animation);
    }
}

} // namespace deepbreath
