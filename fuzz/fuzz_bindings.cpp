// The input bindings file a player edits by hand.
#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/input/InputBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    db::LogCapture quiet;
    // The same file is truncated and rewritten for every input, so nothing of a longer earlier one
    // remains to be parsed.
    std::string folder = fuzz::WriteScratchFile("bindings.json", data, size);
    try {
        db::InputBindings b = db::InputBindings::FromFile(folder + "/bindings.json");
        (void)b.Find("Stroke");
    } catch (const db::DataError&) {
    }
    return 0;
}
