/*
 * Pins graphics driver libraries in memory so that a later dlclose cannot unload them.
 */
#include "platform/gfx/GlDrivers.h"

#include <initializer_list>

#include <dlfcn.h>

namespace db {

void KeepGlDriversLoaded() {
#ifndef __EMSCRIPTEN__
    // RTLD_NOLOAD loads nothing new, so this affects only libraries already loaded at the time of
    // the call; absent ones are passed over.
    for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0", "libLLVM-15.so.1",
                            "libLLVM-14.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_NOLOAD);
#endif
}

} // namespace db
