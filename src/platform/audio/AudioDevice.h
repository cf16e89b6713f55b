#pragma once
// The SDL audio device that pulls mixed audio from a Mixer on SDL's audio thread. While it
// is open, every change to the mixer's voices must happen between Lock() and Unlock().
// Opening fails softly on a machine without sound: the game runs on without it.
#include <cstdint>
#include <string>

namespace db {

class Mixer;

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // False, with the reason in Error(), when there is no usable device.
    bool Open(Mixer& mixer);
    void Close();
    bool IsOpen() const { return device != 0; }
    void Lock() const;
    void Unlock() const;
    const std::string& Error() const { return error; }

private:
    uint32_t device = 0;
    bool ownsSubsystem = false;
    std::string error;
};

} // namespace db
