/*
 * Checks the process-wide log sink: what reaches it, in what form, and how it is swapped. Most
 * tests install a `LogCapture`, log a few lines and compare the collected text, in which each
 * message ends with a newline.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

using namespace qe;

TEST(Log, ACaptureCollectsLinesAndPutsThePreviousSinkBack) {
    LogCapture outer;
    logWarning("file not found: %s", "fx_button.mp3");
    {
        LogCapture inner;
        logError("bad %d", 7);
        // The inner capture takes the line for itself; `outer` never sees "bad 7".
        EXPECT_EQ(inner.text(), "bad 7\n");
    }
    logInfo("after");
    EXPECT_EQ(outer.text(), "file not found: fx_button.mp3\nafter\n");
    EXPECT_EQ(outer.lineCount(), 2);
    EXPECT_TRUE(outer.contains("fx_button"));
}

TEST(Log, DebugLinesAreDroppedUnlessEnabled) {
    LogCapture log;
    setDebugLogging(false);
    logDebug("quiet");
    setDebugLogging(true);
    logDebug("loud");
    // The switch is global, so it is turned off again for the tests that follow.
    setDebugLogging(false);
    EXPECT_EQ(log.text(), "loud\n");
}

TEST(Log, ASinkSeesTheLevel) {
    std::vector<LogLevel> levels;
    LogSink previous = setLogSink([&](LogLevel level, std::string_view) { levels.push_back(level); });
    logInfo("i");
    logWarning("w");
    logError("e");
    // The lambda refers to the local `levels`, so it must be uninstalled before this function
    // returns.
    setLogSink(std::move(previous));
    EXPECT_EQ(levels, (std::vector<LogLevel>{LogLevel::Info, LogLevel::Warning, LogLevel::Error}));
}

TEST(Log, LinesFromAWorkerThreadAreNotLost) {
    LogCapture log;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([w] {
            for (int i = 0; i < 100; ++i) logWarning("worker %d line %d", w, i);
        });
    for (auto& t : workers) t.join();
    EXPECT_EQ(log.lineCount(), 400);
}
