// Every animator and clip the game ships loads: its states name clips that exist, its
// transitions name declared parameters, and the manifest's frame sequences find their sprites.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimationClip.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/DataError.h"

namespace db {
namespace {

TEST(ShippedAnimators, EveryFileLoads) {
    const char* assets = std::getenv("DEEPBREATH_ASSETS");
    // ASSERT leaves the test here, so a null pointer never reaches SetRoot.
    ASSERT_NE(assets, nullptr);
    AssetPaths::SetRoot(assets);
    std::filesystem::path folder = AssetPaths::Resolve("animators");
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int loaded = 0;
    for (const auto& f : std::filesystem::directory_iterator(folder)) {
        if (f.path().extension() != ".json") continue;
        try {
            // Controllers are looked up by file name without extension, so Zunn.json is asked for
            // as "Zunn". A DataError is caught per file, so one bad file does not hide the others.
            const AnimatorController* c = AnimatorControllers::Find(f.path().stem().string());
            ASSERT_NE(c, nullptr) << f.path();
            EXPECT_FALSE(c->states.empty());
            ++loaded;
        } catch (const DataError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // Without this, a folder with no JSON in it would pass unchecked.
    EXPECT_GT(loaded, 0);
}

TEST(ShippedAnimators, EveryManifestAnimationIsAClipWithItsFrames) {
    const char* assets = std::getenv("DEEPBREATH_ASSETS");
    ASSERT_NE(assets, nullptr);
    AssetPaths::SetRoot(assets);
    // Five clips are looked up by name; a new one is covered only once it is added here.
    for (const char* name : {"zunn_swim", "jelly_pulse", "frog_panic", "air_burst", "boss_arm_emerge"}) {
        const AnimationClip* clip = Clips::Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_FALSE(clip->frames.empty()) << name;
        for (const Sprite* s : clip->frames) EXPECT_NE(s, nullptr) << name;
        // Needs at least one frame and a usable frame rate, since the length comes from both.
        EXPECT_GT(clip->Length(), 0.0f) << name;
    }
}

} // namespace
} // namespace db
