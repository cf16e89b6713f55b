/*
 * Counts each line by level, then hands it to the newest live capture or, without one, prints it
 * to standard error.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace db {

namespace {
LogCapture* activeCapture = nullptr;
int warnings = 0;
int errors = 0;
bool quiet = false;
} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) ++warnings;
    if (level == LogLevel::Error) ++errors;
    // Counting comes first, so captured warnings still reach the totals; a capture also gets info
    // lines that quiet would drop.
    if (activeCapture) {
        activeCapture->lines.push_back({level, std::string(text)});
        return;
    }
    if (level == LogLevel::Info && quiet) return;
    const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    // The precision bounds the read, since a string_view need not end in a null.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

int Log::WarningCount() { return warnings; }
int Log::ErrorCount() { return errors; }
void Log::SetQuiet(bool quietInfo) { quiet = quietInfo; }

// Captures nest, so they must end in reverse order of creation.
LogCapture::LogCapture() : previous(activeCapture) { activeCapture = this; }
LogCapture::~LogCapture() { activeCapture = previous; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const LogLine& l : lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const LogLine& l : lines) n += l.level == level;
    return n;
}

} // namespace db
