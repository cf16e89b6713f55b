/*
 * Passes the game's sound calls to the system that `current` points to, which is not owned here,
 * and drops them while it is null. Bus volumes live beside the pointer and outlast a change of
 * system.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"

namespace db {

namespace {
AudioSystem* current = nullptr;
// Indexed by the value of AudioBus, so a new bus needs a new entry here.
std::array<float, 2> busVolumes{1.0f, 1.0f};
std::uint64_t busVolumeChanges = 0;
} // namespace

void Audio::SetCurrent(AudioSystem* system) { current = system; }
AudioSystem* Audio::Current() { return current; }

void Audio::PostEvent(std::string_view event, const GameObject* on) {
    if (current) current->PostEvent(event, on);
}

void Audio::SetParameter(std::string_view name, float value, const GameObject* on) {
    if (current) current->SetParameter(name, value, on);
}

int Audio::ParameterIndex(std::string_view name) { return current ? current->FindParameter(name) : -1; }

void Audio::SetParameterAt(int parameter, float value, const GameObject* on) {
    if (current) current->SetParameterAt(parameter, value, on);
}

void Audio::SetBusVolume(AudioBus bus, float volume) {
    busVolumes[static_cast<size_t>(bus)] = std::clamp(volume, 0.0f, 1.0f);
    // Counts every call, even one that sets the same volume again.
    ++busVolumeChanges;
}

float Audio::BusVolume(AudioBus bus) { return busVolumes[static_cast<size_t>(bus)]; }
std::uint64_t Audio::BusVolumeChanges() { return busVolumeChanges; }

void Audio::LoadBank(std::string_view name) {
    if (!current) return;
    // A DataError ends here as a log line, so a bad bank does not stop the caller.
    try {
        current->LoadBank(std::string(name));
    } catch (const DataError& e) {
        Log::Error("{}", e.what());
    }
}

} // namespace db
