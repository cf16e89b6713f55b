// Every shader variant the materials use compiles and draws, on OpenGL 3.3 core and on
// OpenGL ES 3.0 (the web build and phones), with nothing logged: as it is, and moved under
// the full-view wobble.
#include <gtest/gtest.h>
#include "platform/gfx/GlDrivers.h"

#include <cstdlib>
#include <filesystem>

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetPaths.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/SpriteRenderer.h"

namespace db {
namespace {

class Shaders : public ::testing::TestWithParam<bool> {};

TEST_P(Shaders, EveryMaterialAndKeywordCompilesAndDraws) {
    const bool es = GetParam();
    if (const char* a = std::getenv("DEEPBREATH_ASSETS")) AssetPaths::SetRoot(a);
    static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ASSERT_TRUE(video) << SDL_GetError();
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_Window* window = SDL_CreateWindow("shaders", 0, 0, 32, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    KeepGlDriversLoaded();
    {
        std::string error;
        auto graphics = Graphics::Create(error);
        ASSERT_NE(graphics, nullptr) << error;
        EXPECT_EQ(graphics->IsES(), es);
        Camera::SetRenderSize({32, 32});
        Scene scene;
        GameObject& camObject = scene.CreateObject("Camera");
        camObject.AddComponent<Camera>().backgroundColor = Color::Black();
        auto& quad = scene.CreateObject("Quad").AddComponent<SpriteRenderer>();
        quad.SetSprite(Sprites::Find("builtin/white"));
        quad.GetTransform().SetLocalScale(glm::vec3(20.0f));
        // Something off the middle for the screen grab to move (it leaves plain water alone).
        auto& behind = scene.CreateObject("Behind").AddComponent<SpriteRenderer>();
        behind.SetSprite(Sprites::Find("builtin/white"));
        behind.sortingOrder = -1;
        behind.GetTransform().SetLocalScale(glm::vec3(2.0f));
        behind.GetTransform().SetPosition({-6.0f, -6.0f, 0.0f});
        // The full-view wobble over it: every shader's displaced variant draws instead.
        auto& wobbler = scene.CreateObject("Wobbler").AddComponent<SpriteRenderer>();
        wobbler.SetSprite(Sprites::Find("builtin/white"));
        wobbler.SetSharedMaterial(Materials::Find("Wobble"));
        wobbler.sortingOrder = 10;
        wobbler.GetTransform().SetLocalScale(glm::vec3(40.0f));
        wobbler.GetGameObject().SetActive(false);
        std::vector<std::string> names;
        for (const auto& f : std::filesystem::directory_iterator(AssetPaths::Resolve("materials")))
            if (f.path().extension() == ".json") names.push_back(f.path().stem().string());
        ASSERT_FALSE(names.empty());
        const std::vector<std::vector<std::string>> extra = {{}, {"MANYLIGHTS"}, {"FOG"}};
        LogCapture log;
        for (const std::string& name : names)
            for (const auto& keywords : extra) {
                Material m = Material::InstanceOf(*Materials::Find(name));
                for (const std::string& k : keywords) m.EnableKeyword(k);
                m.SetFloat("_GlobalBrightness", 1.0f);
                m.SetFloat("_Ambient", 1.0f);
                quad.SetSharedMaterial(&m);
                graphics->Render(0.5f);
                std::vector<std::uint8_t> pixels;
                glm::ivec2 size;
                ASSERT_TRUE(graphics->ReadPixels(pixels, size));
                // A wobble over the whole view is not drawn: the quad under it is drawn moved.
                EXPECT_EQ(graphics->Stats().drawCalls, m.grabScreen ? 1 : 2) << name;
                // The wobble shows what lies behind it (black here); the others draw the quad.
                if (!m.grabScreen) {
                    EXPECT_GT(pixels[(16 * 32 + 16) * 4], 100) << name;
                    wobbler.GetGameObject().SetActive(true);
                    graphics->Render(0.5f);
                    ASSERT_TRUE(graphics->ReadPixels(pixels, size));
                    EXPECT_EQ(graphics->Stats().drawCalls, 2) << name << " under the wobble";
                    EXPECT_GT(pixels[(16 * 32 + 16) * 4], 100) << name << " under the wobble";
                    wobbler.GetGameObject().SetActive(false);
                }
                quad.SetSharedMaterial(nullptr);
            }
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        for (const LogLine& l : log.Lines()) ADD_FAILURE() << l.text;
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(CoreAndES, Shaders, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GLES30" : "GL33Core"; });

} // namespace
} // namespace db
