#pragma once
// The screen as game code sees it: the render size in pixels, the orientation (portrait is
// taller than wide), the fullscreen flag, the target frame rate, the machine's memory and
// cursor confinement. With a window the calls act on it; headless they keep the values
// (the size comes from --size) so that game code behaves the same in tests.
namespace db {

enum class ScreenOrientation { Portrait, LandscapeLeft };

class ScreenBackend;

class Screen {
public:
    static int Width();
    static int Height();
    static bool FullScreen();
    // The render size and the fullscreen flag; the window follows where there is one.
    static void SetResolution(int width, int height, bool fullscreen);

    static ScreenOrientation GetOrientation();
    // True where the device, not the program, decides which way up the screen stands (a
    // browser's page): the orientation the screen starts with is the one to use.
    static bool DeviceDecidesOrientation();
    // Swaps width and height when the shape no longer matches the orientation.
    static void SetOrientation(ScreenOrientation orientation);

    // Frames per second that the windowed frame loop aims at; 0 or less means as fast as
    // vsync (or the machine) allows. Headless runs ignore it.
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();

    static int SystemMemoryMB();
    // Keeps the mouse inside the window while it has focus.
    static void ConfineCursor(bool confine);
    static bool CursorConfined();

    // The window (or nothing, headless) that applies the changes; Window sets itself.
    static void SetBackend(ScreenBackend* backend);
    // Resets to the given render size, portrait or landscape by its shape, no backend.
    static void Reset(int width, int height);
    // The backend reports a size that the user made (resize, fullscreen toggle).
    static void NoteSize(int width, int height, bool fullscreen);
};

// What a window does with the screen's requests.
class ScreenBackend {
public:
    virtual ~ScreenBackend() = default;
    virtual void ApplyResolution(int width, int height, bool fullscreen) = 0;
    virtual void ApplyCursorConfinement(bool confine) = 0;
};

} // namespace db
