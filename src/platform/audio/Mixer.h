#pragma once
// Mixes a fixed pool of voices into interleaved stereo float: each voice reads its sound
// with a resampling pitch, goes through its own two-pole low-pass, fades in or out, and is
// panned with equal power. Gain, pan and filter changes glide across a block, so parameter
// changes never click. A master gain and a limiter keep the sum below full scale.
// The mixer itself does no locking: the owner serialises calls with the device thread.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/Sound.h"
#include "platform/core/Handle.h"

namespace db {

struct AudioEvent;

struct Voice {
    bool active = false;
    const Sound* sound = nullptr;
    const AudioEvent* event = nullptr;
    ObjectId object;           // none for voices posted on no object
    uint64_t serial = 0;       // start order, for stealing the oldest
    double startTime = 0.0;
    int bank = -1;             // the bank the event came from
    float baseGain = 1.0f;     // the random pick from the event's range
    float basePitch = 0.0f;    // semitones, the random pick
    float pan = 0.0f;          // -1 left .. 1 right, from the object's place on screen
    // Set from the parameters, again at the end of a frame in which they changed; the mixer
    // glides towards them.
    float targetGain = 1.0f;
    float targetRate = 1.0f;   // playback speed, 2^(semitones/12)
    float targetSemitones = 0.0f; // what targetRate was worked out from
    float targetCutoff = 20000.0f;
    std::uint64_t targetsAt = 0; // the owner's count of value changes the targets were set at

    // Mixer state.
    double position = 0.0;
    // The gains a block starts from: those of the target gain and pan in gainsForGain and
    // gainsForPan, set by the last block mixed, or by Start or Skip for the next one to work
    // out (gainsPending).
    float gainLeft = 0.0f, gainRight = 0.0f;
    float gainsForGain = 0.0f, gainsForPan = 0.0f;
    bool gainsPending = false;
    float lowpass1 = 0.0f, lowpass2 = 0.0f;
    float fade = 1.0f;
    float fadeStep = 0.0f;     // per sample; negative while stopping
    bool stopping = false;
};

class Mixer {
public:
    static constexpr int kVoices = 64;

    Mixer();
    // A fresh voice: a free one, else a stolen one (a full pool never refuses).
    Voice& Allocate();
    // Starts a voice from its targets, without a glide from silence.
    void Start(Voice& voice, float fadeInSeconds);
    void Stop(Voice& voice, float fadeOutSeconds);
    // The whole pool, for looking at.
    const std::vector<Voice>& Voices() const { return voices; }
    // The pool up to its last voice in use: every voice after these is free. Most of the
    // pool is free most of the time, so the per-frame work walks only this.
    std::span<Voice> VoicesInUse() { return {voices.data(), inUse}; }
    std::span<const Voice> VoicesInUse() const { return {voices.data(), inUse}; }
    int ActiveCount() const;

    // Adds nothing to `out`: it is overwritten with `frames` stereo frames.
    void Render(float* out, int frames);
    // Moves every voice on by `frames` as Render would (positions, fades, ends), without
    // making a sound: for runs that nobody listens to.
    void Skip(int frames);

private:
    // Headroom for many voices at once; the limiter catches the rest.
    static constexpr float kMasterGain = 0.75f;

    void RenderVoice(Voice& v, float* out, int frames);
    // Lets go of the free voices at the end of the in-use part.
    void TrimInUse();

    std::vector<Voice> voices;
    std::size_t inUse = 0; // voices[inUse..] are all free
    uint64_t nextSerial = 1;
    float limiterGain = 1.0f;
};

} // namespace db
