// `deepbreath --headless --screenshot FILE` draws the run's last frame through an offscreen
// GL context and writes it as a PNG of the --size; without GL it fails with status 1.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "platform/core/TempFolder.h"

using dbtest::TempFolder;

namespace {

const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": [0, 0, 0.5, 1]}]},
  {"name": "Back", "position": [0, 0, 0], "scale": 2,
   "components": [{"type": "SpriteRenderer", "sprite": "builtin/white", "color": [1, 0, 0, 1], "sortingOrder": 0}]},
  {"name": "Front", "position": [0.5, 0, 5],
   "components": [{"type": "SpriteRenderer", "sprite": "builtin/white", "color": "#00ff00ff", "sortingOrder": 1}]}
]})";

class Screenshot : public ::testing::Test {
protected:
    TempFolder folder;
    int Run(const std::string& env, const std::string& args) {
        std::string scene = folder.Write("scene.json", kScene);
        std::string command = env + " '" + std::string(DEEPBREATH_EXE) + "' --headless --frames 3 --store '" +
                              folder.File("store") + "' --scene '" + scene + "' " + args + " 2>'" +
                              folder.File("err.txt") + "'";
        int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
};

TEST_F(Screenshot, TheLastFrameIsWrittenAtTheGivenSize) {
    std::string png = folder.File("shot.png");
    ASSERT_EQ(Run("SDL_VIDEODRIVER=offscreen", "--size 100x200 --screenshot '" + png + "'"), 0)
        << TempFolder::Read(folder.File("err.txt"));
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 200);
    // 10 world units tall on 200 pixels: 20 px per unit, the origin at (50, 100).
    auto at = [&](float wx, float wy) {
        int x = 50 + int(wx * 20.0f), y = 100 - int(wy * 20.0f);
        const unsigned char* p = data + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
        return std::string(p[0] > 200 ? "r" : "") + (p[1] > 200 ? "g" : "") + (p[2] > 100 ? "b" : "");
    };
    EXPECT_EQ(at(-0.6f, 0.0f), "r");  // the back square
    EXPECT_EQ(at(0.6f, 0.0f), "g");   // the front one over it, whatever its z
    EXPECT_EQ(at(0.0f, 2.0f), "b");   // the camera's background
    stbi_image_free(data);
}

TEST_F(Screenshot, WithoutGLTheRunFailsWithAClearMessage) {
    std::string png = folder.File("shot.png");
    EXPECT_EQ(Run("SDL_VIDEODRIVER=dummy", "--screenshot '" + png + "'"), 1);
    EXPECT_NE(TempFolder::Read(folder.File("err.txt")).find("--screenshot"), std::string::npos);
    EXPECT_FALSE(std::ifstream(png).good());
}

} // namespace
