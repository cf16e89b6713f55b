/*
 * Empties SDL's queue and offers each event to the window first; one that the window claims goes
 * no further. The rest pass through the switch and then reach the input, including those the
 * switch has acted on.
 */
#include "platform/app/EventPump.h"

#include "platform/app/AppControl.h"
#include "platform/app/Window.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"

namespace db {

void EventPump::PollAll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void EventPump::Suspend(bool now) {
    // Minimising and going to the background can both ask for a pause; only a change is broadcast.
    if (now == suspended) return;
    suspended = now;
    scene.BroadcastPause(now);
}

void EventPump::Handle(const SDL_Event& e) {
    if (window.HandleEvent(e)) return;
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: AppControl::RequestQuit(); break;
    case SDL_APP_WILLENTERBACKGROUND: Suspend(true); break;
    case SDL_APP_DIDENTERFOREGROUND: Suspend(false); break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: scene.BroadcastFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: scene.BroadcastFocus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: Suspend(true); break;
        case SDL_WINDOWEVENT_RESTORED: Suspend(false); break;
        default: break;
        }
        break;
    default: break;
    }
    input.HandleEvent(e);
}

} // namespace db
