#pragma once
// The game's window: resizable, high-DPI aware, with an OpenGL 3.3 core context (OpenGL
// ES 3.0 where core is missing). Its shape follows the screen's orientation (portrait is
// taller than wide) and it fits the display. F11 and Alt+Enter toggle fullscreen. It is
// the backend of Screen while it lives: the render size (Screen::Width/Height) is what the
// game asked for with SetResolution; it grows and shrinks with the window when the player
// resizes it, and stays as it is in fullscreen, where it is shown letterboxed.
#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/app/Screen.h"

namespace db {

class Window : public ScreenBackend {
public:
    Window() = default;
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window for a render size; false with the reason in `error`. With
    // `exactSize` the render size is kept as given, else it becomes the window's pixels.
    bool Open(const std::string& title, glm::ivec2 renderSize, bool exactSize, std::string& error);
    void Close();
    bool IsOpen() const { return window != nullptr; }

    // Window events, F11 and Alt+Enter; true when the event was the window's own business.
    bool HandleEvent(const SDL_Event& e);
    void ToggleFullscreen();
    void Present();

    SDL_Window* Handle() const { return window; }
    SDL_GLContext GLContext() const { return context; }
    glm::ivec2 PointSize() const;
    glm::ivec2 DrawableSize() const;
    bool VSync() const { return vsync; }
    // The display's refresh rate, 0 when unknown.
    int RefreshRate() const;
    bool Minimized() const;

    void ApplyResolution(int width, int height, bool fullscreen) override;
    void ApplyCursorConfinement(bool confine) override;

private:
    glm::ivec2 FitToDisplay(glm::ivec2 points) const;
    void NoteDrawable();
    void SetFullscreen(bool on);

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ownsVideo = false;
    bool vsync = false;
    glm::ivec2 windowedDrawable{0}; // the drawable size the render size was last measured against
};

} // namespace db
