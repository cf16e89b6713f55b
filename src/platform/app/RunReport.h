#pragma once
// The JSON summary that --report writes at the end of a run: the engine's figures (frames,
// times, log counts) and whatever the game adds about its own state.
#include <string>

#include <nlohmann/json.hpp>

namespace db {

struct RunFigures {
    long frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    double worstFrameSeconds = 0.0;
    long worstFrame = -1;
};

// Engine figures merged with the game's keys; false (logged) when the file cannot be written.
bool WriteRunReport(const std::string& file, const RunFigures& figures, const nlohmann::json& game);

} // namespace db
