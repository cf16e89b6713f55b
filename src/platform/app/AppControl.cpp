#include "platform/app/AppControl.h"

#include <cctype>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/Log.h"

namespace db::AppControl {

namespace {
Options options;
bool quit = false;
} // namespace

void Reset(const Options& o) {
    options = o;
    quit = false;
}
const Options& CurrentOptions() { return options; }
void RequestQuit() { quit = true; }
bool QuitRequested() { return quit; }

} // namespace db::AppControl

namespace db::Application {

namespace {
std::string dataFolder;

bool IsWebAddress(std::string_view url) {
    auto startsWith = [url](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // Control characters and spaces have no place in an address handed to the desktop.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}
} // namespace

bool OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("not opening \"{}\": only http and https addresses are opened", url);
        return false;
    }
    if (AppControl::CurrentOptions().headless) {
        Log::Info("would open {}", url);
        return true;
    }
    std::string address(url);
#ifdef __EMSCRIPTEN__
    // SDL's browser back end would hand the new tab a handle on the game's page
    // (window.opener); a page the game links to has no business with it.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, address.c_str());
#else
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warning("cannot open {}: {}", address, SDL_GetError());
        return false;
    }
#endif
    return true;
}

const std::string& DataFolder() { return dataFolder; }
void SetDataFolder(std::string folder) { dataFolder = std::move(folder); }

} // namespace db::Application
