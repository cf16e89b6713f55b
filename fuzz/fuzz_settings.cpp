// The settings file: anything that is not a complete store is moved aside, never a crash.
#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    db::LogCapture quiet;
    std::string folder = fuzz::WriteScratchFile("settings.json", data, size);
    db::KeyValueStore store(folder);
    store.SetInt("LastWaveFinished", store.GetInt("LastWaveFinished", 0) + 1);
    store.SaveIfDirty();
    return 0;
}
