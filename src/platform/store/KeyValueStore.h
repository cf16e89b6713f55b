#pragma once
// The persistent settings and progress: ints, floats and strings by key, kept in
// DIR/settings.json as {"version":1,"ints":{},"floats":{},"strings":{}}. Game code never
// flushes: what changed is written at the end of the frame in which it changed, and at exit,
// atomically (temporary file, flush, rename), so a crash leaves the old or the new file.
// A file that cannot be read is moved aside to settings.json.corrupt with a warning.
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Scene.h"

namespace db {

class KeyValueStore final : public SceneSystem {
public:
    explicit KeyValueStore(std::string directory);
    ~KeyValueStore() override; // writes what is still unsaved

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, const std::string& fallback = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    bool Dirty() const { return dirty; }
    // Writes now if anything changed; false when the write failed (logged).
    bool SaveIfDirty();
    const std::string& FilePath() const { return path; }

    void EndFrame(Scene&) override { SaveIfDirty(); }

    // The store that game code uses; the app installs it.
    static KeyValueStore* Current();
    static void SetCurrent(KeyValueStore* store);

private:
    void Load();
    std::string Parse(const std::string& text);
    void Forget(std::string_view key);

    std::string directory;
    std::string path;
    std::string tempPath;
    std::string text; // the file's text, kept between saves
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, std::string, std::less<>> strings;
    bool dirty = false;
};

} // namespace db
