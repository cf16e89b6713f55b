#pragma once
// The running audio of a scene: the loaded banks, the parameter values, the voices and the
// output. Posting an event applies its stops and parameter settings, honours its cooldown
// and voice limit, picks a sound, gain and pitch at random and starts a voice panned from
// the object's place on screen. Every end of frame, voices follow their objects and the
// parameters; with the null output the mixer then advances by exactly the frame time, so a
// headless run makes the same audio every time, and a tap (or --audio-out) can take it.
// While it lives it is the system that the static Audio calls reach.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/AudioBank.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WavWriter.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace db {

class AudioSystem final : public SceneSystem {
public:
    enum class Output { Device, Null };
    // Where a world position sits across the screen: -1 left edge .. 1 right edge.
    using PanProvider = std::function<float(const glm::vec3& worldPosition)>;
    // Receives each block the null output mixes (interleaved stereo).
    using Tap = std::function<void(const float* stereo, int frames)>;

    // A device that cannot open leaves the system on the null output, with a warning.
    explicit AudioSystem(Output output, uint64_t seed = 1);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Loads assets/audio/<name>.json once (again is a no-op) and starts its start events.
    // A bad bank throws DataError.
    void LoadBank(const std::string& name);
    void AddBank(std::unique_ptr<AudioBank> bank);
    bool HasBank(std::string_view name) const;

    void PostEvent(std::string_view event, const GameObject* on);
    void SetParameter(std::string_view name, float value, const GameObject* on);
    // The parameter's place for SetParameterAt: -1 for an empty name, or an unknown one (logged
    // once). Banks loaded later only add places, so a place found holds while the system lives.
    int FindParameter(std::string_view name);
    void SetParameterAt(int parameter, float value, const GameObject* on);
    // The value a voice on `on` hears: the object's own, else the global one.
    float GetParameter(std::string_view name, const GameObject* on = nullptr) const;
    bool IsPlaying(std::string_view event, const GameObject* on) const;

    void SetPanProvider(PanProvider provider);
    void SetTap(Tap tap) { this->tap = std::move(tap); }
    // Writes what the null output mixes to a WAV file until FinishRecording().
    bool RecordTo(const std::string& path, std::string& error);
    bool FinishRecording(std::string& error);

    void EndFrame(Scene& scene) override;
    // Moves the audio clock on; the null output mixes that much audio.
    void Advance(double seconds);

    bool UsesDevice() const { return device.IsOpen(); }
    int ActiveVoices() const;
    double Clock() const { return clock; }

private:
    struct EventEntry {
        const AudioEvent* event;
        int bank;
    };
    struct ParameterState {
        AudioParameter spec;
        float value;
        std::uint64_t changedAt = 0; // the count of value changes at its last change, any object's
    };
    struct ObjectValue {
        ObjectId object;
        int parameter;
        float value;
    };
    struct RecentStart {
        const AudioEvent* event;
        ObjectId object;
        double time;
    };
    class DeviceLock;

    void Post(const EventEntry& entry, ObjectId object, const glm::vec3* position);
    void StopEvent(const AudioEvent& event, ObjectId object);
    bool InCooldown(const AudioEvent& event, ObjectId object) const;
    void UpdateTargets(Voice& voice) const;
    // Whether a value the voice's targets come from changed since they were set.
    bool TargetsOutdated(const Voice& voice) const;
    void NoteChange(ParameterState& parameter) { parameter.changedAt = ++valueChanges; }
    // The parameter's index, -1 for none, without FindParameter's warning. The banks have a
    // handful, set by name several times a frame: a scan of their names, which mostly differ
    // in length, is quicker than a map's string comparisons.
    int IndexOfParameter(std::string_view name) const;
    float ValueFor(int parameter, ObjectId object) const;
    void SetValue(int parameter, float value, ObjectId object);
    static void WarnOnce(std::set<std::string, std::less<>>& reported, std::string_view kind,
                         std::string_view name);
    float PanOf(const glm::vec3& position) const { return pan ? pan(position) : 0.0f; }

    Mixer mixer;
    AudioDevice device;
    Random random;
    std::vector<std::unique_ptr<AudioBank>> banks;
    std::vector<std::vector<int>> bankParameters; // bank-local index -> index into `parameters`
    std::map<std::string, EventEntry, std::less<>> events;
    std::vector<ParameterState> parameters;
    std::vector<ObjectValue> objectValues;
    std::vector<RecentStart> recentStarts;
    std::set<std::string, std::less<>> reportedEvents;
    std::set<std::string, std::less<>> reportedParameters;
    std::vector<float> block;
    PanProvider pan;
    Tap tap;
    WavWriter recording;
    // Counts changes of the parameter values and bus volumes, so that voices whose values
    // stayed as they were keep their targets: most voices hear parameters that rest most frames.
    std::uint64_t valueChanges = 0;
    std::uint64_t busesChangedAt = 0;
    std::uint64_t busVolumeChangesSeen = 0; // Audio::BusVolumeChanges() at the last frame's end
    double clock = 0.0;
    double pendingFrames = 0.0;
};

} // namespace db
