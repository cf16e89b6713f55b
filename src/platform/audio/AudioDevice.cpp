/*
 * Connects a Mixer to SDL's audio output. Open starts SDL's audio part and a device whose
 * callback, Pull, asks the mixer for samples; Close undoes both and can be called at any stage,
 * which Open and the destructor rely on.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include "platform/audio/Mixer.h"

namespace db {

namespace {
void Pull(void* user, Uint8* stream, int bytes) {
    // A stereo frame is two floats, 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
    static_cast<Mixer*>(user)->Render(reinterpret_cast<float*>(stream),
                                       bytes / static_cast<int>(2 * sizeof(float)));
}
} // namespace

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(Mixer& mixer) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    ownsSubsystem = true;
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Pull;
    want.userdata = &mixer;
    // No allowed changes: SDL converts to whatever the hardware takes.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        // The message is copied before Close, whose SDL calls could replace it.
        error = SDL_GetError();
        Close();
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void AudioDevice::Close() {
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem = false;
}

void AudioDevice::Lock() const {
    if (device != 0) SDL_LockAudioDevice(device);
}

void AudioDevice::Unlock() const {
    if (device != 0) SDL_UnlockAudioDevice(device);
}

} // namespace db
