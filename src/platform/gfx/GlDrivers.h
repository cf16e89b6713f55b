#pragma once
// Mesa's drivers are unloaded when video shuts down, after which LeakSanitizer reports their
// allocations as leaks of unknown code. Keeping the drivers already loaded for the rest of
// the process (nothing new is loaded) keeps those reports out of sanitizer builds without
// hiding leaks of our own. Call it once a GL context exists.
namespace db {

void KeepGlDriversLoaded();

} // namespace db
