/*
 * Converts float samples to 16-bit little-endian PCM and appends them to a file that begins with a
 * provisional header. Open writes that header with a data size of zero, Write counts the bytes it
 * appends, and Close seeks back to put the real count in place. A failed write sets a flag that
 * turns later Write calls into no-ops and shows in the result of Close.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace db {

namespace {
void Put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void Header(unsigned char* h, int rate, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 of header less 8 is 36.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1); // PCM
    Put16(h + 22, 2);
    Put32(h + 24, static_cast<uint32_t>(rate));
    Put32(h + 28, static_cast<uint32_t>(rate) * 4);
    Put16(h + 32, 4);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}
} // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& p, int sampleRate) {
    Close();
    path = p;
    rate = sampleRate;
    dataBytes = 0;
    failed = false;
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    unsigned char h[44];
    Header(h, rate, 0);
    // A failure here does not fail Open; it is carried to Close.
    failed = std::fwrite(h, 1, sizeof h, file) != sizeof h;
    return true;
}

void WavWriter::Write(const float* samples, int frames) {
    if (!file || failed) return;
    unsigned char buffer[4096];
    size_t used = 0;
    for (int i = 0; i < 2 * frames; ++i) {
        float s = std::clamp(samples[i], -1.0f, 1.0f);
        Put16(buffer + used, static_cast<uint16_t>(static_cast<int16_t>(std::lrint(s * 32767.0f))));
        used += 2;
        // Flushing at the last sample too means nothing stays buffered here between calls.
        if (used == sizeof buffer || i + 1 == 2 * frames) {
            failed = failed || std::fwrite(buffer, 1, used, file) != used;
            dataBytes += static_cast<uint32_t>(used);
            used = 0;
        }
    }
}

bool WavWriter::Close() {
    if (!file) return !failed;
    unsigned char h[44];
    Header(h, rate, dataBytes);
    failed = failed || std::fseek(file, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file) != sizeof h;
    // fclose comes first in the expression so that the file is closed even after an earlier
    // failure.
    failed = std::fclose(file) != 0 || failed;
    file = nullptr;
    if (failed && error.empty()) error = "cannot write \"" + path + "\"";
    return !failed;
}

} // namespace db
