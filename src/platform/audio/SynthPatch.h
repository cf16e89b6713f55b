#pragma once
// A sound described as a recipe: layers of oscillators or noise, each with its own start,
// length, ADSR envelope, pitch sweep, wobble and filter, summed through an optional master
// filter and scaled to a chosen peak. Rendering is deterministic for a given seed, so the
// same bank always sounds the same and headless recordings repeat.
#include <cstdint>
#include <vector>

#include "platform/audio/Sound.h"

namespace db {

enum class Waveform { Sine, Triangle, Saw, Square, Noise, Crackle };
enum class FilterType { None, OnePole, Lowpass, Highpass, Bandpass };

struct SynthFilter {
    FilterType type = FilterType::None;
    float cutoff = 1000.0f;    // Hz
    float cutoffEnd = 0.0f;    // Hz at the end of the layer; 0 keeps `cutoff`
    float q = 0.707f;
};

struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.8f;      // level after the decay
    float release = 0.1f;      // ends with the layer
};

struct SynthLayer {
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;
    float frequencyEnd = 0.0f; // the sweep's target; 0 means no sweep
    float sweepTime = 0.0f;    // seconds; 0 sweeps over the whole layer
    float start = 0.0f;        // seconds after the patch starts
    float duration = 0.5f;
    float gain = 1.0f;
    float density = 200.0f;    // crackle: clicks per second
    float vibratoRate = 0.0f;  // Hz
    float vibratoDepth = 0.0f; // semitones
    float tremoloRate = 0.0f;  // Hz
    float tremoloDepth = 0.0f; // 0..1
    Envelope envelope;
    SynthFilter filter;
};

struct SynthPatch {
    std::vector<SynthLayer> layers;
    SynthFilter filter;
    float length = 0.0f;          // seconds; 0 ends with the last layer, more adds silence
    float peak = 0.8f;            // the rendered sound is scaled to this peak
    bool loop = false;
    float loopCrossfade = 0.25f;  // seconds blended from the end into the start of a loop
};

Sound RenderPatch(const SynthPatch& patch, uint32_t seed);

} // namespace db
