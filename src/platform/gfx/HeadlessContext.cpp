#include "platform/gfx/HeadlessContext.h"

#include <cstdlib>
#include <vector>

#include <dlfcn.h>

namespace db {

namespace {
// Mesa's drivers are unloaded when video shuts down, after which LeakSanitizer reports
// their allocations as leaks of unknown code. Keeping the ones already loaded for the rest
// of the process (RTLD_NOLOAD loads nothing new) keeps those reports out of sanitizer
// builds; a headless run ends soon after its screenshot anyway.
void KeepDriversLoaded() {
    for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0", "libLLVM-15.so.1",
                            "libLLVM-14.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_NOLOAD);
}

bool TryContext(SDL_Window*& window, SDL_GLContext& context, bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    window = SDL_CreateWindow("Deep Breath", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return false;
    context = SDL_GL_CreateContext(window);
    if (context) return true;
    SDL_DestroyWindow(window);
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
            KeepDriversLoaded();
            return c;
        }
        error = SDL_GetError();
        SDL_VideoQuit();
    }
    error = "no OpenGL context for the screenshot (" + error +
            "); SDL_VIDEODRIVER=offscreen needs EGL with Mesa, or run under Xvfb";
    return nullptr;
}

HeadlessContext::~HeadlessContext() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_VideoQuit();
}

} // namespace db
