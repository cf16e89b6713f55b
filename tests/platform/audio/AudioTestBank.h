/*
 * Gives the audio tests a small bank parsed from inline JSON, a rig that steps a scene while
 * collecting the audio it mixes, and a measure of loudness and brightness. A bank goes into the
 * rig's audio system, stepping frames makes the system mix, and the tap appends each mixed block
 * to one buffer that can then be measured. That buffer keeps growing over all frames stepped until
 * a take empties it.
 */
#pragma once
// A small bank and a capturing audio system for the audio tests.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBank.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/data/JsonFile.h"

namespace db::test {

// There are no start events, so nothing sounds until a test posts an event. Submerged starts at 1
// so that Quiet, which sets it to 0, makes a change that can be seen.
inline const char* kTestBank = R"({
    "parameters": {
        "Level": {"default": 0, "min": 0, "max": 1},
        "Cut":   {"default": 0, "min": 0, "max": 1},
        "Submerged": {"default": 1, "min": 0, "max": 1}
    },
    "startEvents": [],
    "sounds": {
        // bright and steady: a saw with plenty of high harmonics
        "buzz": {"peak": 0.8, "layers": [{"wave": "saw", "frequency": 220, "duration": 2,
                 "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}}]},
        "blip": {"peak": 0.8, "layers": [{"wave": "sine", "frequency": 600, "duration": 0.1}]},
        "hum":  {"loop": true, "loopCrossfade": 0.1, "layers": [{"wave": "sine", "frequency": 100, "duration": 1.1,
                 "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}}]}
    },
    "events": {
        "Buzz": {"sounds": ["buzz"], "maxVoices": 8, "parameters": [
            {"parameter": "Level", "target": "volume", "curve": [[0, 1], [1, 0.25]]},
            {"parameter": "Cut", "target": "lowpass", "curve": [[0, 20000], [1, 300]]}]},
        "Blip": {"sounds": ["blip"], "cooldown": 0.25, "maxVoices": 8},
        "Limited": {"sounds": ["buzz"], "maxVoices": 2},
        "Shot": {"sounds": ["buzz"], "perObject": true, "maxVoices": 1},
        "Refused": {"sounds": ["buzz"], "maxVoices": 1, "limit": "refuse"},
        "Hum": {"sounds": ["hum"], "loop": true, "perObject": true, "maxVoices": 1, "limit": "refuse", "fadeOut": 0.01},
        "Quiet": {"sounds": ["blip"], "stop": ["Hum"], "set": [{"parameter": "Submerged", "value": 0}]}
    }
})";

inline std::unique_ptr<AudioBank> TestBank() {
    auto bank = AudioBank::Parse(ParseJson(kTestBank, "test.json"), "test.json", ".");
    bank->name = "Test";
    return bank;
}

// Measures of a stretch of interleaved stereo audio.
struct Levels {
    double rms = 0.0;
    double peak = 0.0;
    double highEnergy = 0.0; // mean square of the sample-to-sample change: high frequencies
};

// The range counts samples, not frames, and is cut to the buffer; two samples or fewer give all
// zeros. For {0.5, 0, -0.5, 0} the squares sum to 0.5, so rms is about 0.354. The left channel
// moves by -1 and the right by 0, so highEnergy is 1 / 4 = 0.25.
inline Levels Measure(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    Levels l;
    to = std::min(to, s.size());
    if (to <= from + 2) return l;
    double sum = 0.0, diff = 0.0;
    for (size_t i = from; i < to; ++i) {
        sum += double(s[i]) * s[i];
        l.peak = std::max(l.peak, double(std::abs(s[i])));
        if (i >= from + 2) {
            double d = double(s[i]) - s[i - 2]; // same channel, one frame apart
            diff += d * d;
        }
    }
    l.rms = std::sqrt(sum / double(to - from));
    l.highEnergy = diff / double(to - from);
    return l;
}

// A scene with a null-output audio system that keeps everything it mixes.
struct AudioRig {
    Scene scene;
    AudioSystem audio{AudioSystem::Output::Null};
    std::vector<float> mixed;

    AudioRig() {
        scene.AddSystem(audio);
        audio.SetTap([this](const float* s, int frames) { mixed.insert(mixed.end(), s, s + 2 * frames); });
    }
    // Runs before the members are destroyed, so the scene lets go of the audio system while both
    // still exist.
    ~AudioRig() { scene.RemoveSystem(audio); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60.0f);
    }
    // Mixes `frames` frames and returns what they made.
    std::vector<float> Take(int frames) {
        // Drops what earlier frames left in the buffer, so the result covers this call alone.
        mixed.clear();
        Frames(frames);
        return mixed;
    }
};

} // namespace db::test
