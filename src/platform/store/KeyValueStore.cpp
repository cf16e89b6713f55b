#include "platform/store/KeyValueStore.h"

#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/Log.h"
#include "platform/store/BackgroundWriter.h"

namespace db {

namespace {
KeyValueStore* currentStore = nullptr;

// Writes the whole buffer and makes it durable before the rename that publishes it.
bool WriteDurably(const std::string& file, const std::string& text) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0 for a bad one.
size_t Utf8SequenceLength(std::string_view s) {
    const auto at = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = at(0);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF; // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, lo = 0xA0;
    else if (c == 0xED) n = 3, hi = 0x9F; // no surrogates
    else if (c >= 0xE1 && c <= 0xEF) n = 3;
    else if (c == 0xF0) n = 4, lo = 0x90;
    else if (c == 0xF4) n = 4, hi = 0x8F;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else return 0;
    if (s.size() < n || at(1) < lo || at(1) > hi) return 0;
    for (size_t i = 2; i < n; ++i)
        if (at(i) < 0x80 || at(i) > 0xBF) return 0;
    return n;
}

// A JSON string; bytes that are not UTF-8 (from the platform, say) become U+FFFD rather
// than failing the save.
void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s[0]);
        size_t n = 1;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            fmt::format_to(std::back_inserter(out), "\\u{:04x}", c);
        } else if ((n = Utf8SequenceLength(s)) > 0) {
            out.append(s.data(), n);
        } else {
            out += "\xEF\xBF\xBD";
            n = 1;
        }
        s.remove_prefix(n);
    }
    out += '"';
}

template <class Map, class F> void AppendSection(std::string& out, const char* name, const Map& map, F&& value) {
    fmt::format_to(std::back_inserter(out), " \"{}\": {{", name);
    const char* separator = "\n";
    for (const auto& [k, v] : map) {
        out += separator;
        out += "  ";
        AppendJsonString(out, k);
        out += ": ";
        value(v);
        separator = ",\n";
    }
    out += map.empty() ? "}" : "\n }";
}

void SyncDirectory(const std::string& dir) {
#ifdef __EMSCRIPTEN__
    // In a browser the folder lives in memory until it is copied to the page's IndexedDB
    // (the web page mounts it there); that copy is what survives a reload.
    (void)dir;
    EM_ASM(FS.syncfs(false, function(err) {
        if (err) console.warn("deepbreath: settings not kept in the browser: " + err);
    }););
#else
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#endif
}
} // namespace

KeyValueStore::KeyValueStore(std::string dir)
    : directory(std::move(dir)), path(directory + "/settings.json"), tempPath(path + ".tmp") {
    Load();
    // A settings file is a few hundred bytes: room for far more, so that saving in play,
    // with values of other lengths, never grows a buffer.
    constexpr std::size_t kFileRoom = 4096;
    text.reserve(kFileRoom);
#ifndef __EMSCRIPTEN__
    writer = std::make_unique<BackgroundWriter>([this](const std::string& content) { return WriteFile(content); },
                                                kFileRoom);
#endif
}

KeyValueStore::~KeyValueStore() {
    WaitForSaves();
    ReportBackgroundError();
    writer.reset();
    SaveIfDirty();
    if (currentStore == this) currentStore = nullptr;
}

void KeyValueStore::WaitForSaves() {
    if (writer) writer->Wait();
}

void KeyValueStore::ReportBackgroundError() {
    if (!writer || !writer->HasError()) return;
    if (std::string failed = writer->TakeError(); !failed.empty()) Log::Warning("{}", failed);
}

KeyValueStore* KeyValueStore::Current() { return currentStore; }
void KeyValueStore::SetCurrent(KeyValueStore* store) { currentStore = store; }

namespace {
bool IsInt32(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
    return v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
}
} // namespace

// Fills the maps from the file's text; returns what is wrong with it, or "" when it is good.
std::string KeyValueStore::Parse(const std::string& text) {
    try {
        nlohmann::json j = nlohmann::json::parse(text);
        if (!j.is_object() || j.value("version", 0) != 1) return "not a version 1 settings file";
        for (const char* section : {"ints", "floats", "strings"})
            if (!j.contains(section) || !j[section].is_object())
                return std::string("the \"") + section + "\" section is missing";
        for (auto& [k, v] : j["ints"].items()) {
            if (!IsInt32(v)) return "ints/" + k + " is not a 32-bit whole number";
            ints[k] = v.get<int>();
        }
        for (auto& [k, v] : j["floats"].items()) {
            if (!v.is_number()) return "floats/" + k + " is not a number";
            floats[k] = v.get<float>();
        }
        for (auto& [k, v] : j["strings"].items()) {
            if (!v.is_string()) return "strings/" + k + " is not a string";
            strings[k] = v.get<std::string>();
        }
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

void KeyValueStore::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return; // no file yet: a first start
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    std::string problem = in ? Parse(text.str()) : "cannot open it";
    in.close();
    if (problem.empty()) return;
    ints.clear();
    floats.clear();
    strings.clear();
    std::filesystem::rename(path, path + ".corrupt", ec);
    Log::Warning("{}: cannot be read ({}); moved it to {}.corrupt and starting with default settings",
                 path, problem, path);
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
    auto it = ints.find(key);
    return it == ints.end() ? fallback : it->second;
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
    auto it = floats.find(key);
    return it == floats.end() ? fallback : it->second;
}

std::string KeyValueStore::GetString(std::string_view key, const std::string& fallback) const {
    auto it = strings.find(key);
    return it == strings.end() ? fallback : it->second;
}

void KeyValueStore::Forget(std::string_view key) {
    if (auto it = ints.find(key); it != ints.end()) ints.erase(it);
    if (auto it = floats.find(key); it != floats.end()) floats.erase(it);
    if (auto it = strings.find(key); it != strings.end()) strings.erase(it);
}

// A key that keeps its kind keeps its map node: changing a value needs no heap.
void KeyValueStore::SetInt(std::string_view key, int value) {
    auto it = ints.find(key);
    if (it != ints.end()) {
        if (it->second != value) dirty = true;
        it->second = value;
        return;
    }
    Forget(key);
    ints.emplace(std::string(key), value);
    dirty = true;
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) value = 0.0f; // JSON has no infinities; keep the file loadable
    auto it = floats.find(key);
    if (it != floats.end()) {
        if (it->second != value) dirty = true;
        it->second = value;
        return;
    }
    Forget(key);
    floats.emplace(std::string(key), value);
    dirty = true;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    auto it = strings.find(key);
    if (it != strings.end()) {
        if (it->second != value) dirty = true;
        it->second = value;
        return;
    }
    Forget(key);
    strings.emplace(std::string(key), std::string(value));
    dirty = true;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return ints.count(key) || floats.count(key) || strings.count(key);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    if (!HasKey(key)) return;
    Forget(key);
    dirty = true;
}

void KeyValueStore::DeleteAll() {
    if (ints.empty() && floats.empty() && strings.empty()) return;
    ints.clear();
    floats.clear();
    strings.clear();
    dirty = true;
}

bool KeyValueStore::SaveIfDirty() {
    if (!dirty) return true;
    dirty = false; // a failed write is reported once, and retried at the next change
    // An older text still with the writer thread must not land after this one.
    WaitForSaves();
    ReportBackgroundError();
    BuildText();
    if (std::string failed = WriteFile(text); !failed.empty()) {
        Log::Warning("{}", failed);
        return false;
    }
    return true;
}

void KeyValueStore::SaveInBackground() {
    if (!writer) {
        SaveIfDirty();
        return;
    }
    ReportBackgroundError();
    if (!dirty) return;
    dirty = false;
    BuildText();
    writer->Submit(text);
}

void KeyValueStore::BuildText() {
    // Written by hand into a buffer that keeps its size, so saving at the end of a wave
    // does not touch the heap once the file has been written before.
    text.clear();
    text += "{\n \"version\": 1,\n";
    AppendSection(text, "ints", ints, [this](int v) { fmt::format_to(std::back_inserter(text), "{}", v); });
    text += ",\n";
    AppendSection(text, "floats", floats, [this](float v) {
        // The shortest text that reads back as the same float; with a point, so that -0
        // stays a negative zero and every value reads as a number with a fraction.
        const size_t start = text.size();
        fmt::format_to(std::back_inserter(text), "{}", v);
        if (text.find_first_of(".e", start) == std::string::npos) text += ".0";
    });
    text += ",\n";
    AppendSection(text, "strings", strings, [this](const std::string& v) { AppendJsonString(text, v); });
    text += "\n}";
}

std::string KeyValueStore::WriteFile(const std::string& content) const {
    // Runs on the writer thread too: it reads only what never changes after construction.
    bool written = WriteDurably(tempPath, content);
    if (!written && errno == ENOENT) { // the folder is missing (a first start, or removed)
        std::error_code ec;
        std::filesystem::create_directories(directory, ec);
        written = WriteDurably(tempPath, content);
    }
    if (!written) return fmt::format("{}: cannot write settings ({})", tempPath, std::strerror(errno));
    if (std::rename(tempPath.c_str(), path.c_str()) != 0)
        return fmt::format("{}: cannot replace settings ({})", path, std::strerror(errno));
    SyncDirectory(directory);
    return {};
}

} // namespace db
