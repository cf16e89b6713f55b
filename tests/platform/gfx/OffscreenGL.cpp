/*
 * Gives each render test its own hidden window, GL context and renderer, and answers colour
 * questions from a copy of the last frame. A test makes a camera and objects, calls RenderFrame to
 * fill the pixel buffer, and then reads points from it; the pixel helpers have nothing to read
 * before that.
 */
#include "OffscreenGL.h"

#include <cstdlib>

#include "platform/data/AssetPaths.h"
#include "platform/gfx/GfxModule.h"
#include "platform/gfx/GlDrivers.h"
#include "platform/gfx/Sprite.h"

namespace db::testing {


void OffscreenGL::SetUp() {
    if (const char* a = std::getenv("DEEPBREATH_ASSETS")) AssetPaths::SetRoot(a);
    RegisterGfxTypes();
    // Video stays up for the whole test program: an Xvfb server resets when its last client
    // leaves, and a test connecting during the reset would fail.
    static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ASSERT_TRUE(video) << SDL_GetError();
    // The attributes apply to windows and contexts created afterwards, so they have to come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    window = SDL_CreateWindow("render test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << "no window for GL (set SDL_VIDEODRIVER=offscreen or run under Xvfb): "
                               << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << "no OpenGL 3.3 core context: " << SDL_GetError();
    KeepGlDriversLoaded();
    std::string error;
    graphics = Graphics::Create(error);
    ASSERT_NE(graphics, nullptr) << error;
    Camera::SetRenderSize(size);
}

void OffscreenGL::TearDown() {
    // Renderer and texture go while the context still exists; left to the fixture's destructor,
    // they would outlive it. The null checks matter because TearDown also runs after a failed
    // SetUp.
    graphics.reset();
    whiteTexture.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
}

void OffscreenGL::RenderFrame(float gameTime) {
    graphics->Render(gameTime);
    glm::ivec2 s;
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_TRUE(graphics->ReadPixels(pixels, s));
    ASSERT_EQ(s, size);
}

Rgba OffscreenGL::PixelAt(glm::ivec2 p) const {
    // Points outside the image read the nearest edge pixel. With y counted from the bottom, (0, 0)
    // in a 100x200 image lies in stored row 199, at byte 199 * 100 * 4 = 79600.
    p = glm::clamp(p, glm::ivec2(0), size - 1);
    // Rows are stored top first.
    std::size_t i = (std::size_t(size.y - 1 - p.y) * std::size_t(size.x) + std::size_t(p.x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

Rgba OffscreenGL::PixelAtWorld(glm::vec2 world) const {
    glm::vec3 s = camera->WorldToScreenPoint({world, 0.0f});
    return PixelAt({int(s.x), int(s.y)});
}

Camera& OffscreenGL::MakeCamera(float orthoSize, Color background) {
    GameObject& o = scene.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    camera = &o.AddComponent<Camera>();
    camera->orthographicSize = orthoSize;
    camera->backgroundColor = background;
    return *camera;
}

const Sprite& OffscreenGL::WhiteSprite() {
    if (!whiteTexture) whiteTexture = std::make_unique<Texture>(glm::ivec2(8, 8), std::vector<std::uint8_t>(8 * 8 * 4, 255));
    return Sprites::Add("test/white", whiteTexture.get(), {0, 0, 8, 8}, {0.5f, 0.5f}, 8.0f);
}

} // namespace db::testing
