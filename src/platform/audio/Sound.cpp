/*
 * Turns WAV files and rendered floats into the 16-bit mono samples that the mixer reads. A file
 * goes through SDL's converter to floats at the mix rate and then the same clipping and rounding
 * as synthesised sound. Loop blending works on floats, so it has to come before that step.
 */
#include "platform/audio/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

#include "platform/data/DataError.h"

namespace db {

Sound LoadWavSound(const std::string& path) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length))
        throw DataError(path, "", std::string("cannot read the sound: ") + SDL_GetError());
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, kMixRate) < 0) {
        SDL_FreeWAV(buffer);
        throw DataError(path, "", std::string("cannot convert the sound: ") + SDL_GetError());
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the input.
    std::vector<Uint8> work(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        throw DataError(path, "", std::string("cannot convert the sound: ") + SDL_GetError());
    // len_cvt is only filled in by a conversion that ran.
    int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    std::vector<float> values(static_cast<size_t>(bytes) / sizeof(float));
    std::memcpy(values.data(), work.data(), values.size() * sizeof(float));
    return Sound::FromFloats(values, false);
}

Sound Sound::FromFloats(const std::vector<float>& values, bool loop) {
    Sound sound;
    sound.loop = loop;
    sound.samples.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        sound.samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(values[i], -1.0f, 1.0f) * kFullScale));
    return sound;
}

void MakeSeamlessLoop(std::vector<float>& samples, float crossfadeSeconds) {
    size_t fade = static_cast<size_t>(crossfadeSeconds * kMixRate);
    // Head and tail must not overlap; samples too short for that stay unblended.
    if (fade == 0 || samples.size() < 2 * fade) return;
    size_t body = samples.size() - fade;
    const float halfPi = 1.57079632679f;
    // Equal-power blend: the tail fades out over the head fading in, then the tail goes.
    for (size_t i = 0; i < fade; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(fade);
        // At i = 0 this is purely the old samples[body], which used to follow samples[body - 1],
        // the new last sample, so the wrap carries straight on. One second with a 0.25 s crossfade
        // keeps 36000 samples.
        samples[i] = samples[i] * std::sin(t * halfPi) + samples[body + i] * std::cos(t * halfPi);
    }
    samples.resize(body);
}

} // namespace db
