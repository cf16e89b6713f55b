#pragma once
// A sound ready to mix: mono float samples at the mixer's rate. Synthesised patches are
// rendered into one at load, sound files are converted into one, so the mixer only ever
// reads one format. A looping sound's end joins its start without a click.
#include <string>
#include <vector>

namespace db {

constexpr int kMixRate = 48000;

struct Sound {
    std::vector<float> samples;
    bool loop = false;

    float Seconds() const { return static_cast<float>(samples.size()) / kMixRate; }
};

// Reads a WAV file of any format SDL knows into a Sound; a DataError names the file when
// it cannot be read.
Sound LoadWavSound(const std::string& path);

// Makes a loop of a sound whose last `crossfadeSeconds` are blended into its start.
void MakeSeamlessLoop(Sound& sound, float crossfadeSeconds);

} // namespace db
