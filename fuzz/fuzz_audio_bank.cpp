// Audio banks: events, parameters and synthesised patches, rendered at load.
#include "FuzzSupport.h"
#include "platform/audio/AudioBank.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"

// A DataError is an accepted answer to bad input and is swallowed; any other exception leaves the
// function and ends the run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    db::LogCapture quiet;
    try {
        db::Json root = db::ParseJson(fuzz::AsText(data, size), "fuzz.json");
        auto bank = db::AudioBank::Parse(root, "fuzz.json", "/nonexistent");
        (void)bank;
    } catch (const db::DataError&) {
    }
    return 0;
}
