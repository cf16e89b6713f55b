#include "platform/app/Window.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/gfx/GlDrivers.h"

namespace db {

namespace {
// The largest share of the display's usable area that a new window takes.
constexpr float kDisplayShare = 0.9f;

bool CreateContextOnce(SDL_Window* window, SDL_GLContext& context) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    context = SDL_GL_CreateContext(window);
    if (context) return true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    context = SDL_GL_CreateContext(window);
    return context != nullptr;
}
bool CreateContext(SDL_Window* window, SDL_GLContext& context) {
    if (!CreateContextOnce(window, context)) return false;
    KeepGlDriversLoaded();
    return true;
}
} // namespace

Window::~Window() { Close(); }

bool Window::Open(const std::string& title, glm::ivec2 renderSize, bool exactSize, std::string& error) {
    if (window) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start the video system: ") + SDL_GetError();
            return false;
        }
        ownsVideo = true;
    }
    // The window is sized in points; on a high-DPI display its drawable has more pixels.
    glm::ivec2 points = FitToDisplay(renderSize);
    // The game draws in 2D without a depth test, into a target of its own that it copies to
    // the window: the window needs no depth buffer (SDL asks for 16 bits unless told). Asked
    // before the window is made: X11 picks the window's visual from it.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, points.x, points.y,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        Close();
        return false;
    }
    if (!CreateContext(window, context)) {
        error = std::string("cannot create an OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
        Close();
        return false;
    }
    // Adaptive vsync where the driver has it, else plain vsync, else none.
    vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    SDL_SetWindowMinimumSize(window, 160, 160);

    windowedDrawable = DrawableSize();
    glm::ivec2 render = exactSize ? renderSize : windowedDrawable;
    Screen::NoteSize(render.x, render.y, false);
    Screen::SetBackend(this);
    ApplyCursorConfinement(Screen::CursorConfined());
    return true;
}

void Window::Close() {
    Screen::SetBackend(nullptr);
    if (context) SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo = false;
}

glm::ivec2 Window::PointSize() const {
    glm::ivec2 s{0};
    if (window) SDL_GetWindowSize(window, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 s{0};
    if (window) SDL_GL_GetDrawableSize(window, &s.x, &s.y);
    return s;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    if (!window || SDL_GetWindowDisplayMode(window, &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool Window::Minimized() const { return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0; }

glm::ivec2 Window::FitToDisplay(glm::ivec2 size) const {
    SDL_Rect usable{0, 0, 0, 0};
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return size;
    float fit = std::min({1.0f, kDisplayShare * static_cast<float>(usable.w) / static_cast<float>(size.x),
                          kDisplayShare * static_cast<float>(usable.h) / static_cast<float>(size.y)});
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(size.x) * fit))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(size.y) * fit)))};
}

void Window::NoteDrawable() {
    // Fullscreen shows the render size letterboxed and leaves it alone; coming back gives
    // the window its old size again.
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) return;
    // Window systems report sizes late: a window just back from fullscreen may still say it
    // covers the whole display. No window the player sizes does that.
    SDL_Rect display;
    glm::ivec2 points = PointSize();
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) == 0 && points.x == display.w &&
        points.y == display.h)
        return;
    glm::ivec2 d = DrawableSize();
    if (d.x <= 0 || d.y <= 0 || d == windowedDrawable) return;
    // The render size grows and shrinks with the window, axis by axis.
    if (windowedDrawable.x > 0 && windowedDrawable.y > 0) {
        int w = std::max(1, static_cast<int>(std::lround(static_cast<double>(Screen::Width()) * d.x / windowedDrawable.x)));
        int h = std::max(1, static_cast<int>(std::lround(static_cast<double>(Screen::Height()) * d.y / windowedDrawable.y)));
        Screen::NoteSize(w, h, false);
    }
    windowedDrawable = d;
}

bool Window::HandleEvent(const SDL_Event& e) {
    if (!window) return false;
    if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window)) {
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) NoteDrawable();
        return e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED;
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        bool f11 = e.key.keysym.scancode == SDL_SCANCODE_F11;
        bool altEnter = (e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
                        (e.key.keysym.mod & KMOD_ALT) != 0;
        if (f11 || altEnter) {
            ToggleFullscreen();
            return true;
        }
    }
    return false;
}

void Window::SetFullscreen(bool on) {
    if (!window) return;
    bool now = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (now != on && SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
        return;
    }
    Screen::NoteSize(Screen::Width(), Screen::Height(), on);
}

void Window::ToggleFullscreen() {
    if (window) SetFullscreen((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0);
}

void Window::Present() {
    if (window) SDL_GL_SwapWindow(window);
}

void Window::ApplyResolution(int width, int height, bool fullscreen) {
    if (!window) return;
#ifdef __EMSCRIPTEN__
    // In a browser the page sizes the canvas (it fills the window), and a browser refuses
    // fullscreen that no gesture asked for: only the render size changes.
    Screen::NoteSize(width, height, fullscreen);
    return;
#endif
    SetFullscreen(fullscreen);
    if (!fullscreen) {
        // Keep the window's longer side and give it the render size's shape, so that a
        // change of orientation turns the window.
        glm::ivec2 points = PointSize();
        glm::ivec2 pixels = DrawableSize();
        float longer = static_cast<float>(std::max(points.x, points.y));
        float aspect = static_cast<float>(width) / static_cast<float>(height);
        glm::ivec2 shaped = width >= height ? glm::ivec2(std::lround(longer), std::lround(longer / aspect))
                                            : glm::ivec2(std::lround(longer * aspect), std::lround(longer));
        shaped = FitToDisplay(shaped);
        SDL_SetWindowSize(window, shaped.x, shaped.y);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        // The window manager may take its time; the size it reports later is measured
        // against the size asked for, so the render size below stays as the game set it.
        float density = points.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(points.x) : 1.0f;
        windowedDrawable = {std::lround(static_cast<float>(shaped.x) * density),
                            std::lround(static_cast<float>(shaped.y) * density)};
    }
    Screen::NoteSize(width, height, fullscreen);
}

void Window::ApplyCursorConfinement(bool confine) {
    if (window) SDL_SetWindowGrab(window, confine ? SDL_TRUE : SDL_FALSE);
}

} // namespace db
