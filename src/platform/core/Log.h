#pragma once
// Info, warning and error lines to standard error. Counts are kept for the run report, and
// a LogCapture lets tests read what was logged instead of letting it reach the terminal.
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace db {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {
void Write(LogLevel level, std::string_view text);
template <class... A> void Info(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void Warning(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void Error(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}
int WarningCount();
int ErrorCount();
void SetQuiet(bool quietInfo); // headless runs keep stderr for warnings and errors
} // namespace Log

// While alive, logged lines are collected here instead of being printed.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogLine> lines;
    LogCapture* previous;
};

} // namespace db
