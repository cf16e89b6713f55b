/*
 * Reads the argument list from left to right in one pass and fills an Options value, with the help
 * text kept beside it. The three number readers accept a string only if all of it is a number;
 * ParseCommandLine adds the range checks and words the message. The first mistake ends the pass
 * and returns the options read so far with the error, so a caller must look at the error before
 * using the options. An option given twice keeps its last value.
 */
#include "platform/app/CommandLine.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace db {

namespace {
// The end check refuses trailing text: "12x" stops at the x and fails. from_chars also fails on an
// empty string, a leading space or plus sign, and a number too large for the type.
bool ParseLong(const std::string& s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// For an unsigned type from_chars takes no minus sign, so "-1" is refused and does not wrap to a
// huge seed.
bool ParseU64(const std::string& s, uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// std::stod throws when it finds no number or one out of range, and the catch turns that into
// false. It also reads "inf" and "nan", which the finite check refuses.
bool ParseDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}
} // namespace

std::string HelpText() {
    return R"(Usage: deepbreath [options]

Deep Breath, a 2D underwater action game. Without options it opens the game's window.

Options:
  --help                 show this text and exit
  --version              show the version of the game and of its libraries and exit
  --assets DIR           read the game's data from DIR
  --store DIR            keep settings and progress in DIR/settings.json
                         (default: the user's data folder)
  --scene FILE           play this scene file instead of the game's own
  --seed N               seed of the random source (default 1)
  --input FILE           replay the input events of FILE (JSON Lines)
  --record FILE          write the input of the session to FILE (JSON Lines)
  --size WxH             render size in pixels (default 720x1280, portrait)

Headless runs (no window, as fast as the machine allows, repeatable):
  --headless             run without a window or sound device
  --frames N             stop after N frames
  --game-seconds S       stop after S seconds of game time
  --frame-time S         real seconds per headless frame (default 1/60)
  --autopilot            let the built-in player play
  --report FILE          write a JSON summary of the run to FILE at the end
  --screenshot FILE      render the last frame into a PNG file
  --audio-out FILE.wav   write the sound the run would have played to a WAV file

Exit status: 0 when the run ended as asked, 2 for bad options or bad data, 1 otherwise.
)";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i past the value, so the loop does not read it as an option. A next argument that
        // starts with "--" counts as a missing value: "--report --headless" fails with "--report
        // needs a value". A single dash passes, so "--frames -5" gets as far as the range check.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = fmt::format("{} needs a value", a);
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            if (!ParseU64(v, o.seed)) r.error = fmt::format("--seed: \"{}\" is not a whole number", v);
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return r;
            if (!ParseLong(v, n) || n < 0) r.error = fmt::format("--frames: \"{}\" is not a count of frames", v);
            o.frames = n;
        } else if (a == "--game-seconds") {
            double s = 0;
            if (!value(v)) return r;
            if (!ParseDouble(v, s) || s < 0) r.error = fmt::format("--game-seconds: \"{}\" is not a number of seconds", v);
            o.gameSeconds = s;
        } else if (a == "--frame-time") {
            double s = 0;
            if (!value(v)) return r;
            // Zero is refused and exactly 1 is accepted.
            if (!ParseDouble(v, s) || s <= 0 || s > 1) r.error = fmt::format("--frame-time: \"{}\" is not a time between 0 and 1 s", v);
            o.frameTime = static_cast<float>(s);
        } else if (a == "--size") {
            if (!value(v)) return r;
            size_t x = v.find('x');
            long w = 0, h = 0;
            // "720x1280" splits into "720" and "1280". Without an x the test stops before the
            // substr calls; a second x lands in the height part, which then fails as a number.
            // Both limits are allowed sizes.
            if (x == std::string::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) ||
                w < 16 || h < 16 || w > 16384 || h > 16384)
                r.error = fmt::format("--size: \"{}\" is not a size like 720x1280", v);
            o.size = {static_cast<int>(w), static_cast<int>(h)};
            // Tells a size that was asked for from the default, even when the two are equal.
            o.sizeGiven = true;
        } else if (a == "--input") {
            if (!value(o.input)) return r;
        } else if (a == "--record") {
            if (!value(o.record)) return r;
        } else if (a == "--store") {
            if (!value(o.store)) return r;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--report") {
            if (!value(o.report)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--audio-out") {
            if (!value(o.audioOut)) return r;
        } else if (a == "--assets") {
            if (!value(o.assets)) return r;
        } else {
            r.error = fmt::format("unknown option \"{}\" (see --help)", a);
        }
        // Checked after each option, so a later one cannot overwrite the first message.
        if (!r.error.empty()) return r;
    }
    return r;
}

} // namespace db
