#pragma once
// A sound ready to mix: mono samples at the mixer's rate, 16 bits each, the depth of the
// output itself (floats would double the bank's memory, 11 MB for the game's sounds, for
// nothing a player could hear). Synthesised patches are rendered in floats at load and
// stored as one, sound files are converted into one, so the mixer only ever reads one
// format. A looping sound's end joins its start without a click.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace db {

constexpr int kMixRate = 48000;

struct Sound {
    static constexpr float kFullScale = 32767.0f;

    std::vector<std::int16_t> samples;
    bool loop = false;

    // Sound from samples in -1..1 (beyond that they are clipped).
    static Sound FromFloats(const std::vector<float>& values, bool loop);
    float At(std::size_t i) const { return static_cast<float>(samples[i]) * (1.0f / kFullScale); }
    float Seconds() const { return static_cast<float>(samples.size()) / kMixRate; }
};

// Reads a WAV file of any format SDL knows into a Sound; a DataError names the file when
// it cannot be read.
Sound LoadWavSound(const std::string& path);

// Makes samples loop: their last `crossfadeSeconds` are blended into their start.
void MakeSeamlessLoop(std::vector<float>& samples, float crossfadeSeconds);

} // namespace db
