#pragma once

// One-line logging. Missing assets, unknown names and bad files are reported here and the game
// goes on. Tests install a sink to capture or silence the lines they expect.

#include <functional>
#include <string>
#include <string_view>

namespace qe {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Installs a sink and returns the previous one; an empty sink restores the default (stderr).
LogSink setLogSink(LogSink sink);
void logLine(LogLevel level, std::string_view message);

// printf-style convenience wrappers.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Debug lines are dropped unless enabled (QUILLO_LOG_DEBUG=1 in the environment turns them on).
void setDebugLogging(bool enabled);

// Collects log lines for the lifetime of the object, restoring the previous sink afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& text() const { return text_; }
    bool contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }
    int lineCount() const { return lines_; }

private:
    LogSink previous_;
    std::string text_;
    int lines_ = 0;
};

}  // namespace qe
