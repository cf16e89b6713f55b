/*
 * Gives the fuzz targets type registration, a text view of the input and a scratch folder, with
 * the one-off work held in function-local statics so that repeated calls skip it.
 */
#include "FuzzSupport.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "GameRegistry.h"
#include "platform/app/EngineTypes.h"

namespace fuzz {

void RegisterEverythingOnce() {
    static bool done = [] {
        db::RegisterEngineTypes();
        deepbreath::RegisterGameComponents();
        return true;
    }();
    (void)done;
}

// Copies nothing, so the view lasts only as long as data.
std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        // The process id keeps fuzzers running side by side out of each other's files.
        auto dir = std::filesystem::temp_directory_path() / ("deepbreath-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    // The temporary stream closes at the end of this statement, so the file is complete on return.
    std::ofstream(folder + "/" + name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return folder;
}

} // namespace fuzz
