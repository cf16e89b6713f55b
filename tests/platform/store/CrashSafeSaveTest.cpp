// A game killed at any moment while saving must leave either the earlier or the later
// settings on disk, complete, never a torn file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace db {
namespace {

// Saves a rising counter with some bulk, so that a write takes long enough to be cut.
[[noreturn]] void SaveForever(const std::string& folder, int start) {
    KeyValueStore store(folder);
    std::string bulk(4096, 'x');
    for (int i = start;; ++i) {
        store.SetInt("Counter", i);
        store.SetString("Bulk", bulk + std::to_string(i));
        store.SetFloat("Half", static_cast<float>(i) / 2.0f);
        store.SaveIfDirty();
    }
}

TEST(CrashSafeSaveTest, KilledMidSaveAlwaysLeavesACompleteState) {
    std::string folder = (std::filesystem::temp_directory_path() /
                          ("db-crash-save-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(folder);
    std::mt19937 random(7);
    int lastSeen = 0;
    int kills = 0;
    for (int round = 0; round < 1000; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(folder, lastSeen + 1);
        usleep(std::uniform_int_distribution<int>(50, 3000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        kills += WIFSIGNALED(status);

        LogCapture capture;
        KeyValueStore reloaded(folder);
        ASSERT_EQ(capture.Count(LogLevel::Warning), 0) << "round " << round << ": the file was torn";
        if (!reloaded.HasKey("Counter")) continue; // killed before the first save finished
        int counter = reloaded.GetInt("Counter");
        EXPECT_GE(counter, lastSeen) << "round " << round << ": an older state came back";
        EXPECT_EQ(reloaded.GetString("Bulk"), std::string(4096, 'x') + std::to_string(counter));
        EXPECT_FLOAT_EQ(reloaded.GetFloat("Half"), static_cast<float>(counter) / 2.0f);
        lastSeen = counter;
    }
    EXPECT_EQ(kills, 1000);
    EXPECT_GT(lastSeen, 0);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace db
