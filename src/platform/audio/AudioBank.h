#pragma once
// A bank of sounds, events and parameters read from assets/audio/<Name>.json. Sounds are
// rendered (synthesised patches) or converted (WAV files) while the bank loads, so posting
// an event never waits on work. Every name an event uses is checked at load: a bad bank is
// a DataError naming the file and the JSON pointer, never a half-loaded bank.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/audio/Audio.h"
#include "platform/audio/Sound.h"
#include "platform/data/JsonFile.h"

namespace db {

// A piecewise-linear map from a parameter value to a voice setting, flat beyond its ends.
struct ParameterCurve {
    std::vector<glm::vec2> points; // sorted by x
    float Evaluate(float x) const;
};

// What a parameter curve drives: a gain factor, semitones of pitch, or a low-pass cutoff
// in Hz. Several curves on one voice multiply gains, add semitones and keep the lowest cutoff.
enum class VoiceTarget { Volume, Pitch, Cutoff };

struct ParameterMapping {
    int parameter = -1; // index into AudioBank::parameters
    VoiceTarget target = VoiceTarget::Volume;
    ParameterCurve curve;
};

struct AudioParameter {
    std::string name;
    float defaultValue = 0.0f;
    float min = -1e30f;
    float max = 1e30f;
};

// When an event already has its voices: take over the oldest, or let the new one go.
enum class VoiceLimit { StealOldest, Refuse };

struct AudioEvent {
    std::string name;
    std::vector<const Sound*> sounds; // one is picked at random per post
    glm::vec2 volume{1.0f, 1.0f};     // gain range
    glm::vec2 pitch{0.0f, 0.0f};      // semitone range
    float cutoff = 20000.0f;          // the voice's own low-pass, Hz
    float cooldown = 0.0f;            // seconds between two starts
    int maxVoices = 8;
    bool perObject = false;           // voice limit and cooldown count per object
    VoiceLimit limit = VoiceLimit::StealOldest;
    bool loop = false;
    AudioBus bus = AudioBus::Effects;
    float fadeIn = 0.0f;
    float fadeOut = 0.05f;            // when stopped
    std::vector<int> stops;           // events whose voices on the same object stop
    std::vector<std::pair<int, float>> sets; // global parameters set on post
    std::vector<ParameterMapping> mappings;
};

class AudioBank {
public:
    // `soundFolder` is where "file" sounds are looked for.
    static std::unique_ptr<AudioBank> Parse(const Json& root, const std::string& file,
                                            const std::string& soundFolder);
    // assets/audio/<name>.json
    static std::unique_ptr<AudioBank> Load(const std::string& name);

    std::string name;
    std::vector<std::unique_ptr<Sound>> sounds; // stable addresses for the voices
    std::vector<std::string> soundNames;
    std::vector<AudioParameter> parameters;
    std::vector<AudioEvent> events;
    std::vector<int> startEvents; // posted once, on no object, when the bank is loaded
};

} // namespace db
