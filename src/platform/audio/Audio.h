#pragma once
// The game's way to make sound: post a named event on an object, set a named parameter
// (for everyone, or for one object's voices) and load a bank of events. Calls go to the
// audio system that runs the current scene; with none running they do nothing, so game
// code and tests never need to check. Unknown names are logged once and ignored.
#include <cstdint>
#include <string_view>

namespace db {

// The mix group whose player-set volume an event's voices follow (an event's "bus").
enum class AudioBus { Effects, Ambience };

class GameObject;
class AudioSystem;

class Audio {
public:
    // Plays the event at the object's place on screen (centre when `on` is null).
    // An empty name does nothing.
    static void PostEvent(std::string_view event, const GameObject* on);
    // A global parameter when `on` is null, else the value for that object's voices only.
    // An empty name does nothing.
    static void SetParameter(std::string_view name, float value, const GameObject* on = nullptr);
    // For a parameter set every frame: its place in the running system, looked up once (-1,
    // logged once, while no system knows the name), then set there without a search of the
    // names. A place holds while that system lives; setting at -1 does nothing.
    static int ParameterIndex(std::string_view name);
    static void SetParameterAt(int parameter, float value, const GameObject* on = nullptr);
    // The player's volume for a bus, 0..1 (clamped), applied to its voices from the next
    // frame on. Kept here, not in a system, so it holds for every scene; 1 until set.
    static void SetBusVolume(AudioBus bus, float volume);
    static float BusVolume(AudioBus bus);
    // Counts SetBusVolume calls, so that the voices' targets are worked out again after one.
    static std::uint64_t BusVolumeChanges();
    // Loads assets/audio/<name>.json into the running system; a bad bank is logged.
    static void LoadBank(std::string_view name);

    // The system the calls go to; the audio system sets itself while it lives.
    static void SetCurrent(AudioSystem* system);
    static AudioSystem* Current();
};

} // namespace db
