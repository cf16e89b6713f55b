#pragma once
// Streams interleaved stereo float audio into a 16-bit PCM WAV file as it is made, so a
// long headless run needs no memory for its recording. The header's sizes are written
// when the file is closed.
#include <cstdint>
#include <cstdio>
#include <string>

namespace db {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False (with the reason in Error()) when the file cannot be made.
    bool Open(const std::string& path, int sampleRate);
    void Write(const float* interleavedStereo, int frames);
    // Finishes the header; false when anything could not be written.
    bool Close();
    bool IsOpen() const { return file != nullptr; }
    const std::string& Error() const { return error; }

private:
    std::FILE* file = nullptr;
    std::string path;
    std::string error;
    uint32_t dataBytes = 0;
    int rate = 0;
    bool failed = false;
};

} // namespace db
