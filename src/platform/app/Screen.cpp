/*
 * Holds the screen's values in one state shared by the whole program and passes changes on to the
 * backend when one is set. SetResolution and ConfineCursor store first and then call the backend;
 * NoteSize only stores, so a backend can report a size from inside ApplyResolution without being
 * called again.
 */
#include "platform/app/Screen.h"

#include <SDL.h>

namespace db {

namespace {
struct ScreenState {
    int width = 720;
    int height = 1280;
    bool fullscreen = false;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    int targetFrameRate = 60;
    bool cursorConfined = false;
    ScreenBackend* backend = nullptr;
};
ScreenState state;

// A square counts as portrait.
ScreenOrientation OrientationOf(int width, int height) {
    return height >= width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}
} // namespace

int Screen::Width() { return state.width; }
int Screen::Height() { return state.height; }
bool Screen::FullScreen() { return state.fullscreen; }

void Screen::SetResolution(int width, int height, bool fullscreen) {
    // A bad size drops the whole call, the fullscreen flag included. Window::ApplyResolution
    // divides by the height.
    if (width < 1 || height < 1) return;
    state.width = width;
    state.height = height;
    state.fullscreen = fullscreen;
    if (state.backend) state.backend->ApplyResolution(width, height, fullscreen);
}

ScreenOrientation Screen::GetOrientation() { return state.orientation; }

bool Screen::DeviceDecidesOrientation() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    state.orientation = orientation;
    // Going from 720x1280 to LandscapeLeft finds a portrait shape and asks for 1280x720.
    if (OrientationOf(state.width, state.height) != orientation)
        SetResolution(state.height, state.width, state.fullscreen);
}

void Screen::SetTargetFrameRate(int framesPerSecond) {
    state.targetFrameRate = framesPerSecond;
}

int Screen::TargetFrameRate() { return state.targetFrameRate; }

int Screen::SystemMemoryMB() { return SDL_GetSystemRAM(); }

void Screen::ConfineCursor(bool confine) {
    // Kept without a backend too: Window::Open reads it back and applies it.
    state.cursorConfined = confine;
    if (state.backend) state.backend->ApplyCursorConfinement(confine);
}

bool Screen::CursorConfined() { return state.cursorConfined; }

void Screen::SetBackend(ScreenBackend* backend) { state.backend = backend; }

void Screen::Reset(int width, int height) {
    // Also drops the backend, the frame rate and the cursor setting, so a window has to be opened
    // after this call to stay connected.
    state = ScreenState{};
    state.width = width;
    state.height = height;
    state.orientation = OrientationOf(width, height);
}

void Screen::NoteSize(int width, int height, bool fullscreen) {
    state.width = width;
    state.height = height;
    state.fullscreen = fullscreen;
}

} // namespace db
