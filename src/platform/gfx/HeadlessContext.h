#pragma once
// An OpenGL context without a visible window, for headless runs that take a screenshot.
// Unless SDL_VIDEODRIVER says otherwise, it tries SDL's offscreen driver first (EGL, no X
// server needed), then the default driver (e.g. Xvfb). Asks for 3.3 core, then ES 3.0.
#include <memory>
#include <string>

#include <SDL.h>

namespace db {

class HeadlessContext {
public:
    // nullptr with the reason in `error` when no driver gives a usable context.
    static std::unique_ptr<HeadlessContext> Create(std::string& error);
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    // Makes this context current again after another one drew in between.
    bool MakeCurrent();

private:
    HeadlessContext() = default;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

} // namespace db
