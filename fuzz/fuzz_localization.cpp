// The ten-language text table.
#include "FuzzSupport.h"
#include "localization/LocalizationFile.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    db::LogCapture quiet;
    deepbreath::LocalizationFile file;
    file.ReadCSV(fuzz::AsText(data, size), "fuzz.csv");
    // Tries one index below and one above the ten languages, on whatever table the bytes produced.
    for (int language = -1; language <= 10; ++language) (void)file.Get("ui_on", language);
    return 0;
}
