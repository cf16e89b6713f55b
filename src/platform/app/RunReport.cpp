/*
 * Builds one JSON object from the game's keys and the engine's figures and replaces the file with
 * it.
 */
#include "platform/app/RunReport.h"

#include <fstream>

#include "platform/core/Log.h"

namespace db {

bool WriteRunReport(const std::string& file, const RunFigures& f, const nlohmann::json& game) {
    // An array or a number here would make the string keys below throw. The engine's keys are set
    // afterwards, so they win over equal names.
    nlohmann::json j = game.is_object() ? game : nlohmann::json::object();
    j["frames"] = f.frames;
    j["gameSeconds"] = f.gameSeconds;
    j["wallSeconds"] = f.wallSeconds;
    j["worstFrameSeconds"] = f.worstFrameSeconds;
    j["worstFrame"] = f.worstFrame;
    j["wallSecondsPerFrame"] = f.frames > 0 ? f.wallSeconds / static_cast<double>(f.frames) : 0.0;
    j["warnings"] = Log::WarningCount();
    j["errors"] = Log::ErrorCount();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << j.dump(2) << '\n';
    // A failed open leaves the stream failed too, so it is caught here.
    if (!out) {
        Log::Error("{}: cannot write the report", file);
        return false;
    }
    return true;
}

} // namespace db
