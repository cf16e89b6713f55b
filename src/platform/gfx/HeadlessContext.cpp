/*
 * Tries SDL video drivers one after another until a hidden window yields an OpenGL context. Create
 * starts the video system, TryContext makes the window and then its context, and a failed driver
 * is shut down before the next one starts. The finished object owns the window, the context and
 * the video system, and its destructor releases them in that order reversed.
 */
#include "platform/gfx/HeadlessContext.h"

#include "platform/gfx/GlDrivers.h"

#include <cstdlib>
#include <vector>


namespace db {

namespace {
bool TryContext(SDL_Window*& window, SDL_GLContext& context, bool es) {
    SDL_GL_ResetAttributes();
    // SDL reads these when it creates the window, so they have to be set before it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    window = SDL_CreateWindow("Deep Breath", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return false;
    context = SDL_GL_CreateContext(window);
    if (context) return true;
    SDL_DestroyWindow(window);
    // Left set, the destructor would destroy the same window again after a failed last attempt.
    window = nullptr;
    return false;
}
} // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::Create(std::string& error) {
    std::vector<const char*> drivers;
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (forced && *forced)
        drivers.push_back(nullptr); // SDL reads the variable itself
    else
        drivers = {"offscreen", nullptr};
    std::unique_ptr<HeadlessContext> c(new HeadlessContext);
    for (const char* driver : drivers) {
        if (SDL_VideoInit(driver) != 0) {
            error = SDL_GetError();
            continue;
        }
        if (TryContext(c->window, c->context, false) || TryContext(c->window, c->context, true)) {
            KeepGlDriversLoaded();
            return c;
        }
        error = SDL_GetError();
        SDL_VideoQuit();
    }
    // Each failure overwrites the error, so the text in brackets is SDL's message for the last
    // driver tried.
    error = "no OpenGL context for the screenshot (" + error +
            "); SDL_VIDEODRIVER=offscreen needs EGL with Mesa, or run under Xvfb";
    return nullptr;
}

bool HeadlessContext::MakeCurrent() { return SDL_GL_MakeCurrent(window, context) == 0; }

HeadlessContext::~HeadlessContext() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_VideoQuit();
}

} // namespace db
