/*
 * Runs each voice from its slot in the pool to the limited stereo sum. A caller allocates a slot,
 * fills in sound and targets, then starts it; from there either Render or Skip carries it forward,
 * sharing position, fade and the active flag. A voice ends by clearing that flag, and the in-use
 * part of the pool shrinks only after a whole pass over it.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBank.h"

namespace db {

namespace {
constexpr float kLimiterThreshold = 0.89f; // about -1 dBFS
// The limiter lets go over about a quarter of a second.
const float kLimiterRelease = 1.0f - std::exp(-1.0f / (0.25f * kMixRate));

// Equal power: the squares of the two gains add up to gain squared at each pan. Pan -1 gives angle
// 0, all left; pan 0 gives 45 degrees, about 0.707 of the gain on both sides.
void PanGains(float gain, float pan, float& left, float& right) {
    float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.785398163f;
    left = gain * std::cos(angle);
    right = gain * std::sin(angle);
}

// The voice's gains are to be those of its target gain and pan as they are now. They are
// worked out when it is next mixed: a run that nobody listens to never needs them.
void GainsFollowTargets(Voice& v) {
    v.gainsForGain = v.targetGain;
    v.gainsForPan = v.pan;
    v.gainsPending = true;
}

float LowpassCoefficient(float cutoff) {
    // From 21600 Hz up the coefficient is 1, which passes the input unchanged. The default cutoff
    // of 20000 Hz still filters a little, at about 0.93.
    if (cutoff >= 0.45f * kMixRate) return 1.0f;
    return 1.0f - std::exp(-6.28318530718f * std::max(cutoff, 10.0f) / kMixRate);
}
} // namespace

Mixer::Mixer() : voices(kVoices) {}

Voice& Mixer::Allocate() {
    // A free voice, else the oldest one-shot, else the oldest of all: the ambient beds and
    // other loops are the last to go.
    Voice* chosen = nullptr;
    // Rank 0 is taken before rank 1; within a rank the lower serial, the earlier start, goes
    // first.
    auto rank = [](const Voice& v) { return v.sound && !v.sound->loop && !(v.event && v.event->loop) ? 0 : 1; };
    for (Voice& v : voices) {
        if (!v.active) {
            chosen = &v;
            break;
        }
        if (!chosen || rank(v) < rank(*chosen) || (rank(v) == rank(*chosen) && v.serial < chosen->serial))
            chosen = &v;
    }
    *chosen = Voice{};
    chosen->serial = nextSerial++;
    // The slot counts as in use before it is active, so Start must follow before the next Render
    // or Skip, whose trimming could drop it from the range they walk.
    inUse = std::max(inUse, static_cast<std::size_t>(chosen - voices.data()) + 1);
    return *chosen;
}

// The targets must be set before this call, since the first block's gains are taken from them
// here. A fade-in of 0.5 s climbs by 1/24000 per sample.
void Mixer::Start(Voice& v, float fadeInSeconds) {
    v.active = true;
    v.position = 0.0;
    GainsFollowTargets(v);
    v.fade = fadeInSeconds > 0.0f ? 0.0f : 1.0f;
    v.fadeStep = fadeInSeconds > 0.0f ? 1.0f / (fadeInSeconds * kMixRate) : 0.0f;
}

void Mixer::Stop(Voice& v, float fadeOutSeconds) {
    // A second Stop is ignored, so the first fade-out keeps its length.
    if (!v.active || v.stopping) return;
    v.stopping = true;
    if (fadeOutSeconds <= 0.0f) {
        v.active = false;
        return;
    }
    // The fade runs down from wherever it is: a voice at 0.5 given a one-second fade-out is silent
    // after half a second.
    v.fadeStep = -1.0f / (fadeOutSeconds * kMixRate);
}

int Mixer::ActiveCount() const {
    int n = 0;
    for (const Voice& v : VoicesInUse()) n += v.active ? 1 : 0;
    return n;
}

void Mixer::TrimInUse() {
    while (inUse > 0 && !voices[inUse - 1].active) --inUse;
}

void Mixer::RenderVoice(Voice& v, float* out, int frames) {
    const std::vector<std::int16_t>& s = v.sound->samples;
    const double length = static_cast<double>(s.size());
    if (s.empty()) {
        v.active = false;
        return;
    }
    if (v.gainsPending) {
        PanGains(v.gainsForGain, v.gainsForPan, v.gainLeft, v.gainRight);
        v.gainsPending = false;
    }
    float left = 0.0f, right = 0.0f;
    PanGains(v.targetGain, v.pan, left, right);
    // The full change is spread over the block: from 0.2 to 0.7 in 500 frames is 0.001 per sample.
    const float stepLeft = (left - v.gainLeft) / frames, stepRight = (right - v.gainRight) / frames;
    const float a = LowpassCoefficient(v.targetCutoff);
    const bool loop = v.sound->loop || (v.event && v.event->loop);
    const double rate = v.targetRate;
    float gl = v.gainLeft, gr = v.gainRight;
    for (int i = 0; i < frames; ++i) {
        size_t index = static_cast<size_t>(v.position);
        float frac = static_cast<float>(v.position - static_cast<double>(index));
        // The last sample blends towards the first in a loop, but holds its own value in a
        // one-shot, so nothing is read past the end.
        size_t nextIndex = index + 1 < s.size() ? index + 1 : (loop ? 0 : index);
        const float here = static_cast<float>(s[index]), next = static_cast<float>(s[nextIndex]);
        float x = (here + (next - here) * frac) * (1.0f / Sound::kFullScale);
        v.lowpass1 += a * (x - v.lowpass1);
        v.lowpass2 += a * (v.lowpass1 - v.lowpass2);
        x = v.lowpass2 * v.fade;
        gl += stepLeft;
        gr += stepRight;
        out[2 * i] += x * gl;
        out[2 * i + 1] += x * gr;
        if (v.fadeStep != 0.0f) {
            v.fade += v.fadeStep;
            if (v.fade >= 1.0f) {
                v.fade = 1.0f;
                v.fadeStep = 0.0f;
            } else if (v.fade <= 0.0f) {
                // Ending mid-block leaves the rest of the block to the other voices.
                v.active = false;
                return;
            }
        }
        v.position += rate;
        if (v.position >= length) {
            if (!loop) {
                v.active = false;
                return;
            }
            // The overshoot is kept so the loop stays in time: position 1000.5 in 1000 samples
            // becomes 0.5.
            v.position = std::fmod(v.position, length);
        }
    }
    // Storing the exact targets, not the summed gl and gr, keeps rounding errors from building up
    // over blocks.
    v.gainLeft = left;
    v.gainRight = right;
    v.gainsForGain = v.targetGain;
    v.gainsForPan = v.pan;
}

void Mixer::Skip(int frames) {
    if (frames <= 0) return;
    for (Voice& v : VoicesInUse()) {
        if (!v.active) continue;
        const double length = static_cast<double>(v.sound->samples.size());
        if (length == 0.0) {
            v.active = false;
            continue;
        }
        // With no sound there is no glide to continue, so the next rendered block begins at the
        // targets as they are now.
        GainsFollowTargets(v);
        if (v.fadeStep != 0.0f) {
            v.fade += v.fadeStep * static_cast<float>(frames);
            if (v.fade >= 1.0f) {
                v.fade = 1.0f;
                v.fadeStep = 0.0f;
            } else if (v.fade <= 0.0f) {
                v.active = false;
                continue;
            }
        }
        // One step covers the whole span, and fmod takes off several laps at once: from 900 at
        // rate 1, 2500 frames in a 1000-sample loop end at 400.
        v.position += v.targetRate * frames;
        if (v.position >= length) {
            if (!(v.sound->loop || (v.event && v.event->loop))) v.active = false;
            else v.position = std::fmod(v.position, length);
        }
    }
    TrimInUse();
}

void Mixer::Render(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    if (frames <= 0) return;
    for (Voice& v : VoicesInUse())
        if (v.active) RenderVoice(v, out, frames);
    TrimInUse();
    // Instant attack, slow release: the output never passes the threshold, and a loud
    // moment ducks the mix smoothly instead of clipping it.
    for (int i = 0; i < frames; ++i) {
        float l = out[2 * i] * kMasterGain, r = out[2 * i + 1] * kMasterGain;
        float peak = std::max(std::abs(l), std::abs(r));
        float wanted = peak > kLimiterThreshold ? kLimiterThreshold / peak : 1.0f;
        // Both channels share one gain, so limiting leaves the panning alone. A peak of 1.78 pulls
        // it to 0.5 at once; the release only approaches the wanted gain and never exceeds it.
        if (wanted < limiterGain) limiterGain = wanted;
        else limiterGain += (wanted - limiterGain) * kLimiterRelease;
        out[2 * i] = l * limiterGain;
        out[2 * i + 1] = r * limiterGain;
    }
}

} // namespace db
