/*
 * Formats printf-style messages and sends each line to the installed sink, or to stderr when the
 * sink is empty. The four level functions share vlog, which formats into a fixed buffer and passes
 * the text to logLine. One mutex covers both swapping the sink and calling it, and LogCapture
 * borrows the sink slot for its lifetime.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace qe {
namespace {

LogSink& currentSink() {
    static LogSink* sink = new LogSink;
    return *sink;
}

// The picture-decoding worker may log too. Recursive, so that a sink may itself log.
std::recursive_mutex& sinkMutex() {
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}

bool& debugEnabled() {
    // The environment is read once, on first use, and only the exact value 1 turns debug on;
    // setDebugLogging overwrites the result afterwards.
    static bool enabled = [] {
        const char* env = std::getenv("QUILLO_LOG_DEBUG");
        return env != nullptr && std::strcmp(env, "1") == 0;
    }();
    return enabled;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void vlog(LogLevel level, const char* format, va_list args) {
    if (level == LogLevel::Debug && !debugEnabled()) return;
    char buffer[1024];
    // Longer text is cut to 1023 bytes plus the terminator.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    logLine(level, buffer);
}

}  // namespace

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void setDebugLogging(bool enabled) { debugEnabled() = enabled; }

void logLine(LogLevel level, std::string_view message) {
    if (level == LogLevel::Debug && !debugEnabled()) return;
    std::lock_guard lock(sinkMutex());
    if (const LogSink& sink = currentSink()) {
        sink(level, message);
        return;
    }
    // The precision bounds the read, as a string_view need not end in a null.
    std::fprintf(stderr, "[quillo %s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

#define QE_DEFINE_LOG(name, level)       \
    void name(const char* format, ...) { \
        va_list args;                    \
        va_start(args, format);          \
        vlog(level, format, args);       \
        va_end(args);                    \
    }
QE_DEFINE_LOG(logDebug, LogLevel::Debug)
QE_DEFINE_LOG(logInfo, LogLevel::Info)
QE_DEFINE_LOG(logWarning, LogLevel::Warning)
QE_DEFINE_LOG(logError, LogLevel::Error)
#undef QE_DEFINE_LOG

LogCapture::LogCapture() {
    previous_ = setLogSink([this](LogLevel, std::string_view line) {
        text_.append(line);
        text_.push_back('\n');
        ++lines_;
    });
}

// Puts back the sink saved at construction, so nested captures must be destroyed in reverse order.
LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

}  // namespace qe
