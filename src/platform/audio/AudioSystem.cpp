/*
 * Plays the events of loaded banks through a mixer and keeps the parameters that shape the voices.
 * Posting an event applies its stops and parameter changes, then may start a voice; EndFrame later
 * refreshes voices whose parameters, bus volumes or object positions changed. With an open device,
 * SDL's thread pulls the sound, so voice changes are made under DeviceLock; otherwise Advance
 * moves the mixer on itself. Events and parameters are shared by name across banks, while each
 * bank's own indices are translated through bankParameters.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"

namespace db {

namespace {
constexpr int kBlockFrames = 1024;
// A voice that makes room for a newer one of the same event goes this quickly.
constexpr float kStealFade = 0.02f;

bool SameObject(ObjectId a, ObjectId b) { return a == b; }

// Refuses slashes and dots as well as empty names, because the name becomes part of a file path.
bool ValidBankName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}
} // namespace

// Holds the device's lock for a scope; nothing to hold with the null output.
class AudioSystem::DeviceLock {
public:
    explicit DeviceLock(const AudioDevice& d) : device(d) { device.Lock(); }
    ~DeviceLock() { device.Unlock(); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    const AudioDevice& device;
};

// The block holds two samples for each frame, left and right. If the device cannot be opened,
// IsOpen stays false and Advance treats the system like one with the null output.
AudioSystem::AudioSystem(Output output, uint64_t seed) : random(seed), block(2 * kBlockFrames) {
    objectValues.reserve(256);
    recentStarts.reserve(256);
    if (output == Output::Device && !device.Open(mixer))
        Log::Warning("audio: no sound device ({}); the game runs silent", device.Error());
    Audio::SetCurrent(this);
}

AudioSystem::~AudioSystem() {
    // Closed first, so that SDL's thread has stopped pulling from the mixer before anything else
    // is taken down.
    device.Close();
    recording.Close();
    // Another system may have become the current one since; it must stay registered.
    if (Audio::Current() == this) Audio::SetCurrent(nullptr);
}

void AudioSystem::LoadBank(const std::string& name) {
    if (!ValidBankName(name))
        throw DataError("audio/" + name + ".json", "", "a bank name is letters, digits, '_' and '-' only");
    // Loading a bank again does nothing, so its start events are not posted a second time.
    if (HasBank(name)) return;
    AddBank(AudioBank::Load(name));
}

bool AudioSystem::HasBank(std::string_view name) const {
    for (const auto& b : banks)
        if (b->name == name) return true;
    return false;
}

// Merges a bank into the shared tables. If the first bank has parameters depth and speed and the
// second has speed and wind, their index lists are 0, 1 and 1, 2. A shared parameter keeps the
// range, default and current value from the bank that brought it first.
void AudioSystem::AddBank(std::unique_ptr<AudioBank> bank) {
    int index = static_cast<int>(banks.size());
    std::vector<int> ids;
    for (const AudioParameter& p : bank->parameters) {
        int id = IndexOfParameter(p.name);
        if (id < 0) {
            id = static_cast<int>(parameters.size());
            parameters.push_back({p, p.defaultValue});
        }
        ids.push_back(id);
    }
    bankParameters.push_back(std::move(ids));
    // A later bank's event of the same name replaces the earlier one.
    for (const AudioEvent& e : bank->events) events[e.name] = {&e, index};
    // Moving the unique_ptr leaves the bank at the same address, so this reference and the event
    // pointers stored above stay valid. The start events come last because Post needs the bank and
    // its index list in place.
    const AudioBank& stored = *bank;
    banks.push_back(std::move(bank));
    for (int start : stored.startEvents) Post({&stored.events[start], index}, ObjectId{}, nullptr);
}

void AudioSystem::WarnOnce(std::set<std::string, std::less<>>& reported, std::string_view kind,
                           std::string_view name) {
    // Looked up without making a string: a name posted every frame costs nothing after the first.
    if (reported.find(name) != reported.end()) return;
    reported.emplace(name);
    Log::Warning("audio: unknown {} \"{}\" (ignored)", kind, name);
}

void AudioSystem::PostEvent(std::string_view name, const GameObject* on) {
    if (name.empty()) return;
    auto it = events.find(name);
    if (it == events.end()) {
        WarnOnce(reportedEvents, "event", name);
        return;
    }
    if (on) {
        glm::vec3 position = on->GetTransform().Position();
        Post(it->second, on->Id(), &position);
    } else {
        Post(it->second, ObjectId{}, nullptr);
    }
}

// Stops and parameter changes come first and take effect even if a cooldown or the voice limit
// then prevents a new voice. The lock spans the whole call, so the audio thread can't mix a
// half-prepared voice.
void AudioSystem::Post(const EventEntry& entry, ObjectId object, const glm::vec3* position) {
    const AudioEvent& e = *entry.event;
    const AudioBank& bank = *banks[entry.bank];
    DeviceLock lock(device);
    for (int s : e.stops) StopEvent(bank.events[s], object);
    for (const auto& [parameter, value] : e.sets) SetValue(bankParameters[entry.bank][parameter], value, ObjectId{});
    if (InCooldown(e, object)) return;

    Voice* oldest = nullptr;
    int count = 0;
    for (Voice& v : mixer.VoicesInUse()) {
        // Voices already fading out don't count towards the limit. The lowest serial marks the
        // oldest voice.
        if (!v.active || v.stopping || v.event != &e) continue;
        if (e.perObject && !SameObject(v.object, object)) continue;
        ++count;
        if (!oldest || v.serial < oldest->serial) oldest = &v;
    }
    if (count >= e.maxVoices) {
        if (e.limit == VoiceLimit::Refuse) return;
        // The bank check requires maxVoices of at least 1, so reaching the limit means an oldest
        // voice was found. With a limit of 2, a third post fades the first voice while the new one
        // starts, and the two overlap briefly.
        mixer.Stop(*oldest, kStealFade);
    }

    Voice& v = mixer.Allocate();
    v.event = &e;
    v.sound = e.sounds[e.sounds.size() > 1 ? random.Range(0, static_cast<int>(e.sounds.size())) : 0];
    v.object = object;
    v.bank = entry.bank;
    v.startTime = clock;
    v.baseGain = random.Range(e.volume.x, e.volume.y);
    v.basePitch = random.Range(e.pitch.x, e.pitch.y);
    v.pan = position ? PanOf(*position) : 0.0f;
    // Gain, rate and cutoff must be worked out before Start, so the voice begins with its
    // parameters already applied.
    UpdateTargets(v);
    mixer.Start(v, e.fadeIn);

    if (e.cooldown > 0.0f) {
        // Forget starts whose cooldown has passed, so the list stays short.
        recentStarts.erase(std::remove_if(recentStarts.begin(), recentStarts.end(),
                                          [&](const RecentStart& r) { return clock - r.time >= r.event->cooldown; }),
                           recentStarts.end());
        recentStarts.push_back({&e, object, clock});
    }
}

// Only posts that started a voice are recorded, so refused posts don't prolong the wait. With a
// cooldown of 0.5, a start at 2.0 blocks a post at 2.4 but not one at 2.5. The cleanup in Post
// uses the matching limit.
bool AudioSystem::InCooldown(const AudioEvent& e, ObjectId object) const {
    if (e.cooldown <= 0.0f) return false;
    for (const RecentStart& r : recentStarts)
        if (r.event == &e && (!e.perObject || SameObject(r.object, object)) && clock - r.time < e.cooldown)
            return true;
    return false;
}

// The object must match exactly: with no object given, only voices started on no object are
// stopped.
void AudioSystem::StopEvent(const AudioEvent& e, ObjectId object) {
    for (Voice& v : mixer.VoicesInUse())
        if (v.active && v.event == &e && SameObject(v.object, object)) mixer.Stop(v, e.fadeOut);
}

bool AudioSystem::IsPlaying(std::string_view name, const GameObject* on) const {
    auto it = events.find(name);
    if (it == events.end()) return false;
    ObjectId object = on ? on->Id() : ObjectId{};
    DeviceLock lock(device);
    for (const Voice& v : mixer.VoicesInUse())
        if (v.active && !v.stopping && v.event == it->second.event && SameObject(v.object, object)) return true;
    return false;
}

void AudioSystem::SetParameter(std::string_view name, float value, const GameObject* on) {
    SetParameterAt(FindParameter(name), value, on);
}

// The result can be kept for SetParameterAt: later banks add their parameters at the end, so
// existing indices don't move.
int AudioSystem::FindParameter(std::string_view name) {
    if (name.empty()) return -1;
    const int parameter = IndexOfParameter(name);
    if (parameter < 0) WarnOnce(reportedParameters, "parameter", name);
    return parameter;
}

void AudioSystem::SetParameterAt(int parameter, float value, const GameObject* on) {
    // A place from another system may lie past this one's parameters.
    if (parameter < 0 || parameter >= static_cast<int>(parameters.size())) return;
    DeviceLock lock(device);
    SetValue(parameter, value, on ? on->Id() : ObjectId{});
}

// Sets the shared value, or an object's own value if one is given. Callers hold the device lock.
// Values are compared after clamping and bit by bit, so setting the same value again does not
// report a change.
void AudioSystem::SetValue(int parameter, float value, ObjectId object) {
    ParameterState& p = parameters[parameter];
    value = std::clamp(value, p.spec.min, p.spec.max);
    if (object.IsNone()) {
        if (!SameBits(p.value, value)) NoteChange(p);
        p.value = value;
        return;
    }
    for (ObjectValue& o : objectValues)
        if (o.parameter == parameter && SameObject(o.object, object)) {
            if (!SameBits(o.value, value)) NoteChange(p);
            o.value = value;
            return;
        }
    // An object's first own value counts as a change even if it equals the shared one, because
    // from now on it hides the shared value for that object.
    NoteChange(p);
    objectValues.push_back({object, parameter, value});
}

int AudioSystem::IndexOfParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].spec.name == name) return static_cast<int>(i);
    return -1;
}

float AudioSystem::ValueFor(int parameter, ObjectId object) const {
    if (!object.IsNone())
        for (const ObjectValue& o : objectValues)
            if (o.parameter == parameter && SameObject(o.object, object)) return o.value;
    return parameters[parameter].value;
}

float AudioSystem::GetParameter(std::string_view name, const GameObject* on) const {
    const int parameter = IndexOfParameter(name);
    if (parameter < 0) return 0.0f;
    return ValueFor(parameter, on ? on->Id() : ObjectId{});
}

// Combines the voice's random base values with its parameter curves. A base gain of 0.5 with
// curves giving 0.5 and 2 ends at 0.5 before the bus volume; 12 semitones give a rate of 2 and -12
// give 0.5.
void AudioSystem::UpdateTargets(Voice& v) const {
    const AudioEvent& e = *v.event;
    float gain = v.baseGain, semitones = v.basePitch, cutoff = e.cutoff;
    for (const ParameterMapping& m : e.mappings) {
        float y = m.curve.Evaluate(ValueFor(bankParameters[v.bank][m.parameter], v.object));
        switch (m.target) {
        case VoiceTarget::Volume: gain *= y; break;
        case VoiceTarget::Pitch: semitones += y; break;
        case VoiceTarget::Cutoff: cutoff = std::min(cutoff, y); break;
        }
    }
    v.targetGain = gain * Audio::BusVolume(e.bus);
    // Most changes move only gains and cutoffs (the swimmer's boost, the depth's volume): the
    // rate stays while its semitones do, bit for bit.
    if (!SameBits(semitones, v.targetSemitones)) {
        v.targetSemitones = semitones;
        v.targetRate = std::exp2(semitones / 12.0f);
    }
    v.targetCutoff = cutoff;
    // Records how many changes these targets include; TargetsOutdated looks for a change with a
    // higher number.
    v.targetsAt = valueChanges;
}

// Changes are tracked by parameter, not by object, so setting a value on one object also refreshes
// other voices that use the parameter. That costs some work but gives them the same result.
bool AudioSystem::TargetsOutdated(const Voice& v) const {
    if (busesChangedAt > v.targetsAt) return true;
    for (const ParameterMapping& m : v.event->mappings)
        if (parameters[bankParameters[v.bank][m.parameter]].changedAt > v.targetsAt) return true;
    return false;
}

void AudioSystem::SetPanProvider(PanProvider provider) {
    DeviceLock lock(device);
    pan = std::move(provider);
}

int AudioSystem::ActiveVoices() const {
    DeviceLock lock(device);
    return mixer.ActiveCount();
}

bool AudioSystem::RecordTo(const std::string& path, std::string& error) {
    // With a device open, Advance returns before it renders anything, so there would be nothing to
    // write.
    if (device.IsOpen()) {
        error = "audio is going to the sound device; recording needs the null output (--headless)";
        return false;
    }
    if (!recording.Open(path, kMixRate)) {
        error = recording.Error();
        return false;
    }
    return true;
}

bool AudioSystem::FinishRecording(std::string& error) {
    if (recording.Close()) return true;
    error = recording.Error();
    return false;
}

void AudioSystem::EndFrame(Scene& scene) {
    {
        DeviceLock lock(device);
        // Values of objects that went away go with them.
        objectValues.erase(std::remove_if(objectValues.begin(), objectValues.end(),
                                          [&](const ObjectValue& o) {
                                              if (scene.Resolve(o.object)) return false;
                                              // Voices of the vanished object fall back to the
                                              // shared value, so the parameter is marked as
                                              // changed for them.
                                              NoteChange(parameters[o.parameter]);
                                              return true;
                                          }),
                           objectValues.end());
        if (busVolumeChangesSeen != Audio::BusVolumeChanges()) {
            busVolumeChangesSeen = Audio::BusVolumeChanges();
            // The new number is higher than the one in any voice's targets, so all voices are
            // refreshed in the loop below.
            busesChangedAt = ++valueChanges;
        }
        for (Voice& v : mixer.VoicesInUse()) {
            if (!v.active) continue;
            if (!v.object.IsNone()) {
                const GameObject* o = scene.Resolve(v.object);
                // A one-shot sound whose object is gone keeps its last pan and plays to its end.
                if (o && !o->IsDestroyed()) v.pan = PanOf(o->GetTransform().Position());
                else if (v.event->loop) mixer.Stop(v, v.event->fadeOut); // a loop ends with its object
            }
            if (TargetsOutdated(v)) UpdateTargets(v);
        }
    }
    // Runs outside the lock's scope and on unscaled time, so the audio clock doesn't follow
    // changes in game speed.
    Advance(scene.GetTime().UnscaledDeltaTime());
}

void AudioSystem::Advance(double seconds) {
    if (seconds <= 0.0) return;
    // Cooldowns are measured on this clock, so it moves on even when the device does the mixing.
    clock += seconds;
    if (device.IsOpen()) return;
    pendingFrames += seconds * kMixRate;
    int frames = static_cast<int>(pendingFrames);
    // The fraction of a frame is carried over so the sound doesn't drift from the clock: steps of
    // 100.5 frames give 100, then 101.
    pendingFrames -= frames;
    // Mixing is most of a headless frame's cost; without a listener the voices only move on.
    if (!recording.IsOpen() && !tap) {
        mixer.Skip(frames);
        return;
    }
    while (frames > 0) {
        // The block buffer has a fixed size, so long steps are split: 2500 frames become 1024,
        // 1024 and 452.
        int n = std::min(frames, kBlockFrames);
        mixer.Render(block.data(), n);
        if (recording.IsOpen()) recording.Write(block.data(), n);
        if (tap) tap(block.data(), n);
        frames -= n;
    }
}

} // namespace db
