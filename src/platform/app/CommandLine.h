#pragma once
// The command line of `deepbreath`: the windowed game by default, and the headless contract
// that tests, benchmarks and tools rely on. Parsing never exits; it says what was wrong.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace db {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool autopilot = false;
    uint64_t seed = 1;
    std::optional<long> frames;
    std::optional<double> gameSeconds;
    float frameTime = 1.0f / 60.0f;
    std::string input;
    std::string record;
    std::string store;
    std::string scene;
    std::string report;
    std::string screenshot;
    std::string audioOut;
    std::string assets;
    glm::ivec2 size{720, 1280};
    bool sizeGiven = false;
};

struct ParseResult {
    Options options;
    std::string error; // empty when the command line was good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

} // namespace db
