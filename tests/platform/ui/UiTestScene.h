#pragma once
// A small headless scene for UI tests: a canvas of a given screen size, helpers that add
// anchored elements, images and buttons, and the input system fed with keyboard and mouse
// events, stepped frame by frame as the app does.
#include <cstdlib>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Scene.h"
#include "platform/data/AssetPaths.h"
#include "platform/gfx/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace db::test {

inline void UseAssets() {
    const char* root = std::getenv("DEEPBREATH_ASSETS");
    AssetPaths::SetRoot(root ? root : "assets");
}

struct UiScene {
    Scene scene;
    InputSystem input;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;

    explicit UiScene(glm::ivec2 screenSize = {720, 1280}) : screen(screenSize) {
        RegisterUiTypes();
        Camera::SetRenderSize(screen);
        input.SetScreenMapping(screen, screen);
        canvasObject = &scene.CreateObject("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvas = &canvasObject->AddComponent<Canvas>();
        events = &scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    }

    // An element with a rectangle; anchors default to the parent's centre.
    GameObject& Element(const std::string& name, glm::vec2 anchoredPosition, glm::vec2 size,
                        GameObject* parent = nullptr) {
        GameObject& o = scene.CreateObject(name, parent ? parent : canvasObject);
        auto& r = o.AddComponent<RectTransform>();
        r.anchoredPosition = anchoredPosition;
        r.sizeDelta = size;
        return o;
    }
    Image& AddImage(const std::string& name, glm::vec2 at, glm::vec2 size, GameObject* parent = nullptr) {
        return Element(name, at, size, parent).AddComponent<Image>();
    }
    Button& AddButton(const std::string& name, glm::vec2 at, glm::vec2 size = {200, 80},
                      GameObject* parent = nullptr) {
        GameObject& o = Element(name, at, size, parent);
        o.AddComponent<Image>();
        return o.AddComponent<Button>();
    }

    // Screen point of an element's centre.
    static glm::vec2 CenterOf(const GameObject& o) { return o.GetComponent<RectTransform>()->ScreenRect().Center(); }

    // One frame: the input system makes the frame's input from the events handed to it
    // since the last one, as the app does.
    void Frame() {
        input.BeginFrame(frame++);
        scene.Frame(1.0f / 60.0f);
    }
    void Key(SDL_Scancode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = key;
        input.HandleEvent(e);
    }
    static SDL_Scancode KeyOf(const std::string& action, float value = 1.0f) {
        if (action == "Submit") return SDL_SCANCODE_RETURN;
        if (action == "Cancel") return SDL_SCANCODE_ESCAPE;
        if (action == "Horizontal") return value > 0 ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT;
        return value > 0 ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN;
    }
    // The action's key down for one frame, then up for one.
    void Press(const std::string& action) { Tap(action, 1.0f); }
    void Tap(const std::string& action, float value) {
        Key(KeyOf(action, value), true);
        Frame();
        Key(KeyOf(action, value), false);
        Frame();
    }
    // The mouse moved to a screen point (origin bottom-left), pressing or releasing button 0.
    void PointerTo(glm::vec2 p, bool held) {
        SDL_Event e{};
        int x = static_cast<int>(p.x), y = static_cast<int>(screen.y - p.y); // SDL: top-left
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        input.HandleEvent(e);
        if (held != mouseHeld) {
            e = SDL_Event{};
            e.type = held ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            input.HandleEvent(e);
            mouseHeld = held;
        }
        Frame();
    }
    void Click(glm::vec2 p) {
        PointerTo(p, false);
        PointerTo(p, true);
        PointerTo(p, false);
    }

    glm::ivec2 screen;
    long frame = 0;
    bool mouseHeld = false;
};

} // namespace db::test
