#pragma once
// A hidden window with an OpenGL 3.3 core context for render tests (SDL's offscreen video
// driver draws through EGL without an X server; Xvfb works too), the engine's renderer on
// it, and helpers that read colours back at world points.
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/Texture.h"

namespace db::testing {

struct Rgba {
    int r, g, b, a;
};

class OffscreenGL : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Draws the current frame and reads it back.
    void RenderFrame(float gameTime = 0.0f);
    Rgba PixelAt(glm::ivec2 pixelFromBottomLeft) const;
    Rgba PixelAtWorld(glm::vec2 world) const;
    // Luminance-ish sum for brighter/darker comparisons.
    static int Brightness(const Rgba& c) { return c.r + c.g + c.b; }

    // A camera at the origin looking at a view `2 * size` units high, 100x200 pixels.
    Camera& MakeCamera(float size = 5.0f, Color background = Color::Black());
    // An opaque white square texture and a sprite of 1x1 world unit on it, pivot centred.
    const Sprite& WhiteSprite();

    Scene scene;
    std::unique_ptr<Graphics> graphics;
    Camera* camera = nullptr;
    std::vector<std::uint8_t> pixels;
    glm::ivec2 size{100, 200};

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<Texture> whiteTexture;
};

} // namespace db::testing
