// Sprite throughput of our renderer against SDL2's own SDL_Renderer: 2,000 art sprites
// (the same atlas pages, rectangles, tints and turns) moving in a 720x1280 frame, drawn
// offscreen and waited for. Prints sprites drawn per millisecond for each and their ratio
// (target: ours at least as fast), then the draw calls per frame of a game-like scene with
// 400 sprites in 6 sorting layers with 4 materials (target: at most 12).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetPaths.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/GfxModule.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/HeadlessContext.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/Texture.h"
#include "support/SdlReference.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSprites = 2000;
constexpr int kFrames = 120;
constexpr glm::ivec2 kSize{720, 1280};
// Half the visible height in world units. The view is 16 units tall, so 1280 pixels give 80 pixels
// per unit, and 720 pixels give a half width of 4.5.
constexpr float kOrtho = 8.0f;

// The starting state of one sprite, read by both renderers so that they draw the same picture.
// Only the angle changes from frame to frame; the position stays where MakeSprites put it.
struct Placed {
    const db::Sprite* sprite;
    glm::vec2 position;
    float angle; // degrees
    // Degrees per second at 60 frames a second: a spin of 90 has added 45 degrees by frame 30.
    float spin;
    db::Color tint;
};

// Scatters the sprites over the view from a fixed seed, so runs are comparable. Names that are not
// found are left out, and the rest are dealt round in turn to fill all kSprites places.
std::vector<Placed> MakeSprites() {
    static const char* names[] = {"creatures/jelly_pulse_00", "creatures/frog_panic_00", "creatures/jelly_leg_00",
                                  "creatures/head_idle_00",   "creatures/frog_stroke_01", "creatures/jelly_grab_00"};
    std::vector<const db::Sprite*> sprites;
    for (const char* n : names)
        if (const db::Sprite* s = db::Sprites::Find(n)) sprites.push_back(s);
    // An empty list would make the modulo below divide by zero; main takes the empty result as a
    // missing atlas.
    if (sprites.empty()) return {};
    db::Random rnd;
    rnd.Seed(3);
    std::vector<Placed> out;
    float w = kOrtho * float(kSize.x) / float(kSize.y);
    // Braced lists are evaluated left to right, so the random numbers land in the same fields
    // whatever the compiler.
    for (int i = 0; i < kSprites; ++i)
        out.push_back({sprites[std::size_t(i) % sprites.size()], {rnd.Range(-w, w), rnd.Range(-kOrtho, kOrtho)},
                       rnd.Range(0.0f, 360.0f), rnd.Range(-90.0f, 90.0f),
                       db::Color{rnd.Range(0.5f, 1.0f), rnd.Range(0.5f, 1.0f), rnd.Range(0.5f, 1.0f), 1.0f}});
    return out;
}

// Needs a current GL context, which main holds while this runs. Gives 0 when no renderer can be
// made.
double OursSpritesPerMs(std::vector<Placed>& placed) {
    db::Scene scene;
    db::GameObject& camObject = scene.CreateObject("Camera");
    camObject.SetTag("MainCamera");
    db::Camera& cam = camObject.AddComponent<db::Camera>();
    cam.orthographicSize = kOrtho;
    // Kept in the order of placed, so that index i means the same sprite in both lists.
    std::vector<db::SpriteRenderer*> renderers;
    for (const Placed& p : placed) {
        auto& r = scene.CreateObject("Sprite").AddComponent<db::SpriteRenderer>();
        r.SetSprite(p.sprite);
        r.color = p.tint;
        renderers.push_back(&r);
    }
    std::string error;
    auto graphics = db::Graphics::Create(error);
    if (!graphics) {
        std::printf("no renderer: %s\n", error.c_str());
        return 0.0;
    }
    double cpuMs = 0;
    auto frame = [&](int f) {
        for (std::size_t i = 0; i < placed.size(); ++i) {
            db::Transform& t = renderers[i]->GetTransform();
            t.SetPosition({placed[i].position, 0.0f});
            t.SetEulerAngles({0.0f, 0.0f, placed[i].angle + placed[i].spin * float(f) / 60.0f});
        }
        // This clock covers Render alone; moving the transforms and waiting for the GPU stay
        // outside it.
        auto c0 = Clock::now();
        graphics->Render(float(f) / 60.0f);
        cpuMs += std::chrono::duration<double, std::milli>(Clock::now() - c0).count();
        // GL only queues work, so without this wait the total would leave out drawing still in
        // progress.
        glFinish();
    };
    // Ten frames run before t0 is taken, to keep first-use costs out of the total.
    for (int f = 0; f < 10; ++f) frame(f);
    auto t0 = Clock::now();
    for (int f = 0; f < kFrames; ++f) frame(f);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::printf("ours:          %d sprites x %d frames in %.1f ms (%.1f ms building and issuing), %d draw calls per frame\n", kSprites, kFrames, ms,
                cpuMs, graphics->Stats().drawCalls);
    // 240,000 sprites in all, so 480 ms would give 500 sprites per ms.
    return double(kSprites) * kFrames / ms;
}

// Draws the same frames through SDL, turning world units with y up into pixels with y down. Gives
// 0 when SDL has no renderer.
double SdlSpritesPerMs(const std::vector<Placed>& placed) {
    SdlReference sdl(kSize);
    if (!sdl.Ok()) return 0.0;
    SDL_Renderer* renderer = sdl.Renderer();
    const float pixelsPerUnit = float(kSize.y) / (2.0f * kOrtho);
    auto frame = [&](int f) {
        sdl.BeginFrame();
        for (const Placed& p : placed) {
            const db::Sprite& s = *p.sprite;
            // The first request for a page loads its file, which happens in the untimed frames;
            // later ones find it in the list.
            SDL_Texture* tex = sdl.Page(s.GetTexture(), false);
            glm::vec4 r = s.TextureRect();
            int pageHeight = s.GetTexture()->Size().y;
            // The rectangle is x, y, width, height with y counted from the bottom of the page,
            // while SDL counts from the top. On a page 1024 high, y 100 and height 50 become a top
            // edge of 874.
            SDL_Rect src{int(r.x), pageHeight - int(r.y + r.w), int(r.z), int(r.w)};
            glm::vec2 size = s.WorldSize() * pixelsPerUnit;
            // The pivot is a fraction from the bottom left, made into pixels from the top left:
            // 0.25 up a sprite 80 pixels tall is 60 pixels down.
            glm::vec2 pivot{s.Pivot().x * size.x, (1.0f - s.Pivot().y) * size.y};
            // The world origin sits at the middle of the picture, (360, 640), so position (1, 2)
            // lands on pixel (440, 480).
            glm::vec2 at{float(kSize.x) / 2 + p.position.x * pixelsPerUnit, float(kSize.y) / 2 - p.position.y * pixelsPerUnit};
            SDL_FRect dst{at.x - pivot.x, at.y - pivot.y, size.x, size.y};
            SDL_FPoint centre{pivot.x, pivot.y};
            // SDL keeps the tint on the texture, and sprites share pages, so it has to be set
            // again before every copy.
            SDL_SetTextureColorMod(tex, Uint8(p.tint.r * 255), Uint8(p.tint.g * 255), Uint8(p.tint.b * 255));
            // SDL turns clockwise for positive angles, hence the minus. The centre is measured
            // from the corner of dst, so the sprite turns about its pivot.
            SDL_RenderCopyExF(renderer, tex, &src, &dst, -(p.angle + p.spin * float(f) / 60.0f), &centre, SDL_FLIP_NONE);
        }
        sdl.Finish();
    };
    for (int f = 0; f < 10; ++f) frame(f);
    auto t0 = Clock::now();
    for (int f = 0; f < kFrames; ++f) frame(f);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::printf("SDL_Renderer:  %d sprites x %d frames in %.1f ms (driver %s)\n", kSprites, kFrames, ms, sdl.DriverName());
    return double(kSprites) * kFrames / ms;
}

// A frame as the game builds it: scenery, creatures, legs, bubbles and glows, each kind on
// its layer with the material it uses, orders as the pools hand them out.
int GameSceneDrawCalls() {
    db::Scene scene;
    db::GameObject& camObject = scene.CreateObject("Camera");
    camObject.SetTag("MainCamera");
    camObject.AddComponent<db::Camera>().orthographicSize = kOrtho;
    // orderStep spaces the sorting orders within a kind: 0 puts all of them on one order, while 3
    // gives the 40 jellies 0, 3, 6 and so on up to 117.
    struct Kind { const char* sprite; const char* layer; const char* material; int count; int orderStep; };
    const Kind kinds[] = {
        {"environment/rock_far_a", "Background", "SpriteLit", 30, 0},
        {"environment/seaweed_a", "Scenery", "SpriteLit", 80, 1},
        {"creatures/jelly_pulse_00", "Default", "JellyBody", 40, 3},
        {"creatures/frog_panic_00", "Playground", "Frog", 60, 1},
        {"creatures/jelly_leg_00", "Foreground", "SpriteLit", 90, 0},
        {"effects/glow", "Effects", "Glow", 100, 1},
    };
    db::Random rnd;
    rnd.Seed(5);
    int sprites = 0;
    for (const Kind& k : kinds)
        for (int i = 0; i < k.count; ++i) {
            auto& r = scene.CreateObject(k.sprite).AddComponent<db::SpriteRenderer>();
            r.SetSprite(db::Sprites::Find(k.sprite));
            r.SetSharedMaterial(db::Materials::Find(k.material));
            r.sortingLayer = k.layer;
            r.sortingOrder = i * k.orderStep;
            r.GetTransform().SetPosition({rnd.Range(-4.0f, 4.0f), rnd.Range(-8.0f, 8.0f), 0.0f});
            ++sprites;
        }
    std::string error;
    auto graphics = db::Graphics::Create(error);
    if (!graphics) return -1;
    // One frame is enough here, as draw calls are counted and nothing is timed.
    graphics->Render(0.0f);
    std::printf("game-like scene: %d sprites in 6 layers with 4 materials: %d draw calls per frame (target: at most 12)\n",
                sprites, graphics->Stats().drawCalls);
    return graphics->Stats().drawCalls;
}

} // namespace

// The targets are printed, not enforced: the exit code is 1 only when the sprites, the GL context
// or SDL's video is missing.
int main() {
    const char* assets = std::getenv("DEEPBREATH_ASSETS");
    db::AssetPaths::SetRoot(assets ? assets : DEEPBREATH_SOURCE_ASSETS);
    db::RegisterGfxTypes();
    // The same size goes to SdlReference, so both sides fill equally many pixels.
    db::Camera::SetRenderSize(kSize);
    std::vector<Placed> placed = MakeSprites();
    if (placed.empty()) {
        std::printf("no art sprites: build the atlas first (target art_atlas)\n");
        return 1;
    }
    std::string error;
    double ours = 0, theirs = 0;
    {
        // Scoped to this block, so the context is out of scope before SDL starts its own video
        // below.
        auto context = db::HeadlessContext::Create(error);
        if (!context) {
            std::printf("%s\n", error.c_str());
            return 1;
        }
        ours = OursSpritesPerMs(placed);
        GameSceneDrawCalls();
    }
    {
        // SDL_Renderer makes its own context on its own window.
        const char* forced = std::getenv("SDL_VIDEODRIVER");
        // A null name lets SDL choose, which honours SDL_VIDEODRIVER. With that unset or empty,
        // the offscreen driver is tried first and SDL's own choice second.
        if (SDL_VideoInit(forced && *forced ? nullptr : "offscreen") != 0 && SDL_VideoInit(nullptr) != 0) {
            std::printf("no video for SDL_Renderer: %s\n", SDL_GetError());
            return 1;
        }
        // The SDL window and renderer are destroyed inside this call, so they are gone before
        // SDL_VideoQuit.
        theirs = SdlSpritesPerMs(placed);
        SDL_VideoQuit();
    }
    // theirs is 0 when SDL had no renderer; the ratio then prints as 0.00 instead of dividing by
    // zero.
    std::printf("sprites per ms: ours %.0f, SDL_Renderer %.0f, ratio %.2f (target: at least 1)\n", ours, theirs,
                theirs > 0 ? ours / theirs : 0.0);
    return 0;
}
