/*
 * Sets up a hidden SDL window, its renderer and a target texture, and keeps the atlas pages drawn
 * with them. A caller checks Ok first, then for each frame calls BeginFrame, copies textures
 * obtained from Page and ends with Finish. Pages stay loaded until the object is destroyed.
 */
#include "support/SdlReference.h"

#include <cstdio>

#include <stb_image.h>

#include "platform/gfx/Texture.h"

SdlReference::SdlReference(glm::ivec2 size)
    : premultiplied(SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                               SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                               SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD)),
      adding(SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD)) {
    // SDL's default is nearest-pixel sampling, which looks blocky when turned.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A failure here or in the next step leaves renderer null, which is what Ok reports.
    window = SDL_CreateWindow("bench", 0, 0, size.x, size.y, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        std::printf("no SDL_Renderer: %s\n", SDL_GetError());
        return;
    }
    SDL_GetRendererInfo(renderer, &info);
    target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
}

// Textures go before the renderer, because SDL frees a renderer's textures along with it and the
// pointers would then dangle.
SdlReference::~SdlReference() {
    for (const LoadedPage& p : pages)
        if (p.sdl) SDL_DestroyTexture(p.sdl);
    if (target) SDL_DestroyTexture(target);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
}

SDL_Texture* SdlReference::Page(const db::Texture* texture, bool additive) {
    if (!texture || texture->File().empty()) return nullptr;
    for (const LoadedPage& p : pages)
        if (p.texture == texture && p.additive == additive) return p.sdl;
    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA whatever the file holds, which fixes the row length at w * 4 bytes.
    unsigned char* data = stbi_load(texture->File().c_str(), &w, &h, &n, 4);
    SDL_Texture* sdl = nullptr;
    if (data) {
        sdl = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(sdl, nullptr, data, w * 4);
        SDL_SetTextureBlendMode(sdl, Blending(additive));
        stbi_image_free(data);
    }
    // A file that fails to load is remembered as null, so it is not tried again for every sprite.
    pages.push_back({texture, additive, sdl});
    return sdl;
}

void SdlReference::BeginFrame() {
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 5, 20, 40, 255);
    SDL_RenderClear(renderer);
}

void SdlReference::Finish() {
    Uint32 pixel;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
}
