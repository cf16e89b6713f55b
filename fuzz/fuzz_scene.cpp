// Scene and template files: any bytes either build objects or give a DataError.
#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"
#include "platform/data/ObjectBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Comes before any building, so that the engine's and the game's types are registered when the
    // builder runs.
    fuzz::RegisterEverythingOnce();
    db::LogCapture quiet;
    try {
        db::Json root = db::ParseJson(fuzz::AsText(data, size), "fuzz.json");
        db::Scene scene;
        db::ObjectBuilder builder(scene);
        // Checked left to right, so the key is only looked up in an object that has it. Any other
        // root goes whole to the builder as one object.
        if (root.is_object() && root.contains("objects") && root["objects"].is_array()) {
            for (const db::Json& object : root["objects"]) builder.Build(object, "fuzz.json", "/objects");
        } else {
            builder.Build(root, "fuzz.json", "");
        }
        // Reached only when every Build returned; a DataError from one of them skips it.
        builder.Commit();
    } catch (const db::DataError&) {
    }
    return 0;
}
