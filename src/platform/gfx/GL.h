#pragma once
// The OpenGL declarations the engine draws with. Desktops load the functions through
// libepoxy (3.3 core or ES 3.0, whichever the driver gives); the browser build has WebGL 2,
// which emscripten offers as plain OpenGL ES 3.0 with no loader.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
