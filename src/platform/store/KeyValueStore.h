#pragma once
// The persistent settings and progress: ints, floats and strings by key, kept in
// DIR/settings.json as {"version":1,"ints":{},"floats":{},"strings":{}}. Game code never
// flushes: what changed is handed at the end of the frame in which it changed to a writer
// thread (so that the frame does not wait for the disk; the browser build, without threads,
// writes at once), and written at exit, atomically (temporary file, flush, rename), so a
// crash leaves the old or the new file. A file that cannot be read is moved aside to
// settings.json.corrupt with a warning.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Scene.h"

namespace db {

class BackgroundWriter;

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
    // Writes now if anything changed (after what the writer thread still has); false when
    // the write failed (logged).
    bool SaveIfDirty();
    // Hands what changed to the writer thread; a write that failed there is logged at the
    // next call. Saves at once where there are no threads.
    void SaveInBackground();
    // Returns once what was handed to the writer thread is on disk.
    void WaitForSaves();
    const std::string& FilePath() const { return path; }

    void EndFrame(Scene&) override { SaveInBackground(); }

    // The store that game code uses; the app installs it.
    static KeyValueStore* Current();
    static void SetCurrent(KeyValueStore* store);

private:
    void Load();
    void BuildText();
    // Writes `content` durably in place of the file; "" or what went wrong.
    std::string WriteFile(const std::string& content) const;
    void ReportBackgroundError();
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
    std::unique_ptr<BackgroundWriter> writer; // none in the browser build
};

} // namespace db
