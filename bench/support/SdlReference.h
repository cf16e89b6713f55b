#pragma once
// SDL2's own renderer set up to draw what ours draws, for the speed comparisons: a hidden
// window and an offscreen target of the same size, linear filtering as ours, our blending
// (premultiplied alpha, or adding for additive materials) and the atlas pages loaded from
// their files once per blending (SDL keeps the blend mode on the texture).
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace db {
class Texture;
}

class SdlReference {
public:
    explicit SdlReference(glm::ivec2 size);
    ~SdlReference();
    SdlReference(const SdlReference&) = delete;
    SdlReference& operator=(const SdlReference&) = delete;

    // False, after saying why, where SDL could make no renderer.
    bool Ok() const { return renderer != nullptr; }
    SDL_Renderer* Renderer() const { return renderer; }
    const char* DriverName() const { return info.name; }
    SDL_BlendMode Blending(bool additive) const { return additive ? adding : premultiplied; }
    // Null for a texture without a file: plain white, or made in memory (glyphs).
    SDL_Texture* Page(const db::Texture* texture, bool additive);

    // Targets the offscreen picture and clears it to the water's colour.
    void BeginFrame();
    // Reading a pixel back waits until the frame is drawn, as glFinish does for ours.
    void Finish();

private:
    struct LoadedPage {
        const db::Texture* texture;
        bool additive;
        SDL_Texture* sdl;
    };
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    SDL_RendererInfo info{};
    SDL_BlendMode premultiplied;
    SDL_BlendMode adding;
    std::vector<LoadedPage> pages;
};
