#include "platform/app/AppControl.h"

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
