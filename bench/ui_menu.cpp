// The user interface under a menu's load: three panels of eight buttons with captions, a
// slider and canvas groups, while the pointer sweeps over them and the selection moves
// every few frames. Prints the cost per frame of input processing, layout, the draw list
// and its overlay geometry, and the heap allocations per frame once steady (target: 0).
// Allocations are counted by replacing the global operator new in this program only.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "support/CountingAllocator.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetPaths.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/RenderQueue.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRenderer.h"

namespace {
constexpr int kPanels = 3;
constexpr int kButtons = 8;
constexpr int kWarmFrames = 120;
constexpr int kMeasuredFrames = 1200;
constexpr glm::ivec2 kScreen{720, 1280};

db::GameObject& Element(db::Scene& scene, const char* name, db::GameObject* parent, glm::vec2 at, glm::vec2 size) {
    db::GameObject& o = scene.CreateObject(name, parent);
    auto& r = o.AddComponent<db::RectTransform>();
    r.anchoredPosition = at;
    r.sizeDelta = size;
    return o;
}
} // namespace

int main() {
    const char* assets = std::getenv("DEEPBREATH_ASSETS");
    db::AssetPaths::SetRoot(assets ? assets : "assets");
    db::RegisterUiTypes();
    db::Camera::SetRenderSize(kScreen);
    db::Scene scene;
    db::InputSystem input;
    input.SetScreenMapping(kScreen, kScreen);
    scene.CreateObject("EventSystem").AddComponent<db::EventSystem>();
    db::GameObject& canvasObject = Element(scene, "Canvas", nullptr, {0, 0}, {0, 0});
    canvasObject.AddComponent<db::Canvas>().referenceResolution = {720, 1280};
    db::Font* font = db::Fonts::Find("DejaVuSans");
    int clicks = 0;
    for (int p = 0; p < kPanels; ++p) {
        db::GameObject& panel = Element(scene, "Panel", &canvasObject, {0, 0}, {600, 1100});
        panel.AddComponent<db::CanvasGroup>().alpha = 1.0f - 0.2f * p;
        for (int b = 0; b < kButtons; ++b) {
            db::GameObject& button = Element(scene, "Button", &panel, {0, 450.0f - 120.0f * b}, {400, 90});
            button.AddComponent<db::Image>();
            button.AddComponent<db::Button>().onClick.AddListener([&clicks] { ++clicks; });
            db::GameObject& caption = Element(scene, "Caption", &button, {0, 0}, {380, 80});
            auto& text = caption.AddComponent<db::Text>();
            text.SetFont(font);
            text.fontSize = 32;
            text.alignment = db::TextAnchor::MiddleCenter;
            text.raycastTarget = false;
            text.SetText("Option " + std::to_string(p * kButtons + b));
        }
    }
    db::GameObject& sliderObject = Element(scene, "Slider", &canvasObject, {0, -580}, {500, 40});
    sliderObject.AddComponent<db::Image>();
    sliderObject.AddComponent<db::Slider>();

    db::UiRenderer renderer;
    db::RenderQueue overlay;
    long frame = 0;
    auto step = [&] {
        // The mouse sweeps across the menu; a key moves the selection now and then.
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(frame * 7 % kScreen.x);
        e.motion.y = static_cast<int>(frame * 13 % kScreen.y);
        input.HandleEvent(e);
        if (frame % 30 == 0) {
            SDL_Event k{};
            k.type = (frame / 30) % 2 ? SDL_KEYUP : SDL_KEYDOWN;
            k.key.keysym.scancode = SDL_SCANCODE_DOWN;
            input.HandleEvent(k);
        }
        input.BeginFrame(frame++);
        scene.Frame(1.0f / 60.0f);
        overlay.Clear();
        renderer.Submit(scene, overlay);
        overlay.Finish();
    };
    for (int i = 0; i < kWarmFrames; ++i) step();
    long before = bench::AllocationCount();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kMeasuredFrames; ++i) step();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    long allocated = bench::AllocationCount() - before;
    std::printf("ui_menu: %d elements, %zu quads per frame\n", kPanels * kButtons * 2 + 2,
                renderer.LastList().quads.size());
    std::printf("  %.1f us per frame (input, layout, draw list, overlay geometry)\n",
                seconds / kMeasuredFrames * 1e6);
    std::printf("  %.2f heap allocations per frame once steady (target 0)\n",
                static_cast<double>(allocated) / kMeasuredFrames);
    return 0;
}
