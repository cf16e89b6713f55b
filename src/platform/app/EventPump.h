#pragma once
// Routes the system's events of a windowed run: the window keeps its own (resizes, the
// fullscreen keys); a quit request ends the run; focus lost and gained reach the scene's
// components as OnApplicationFocus; minimising or the system sending the app to the
// background reach them as OnApplicationPause(true), restoring or coming back as
// OnApplicationPause(false), each change once; every other event goes to the input.
#include <SDL_events.h>

namespace db {

class InputSystem;
class Scene;
class Window;

class EventPump {
public:
    EventPump(Window& window, Scene& scene, InputSystem& input) : window(window), scene(scene), input(input) {}

    // Everything SDL has queued since the last call.
    void PollAll();
    void Handle(const SDL_Event& e);
    bool Suspended() const { return suspended; }

private:
    void Suspend(bool now);

    Window& window;
    Scene& scene;
    InputSystem& input;
    bool suspended = false;
};

} // namespace db
