/*
 * Renders a patch into a finished sound, once, sample by sample. Layers are added into one float
 * buffer, which then passes through the master filter, the loop blend and the peak scaling, in
 * that order. One random generator runs through the layers in turn, so changing a layer's use of
 * it also changes the noise of those after it.
 */
#include "platform/audio/SynthPatch.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

namespace db {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// RBJ cookbook biquad, or a one-pole low-pass when asked for the gentlest slope.
class Filter {
public:
    explicit Filter(const SynthFilter& f) : spec(f) { SetCutoff(f.cutoff); }

    // Replaces only the coefficients and keeps the filter's memory, so a sweep can call it in
    // mid-sound. The clamp keeps the cutoff below half the mix rate, where the formulas hold.
    void SetCutoff(float hz) {
        hz = std::clamp(hz, 10.0f, 0.45f * kMixRate);
        if (spec.type == FilterType::OnePole) {
            onePole = 1.0f - std::exp(-kTwoPi * hz / kMixRate);
            return;
        }
        float w = kTwoPi * hz / kMixRate;
        float cw = std::cos(w), alpha = std::sin(w) / (2.0f * std::max(spec.q, 0.05f));
        float a0 = 1.0f + alpha;
        switch (spec.type) {
        case FilterType::Lowpass: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2; break;
        case FilterType::Highpass: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2; break;
        case FilterType::Bandpass: b0 = alpha; b1 = 0; b2 = -alpha; break;
        default: b0 = 1; b1 = 0; b2 = 0; break;
        }
        // Dividing by a0 here spares Process that division on every sample.
        b0 /= a0; b1 /= a0; b2 /= a0;
        a1 = -2 * cw / a0;
        a2 = (1 - alpha) / a0;
    }
    float Process(float x) {
        if (spec.type == FilterType::None) return x;
        // z1 is the one-pole's last output; the biquad below uses z1 and z2 as its two delays.
        if (spec.type == FilterType::OnePole) return z1 += onePole * (x - z1);
        float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
    // Cutoff at fraction t of the sweep: exponential, as the ear hears pitch.
    float CutoffAt(float t) const {
        if (spec.cutoffEnd <= 0.0f) return spec.cutoff;
        // From 1000 to 4000 Hz, halfway is 2000 Hz.
        return spec.cutoff * std::pow(spec.cutoffEnd / spec.cutoff, t);
    }
    bool Sweeps() const { return spec.type != FilterType::None && spec.cutoffEnd > 0.0f; }

private:
    SynthFilter spec;
    float onePole = 1.0f;
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
};

// The release scales whatever level the earlier stages give, even during the attack. With sustain
// 0.8, duration 0.5 and release 0.1, the level at 0.45 s is 0.4. A release longer than the layer
// starts already partly faded.
float EnvelopeAt(const Envelope& e, float t, float duration) {
    float releaseStart = std::max(0.0f, duration - e.release);
    float level;
    if (e.attack > 0.0f && t < e.attack) level = t / e.attack;
    else if (e.decay > 0.0f && t < e.attack + e.decay) level = 1.0f + (e.sustain - 1.0f) * (t - e.attack) / e.decay;
    else level = e.sustain;
    if (t >= releaseStart && e.release > 0.0f) level *= std::max(0.0f, (duration - t) / e.release);
    return level;
}

float Oscillator(Waveform wave, float phase, Random& random) {
    switch (wave) {
    case Waveform::Sine: return std::sin(kTwoPi * phase);
    case Waveform::Triangle: return 4.0f * std::abs(phase - 0.5f) - 1.0f;
    case Waveform::Saw: return 2.0f * phase - 1.0f;
    case Waveform::Square: return phase < 0.5f ? 1.0f : -1.0f;
    case Waveform::Noise: return random.Range(-1.0f, 1.0f);
    // RenderLayer makes the clicks itself, as they need a state kept between samples.
    case Waveform::Crackle: return 0.0f;
    }
    return 0.0f;
}

void RenderLayer(const SynthLayer& layer, Random& random, std::vector<float>& out) {
    size_t first = static_cast<size_t>(layer.start * kMixRate);
    size_t count = static_cast<size_t>(layer.duration * kMixRate);
    Filter filter(layer.filter);
    float sweep = layer.sweepTime > 0.0f ? layer.sweepTime : layer.duration;
    // The sweep is exponential, as the ear hears pitch: a constant ratio per sample.
    const size_t sweepSamples = static_cast<size_t>(sweep * kMixRate);
    // An octave up over one second is 48000 steps of 2^(1/48000). Doubles keep so many
    // multiplications from drifting.
    const double sweepStep = layer.frequencyEnd > 0.0f && sweepSamples > 0
                                 ? std::pow(double(layer.frequencyEnd) / layer.frequency, 1.0 / sweepSamples)
                                 : 1.0;
    double swept = layer.frequency;
    float phase = 0.0f, click = 0.0f;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        float t = static_cast<float>(i) / kMixRate;
        // After sweepSamples steps the pitch rests at frequencyEnd for the remainder of the layer.
        if (i > 0 && i <= sweepSamples) swept *= sweepStep;
        float f = static_cast<float>(swept);
        if (layer.vibratoDepth > 0.0f)
            f *= std::exp2(layer.vibratoDepth / 12.0f * std::sin(kTwoPi * layer.vibratoRate * t));
        float x;
        if (layer.wave == Waveform::Crackle) {
            // Sparse clicks of random sign that ring down over a millisecond or so.
            if (random.Value() < layer.density / kMixRate) click = random.Range(-1.0f, 1.0f);
            x = click;
            // About 3% of a click is left after 48 samples, one millisecond.
            click *= 0.93f;
        } else {
            x = Oscillator(layer.wave, phase, random);
        }
        // Adding up the phase, instead of computing it from t, keeps the wave continuous while the
        // frequency moves.
        phase += f / kMixRate;
        phase -= std::floor(phase);
        // Working out coefficients is costly, so a sweep moves in steps of 32 samples, 1500 times
        // a second.
        if (i % 32 == 0 && filter.Sweeps()) filter.SetCutoff(filter.CutoffAt(t / layer.duration));
        x = filter.Process(x);
        float amp = layer.gain * EnvelopeAt(layer.envelope, t, layer.duration);
        if (layer.tremoloDepth > 0.0f)
            amp *= 1.0f - layer.tremoloDepth * 0.5f * (1.0f + std::sin(kTwoPi * layer.tremoloRate * t));
        out[first + i] += x * amp;
    }
}
} // namespace

Sound RenderPatch(const SynthPatch& patch, uint32_t seed) {
    float length = patch.length;
    // The patch length is a minimum: a layer that ends later extends it.
    for (const SynthLayer& l : patch.layers) length = std::max(length, l.start + l.duration);
    std::vector<float> samples(static_cast<size_t>(length * kMixRate), 0.0f);
    Random random(seed);
    for (const SynthLayer& l : patch.layers) RenderLayer(l, random, samples);
    if (patch.filter.type != FilterType::None) {
        Filter master(patch.filter);
        for (size_t i = 0; i < samples.size(); ++i) {
            if (i % 32 == 0 && master.Sweeps())
                master.SetCutoff(master.CutoffAt(static_cast<float>(i) / samples.size()));
            samples[i] = master.Process(samples[i]);
        }
    }
    // Blending after the master filter keeps the filter's start from falling on the seam, and
    // blending before the peak search lets the scaling count what the blend adds.
    if (patch.loop) MakeSeamlessLoop(samples, patch.loopCrossfade);
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    // A silent patch stays silent, without a division by zero.
    if (peak > 0.0f)
        for (float& s : samples) s *= patch.peak / peak;
    return Sound::FromFloats(samples, patch.loop);
}

} // namespace db
