#pragma once

namespace db {

// Every component and asset kind the engine layer defines, known to the scene reader by
// name. The program, the benchmarks and the fuzz targets read the same scenes, so they
// register the same set; the game adds its own after this.
void RegisterEngineTypes();

}  // namespace db
