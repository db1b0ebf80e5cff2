// The desktop program's own pieces: its host (clipboard for shares, reminders shown when due) and
// its command line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "host/HostFixture.h"
#include "tools/desktop/DesktopGameHost.h"
#include "tools/desktop/DesktopNotifier.h"
#include "tools/desktop/DesktopOptions.h"

namespace quillo::desktop {
namespace {

// The month counts from 0, as in pushLocalNotification, while instantFromLocal counts from 1. So
// month 5 is June, and localTime(2026, 5, 5, 11, 0) is 11:00 on 5 June, the same instant as a
// reminder pushed with 2026, 5, 5, 11, 0.
std::time_t localTime(int year, int month0, int day, int hour, int minute) {
    return qe::instantFromLocal({year, month0 + 1, day, hour, minute});
}

// The host tests' set-up: a store, a virtual clock, the engine's thread attached.
class DesktopGameHostTest : public hosttest::HostTest {
protected:
    DesktopGameHost makeHost() {
        return DesktopGameHost(
            [this](std::string_view text) {
                clipboard.emplace_back(text);
                return clipboardWorks;
            },
            [this](std::string_view title, std::string_view text) {
                // Recorded before the result is known, so shown lists the attempts, including
                // those the service refuses.
                shown.push_back(std::string(title) + ": " + std::string(text));
                return serviceRunning;
            });
    }

    std::vector<std::string> clipboard;
    std::vector<std::string> shown;
    bool clipboardWorks = true;
    bool serviceRunning = true;
};

// The three share routes end in the same clipboard callback, so the texts appear in call order.
TEST_F(DesktopGameHostTest, SharedTextGoesToTheClipboardAndTheShareCompletes) {
    qe::LogCapture log;
    DesktopGameHost host = makeHost();
    host.onFacebook("I love my pig Pinky!", true);
    host.onTwitter("Pinky is level 3", false);
    host.onMail("Come and see Pinky", false);
    EXPECT_EQ(clipboard, (std::vector<std::string>{"I love my pig Pinky!", "Pinky is level 3", "Come and see Pinky"}));
    EXPECT_TRUE(log.contains("the Facebook text is on the clipboard"));
}

TEST_F(DesktopGameHostTest, AShareCopiedToTheClipboardCountsAsCompletedNextFrame) {
    data().setIntergerWithKey("kEventShare", 1);
    DesktopGameHost host = makeHost();
    host.onFacebook("I love my pig Pinky!", true);
    // The share isn't marked as done inside the onFacebook call; it takes the next frame to set
    // the flag. Code that shares must not expect the result at once.
    EXPECT_FALSE(data().getBoolWithKey("kEventDone4"));
    frame();
    EXPECT_TRUE(data().getBoolWithKey("kEventDone4"));
}

TEST_F(DesktopGameHostTest, AClipboardFailureIsLoggedAndTheShareStillCounts) {
    // The callback still records the text but reports failure, which the host logs. The player's
    // share is counted all the same.
    clipboardWorks = false;
    qe::LogCapture log;
    DesktopGameHost host = makeHost();
    data().setIntergerWithKey("kEventShare", 1);
    host.onFacebook("text", false);
    EXPECT_TRUE(log.contains("could not be put on the clipboard"));
    frame();
    EXPECT_TRUE(data().getBoolWithKey("kEventDone4"));
}

// deliverDue takes the current time and returns how many reminders it delivered. A reminder is due
// from its exact minute on: the bath one shows at 11:00 sharp, and the 12:30 one is still
// delivered when the next call comes only at 13:00.
TEST_F(DesktopGameHostTest, RemindersShowWhenTheirTimeComes) {
    qe::LogCapture log;
    DesktopGameHost host = makeHost();
    const std::time_t start = localTime(2026, 5, 5, 10, 0);
    // The last two numbers are the repeat interval in milliseconds, where 0 means once only, and
    // the reminder's id.
    host.pushLocalNotification("I'm hungry. Please feed me!", 2026, 5, 5, 12, 30, 0, 0, 3);
    host.pushLocalNotification("I need a bath!", 2026, 5, 5, 11, 0, 0, 0, 6);
    EXPECT_EQ(host.deliverDue(start), 0);
    EXPECT_EQ(host.deliverDue(localTime(2026, 5, 5, 11, 0)), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Quillo: I need a bath!"}));
    EXPECT_EQ(host.notifications().count(6), 0u) << "a reminder shown once is done";
    EXPECT_EQ(host.deliverDue(localTime(2026, 5, 5, 11, 30)), 0);
    EXPECT_EQ(host.deliverDue(localTime(2026, 5, 5, 13, 0)), 1);
    EXPECT_EQ(shown.back(), "Quillo: I'm hungry. Please feed me!");
    EXPECT_TRUE(host.due().empty());
}

TEST_F(DesktopGameHostTest, ARepeatingReminderComesBackAfterItsInterval) {
    DesktopGameHost host = makeHost();
    // 172,800,000 ms, well inside an int. The interval is an int of milliseconds, so the product
    // would overflow at 25 days.
    const int twoDaysMs = 2 * 24 * 3600 * 1000;
    host.pushLocalNotification("I miss you so much!", 2026, 5, 5, 15, 0, 0, twoDaysMs, 7);
    EXPECT_EQ(host.deliverDue(localTime(2026, 5, 5, 15, 0)), 1);
    EXPECT_EQ(host.due().at(7), localTime(2026, 5, 7, 15, 0));
    // A computer asleep for a week shows it once, then waits for the next interval after now.
    EXPECT_EQ(host.deliverDue(localTime(2026, 5, 14, 9, 0)), 1);
    // The new time is found by stepping from the old one, not by adding two days to now. From 7
    // June 15:00 the steps 9, 11 and 13 June have passed by 14 June 9:00, so 15 June 15:00 is next
    // and the hour of day is kept.
    EXPECT_EQ(host.due().at(7), localTime(2026, 5, 15, 15, 0));
}

TEST_F(DesktopGameHostTest, CancelledOrReplacedRemindersFollowTheGame) {
    DesktopGameHost host = makeHost();
    host.pushLocalNotification("first", 2026, 5, 5, 11, 0, 0, 0, 2);
    host.pushLocalNotification("second", 2026, 5, 5, 12, 0, 0, 0, 2);  // same id: replaces
    host.pushLocalNotification("gone", 2026, 5, 5, 11, 0, 0, 0, 4);
    host.unPushLocalNotification(4);
    // At 11:30 both 11:00 reminders would be due, but id 2 has moved to 12:00 and id 4 was
    // cancelled, so nothing is delivered.
    EXPECT_EQ(host.deliverDue(localTime(2026, 5, 5, 11, 30)), 0);
    EXPECT_EQ(host.deliverDue(localTime(2026, 5, 5, 12, 0)), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Quillo: second"}));
}

TEST_F(DesktopGameHostTest, WithoutANotificationServiceRemindersGoToTheLog) {
    serviceRunning = false;
    qe::LogCapture log;
    DesktopGameHost host = makeHost();
    host.pushLocalNotification("I'm sleepy. Please turn off the light!", 2026, 5, 5, 11, 0, 0, 0, 2);
    // The reminder counts as delivered although the service refused it, because the log line takes
    // its place.
    EXPECT_EQ(host.deliverDue(localTime(2026, 5, 5, 11, 0)), 1);
    EXPECT_TRUE(log.contains("desktop: reminder 2: I'm sleepy. Please turn off the light!"));
}

// The back key asks "Quit Quillo?" between frames, never from inside the key's own frame; Yes
// quits, No goes back to the game, and a key press while nothing is asked does nothing.
TEST_F(DesktopGameHostTest, TheBackKeyAsksBeforeQuitting) {
    struct Case {
        // True is Yes and false is No; the empty value, for a dialog that can't be shown, has its
        // own test below.
        std::optional<bool> answer;
        int quits;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
        // A new host for each answer, so no key press is carried from one case into the next.
        DesktopGameHost host = makeHost();
        int quits = 0, asked = 0;
        host.setQuitHandler([&quits] { ++quits; });
        host.setAsk([&](std::string_view title, std::string_view text) {
            ++asked;
            EXPECT_EQ(title, "Quillo");
            EXPECT_EQ(text, "Quit Quillo?");
            return c.answer;
        });
        EXPECT_FALSE(host.answerBackKey(100)) << "nothing asked before the key";
        host.onBackPressed();
        EXPECT_EQ(asked, 0) << "the question waits for the end of the frame";
        // onBackPressed only notes the key; the question is asked here. The result is true just
        // when the quit handler has run, and the number passed is the current time in seconds.
        EXPECT_EQ(host.answerBackKey(100), c.quits == 1);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(quits, c.quits);
        EXPECT_FALSE(host.answerBackKey(101)) << "one question per key press";
        EXPECT_EQ(asked, 1);
    }
}

// Where no dialog can be shown, one back key only says so; a second one soon after quits, one
// long after asks again.
TEST_F(DesktopGameHostTest, WithoutADialogASecondBackKeyQuits) {
    // The first key, at 100, only logs the hint. The second comes one second after the allowed gap
    // has run out, so it counts as a first key again. The third follows it by one second and
    // quits, which shows that the gap is measured from the latest key and not from the first.
    qe::LogCapture log;
    DesktopGameHost host = makeHost();
    int quits = 0;
    host.setQuitHandler([&quits] { ++quits; });
    // An empty answer means that no dialog could be shown, which is different from the player
    // saying No.
    host.setAsk([](std::string_view, std::string_view) { return std::optional<bool>{}; });
    host.onBackPressed();
    EXPECT_FALSE(host.answerBackKey(100));
    EXPECT_TRUE(log.contains("Quit Quillo? (no dialog can be shown here: press Escape again to quit)"));
    host.onBackPressed();
    EXPECT_FALSE(host.answerBackKey(100 + DesktopGameHost::kSecondBackKeySeconds + 1));
    EXPECT_EQ(quits, 0);
    host.onBackPressed();
    EXPECT_TRUE(host.answerBackKey(100 + DesktopGameHost::kSecondBackKeySeconds + 2));
    EXPECT_EQ(quits, 1);
}

// One command line and its expected outcome. The error is matched as a substring, so the rest of
// the message can be reworded without touching the table.
struct OptionCase {
    std::vector<std::string> args;
    bool ok;
    std::string error;  // part of the message when !ok
};

// Each test sets HOME and XDG_DATA_HOME as it needs them; they are put back afterwards.
class SavedEnvironment {
public:
    SavedEnvironment() {
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* v = std::getenv(name);
            // The value is copied because a later setenv can make getenv's pointer invalid. An
            // unset variable is kept as nullopt, apart from one set to an empty string, so that
            // the destructor can restore either.
            saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        }
    }
    ~SavedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// GoogleTest builds a new fixture object for every table row, so the member saves the variables
// before the body changes them and restores them after it.
class DesktopOptionsTest : public ::testing::TestWithParam<OptionCase> {
    SavedEnvironment environment_;
};

TEST_P(DesktopOptionsTest, ParsesOrRefuses) {
    // A fixed HOME and no XDG_DATA_HOME keep the outcome from depending on the machine that runs
    // the tests.
    setenv("HOME", "/home/player", 1);
    unsetenv("XDG_DATA_HOME");
    std::string error;
    const auto options = parseDesktopOptions(GetParam().args, error);
    EXPECT_EQ(options.has_value(), GetParam().ok) << error;
    if (!GetParam().ok) {
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

// The window rows cover a missing height, non-numeric sizes, sizes under 100 and a height over
// 16384. A renderer option without a value gets the same message as one with an unknown name, and
// --help counts as a valid command line.
INSTANTIATE_TEST_SUITE_P(Table, DesktopOptionsTest,
                         ::testing::Values(OptionCase{{}, true, ""}, OptionCase{{"--data", "/tmp/pig"}, true, ""},
                                           OptionCase{{"--window", "360x640", "--no-vsync"}, true, ""},
                                           OptionCase{{"--screenshots", "/tmp/shots"}, true, ""},
                                           OptionCase{{"--help"}, true, ""},
                                           OptionCase{{"--data"}, false, "--data needs a directory"},
                                           OptionCase{{"--window", "360"}, false, "WIDTHxHEIGHT"},
                                           OptionCase{{"--window", "20x40"}, false, "from 100 to 16384"},
                                           OptionCase{{"--window", "360x99999"}, false, "from 100 to 16384"},
                                           OptionCase{{"--window", "axb"}, false, "WIDTHxHEIGHT"},
                                           OptionCase{{"--screenshots"}, false, "--screenshots needs a folder"},
                                           OptionCase{{"--renderer", "vulkan"}, false, "auto, software or window"},
                                           OptionCase{{"--renderer"}, false, "auto, software or window"},
                                           OptionCase{{"--fullscreen"}, false, "unknown option --fullscreen"}));

TEST(DesktopOptions, TheRendererIsChosenByNameAndAutoByDefault) {
    SavedEnvironment environment;
    setenv("HOME", "/home/player", 1);
    std::string error;
    using R = DesktopOptions::Renderer;
    // The first row has no arguments and so tests the default. The failure message checks for that
    // before it reads args[1], the renderer's name.
    for (const auto& [args, expected] :
         std::vector<std::pair<std::vector<std::string>, R>>{{{}, R::Auto},
                                                             {{"--renderer", "auto"}, R::Auto},
                                                             {{"--renderer", "software"}, R::Software},
                                                             {{"--renderer", "window"}, R::Window}}) {
        const auto options = parseDesktopOptions(args, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->renderer, expected) << (args.empty() ? "default" : args[1]);
    }
}

// With HOME alone the data goes under .local/share in the home folder. An absolute XDG_DATA_HOME
// takes its place, so /data gives /data/quillo. The screenshots folder sits inside the data
// directory when no option names another.
TEST(DesktopOptions, DataDirectoryFollowsTheXdgVariablesAndScreenshotsGoThere) {
    SavedEnvironment environment;
    std::string error;
    setenv("HOME", "/home/player", 1);
    unsetenv("XDG_DATA_HOME");
    auto options = parseDesktopOptions({}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->dataDir, "/home/player/.local/share/quillo");
    EXPECT_EQ(options->screenshots, "/home/player/.local/share/quillo/screenshots");
    setenv("XDG_DATA_HOME", "/data", 1);
    options = parseDesktopOptions({"--window", "400x700"}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->dataDir, "/data/quillo");
    EXPECT_EQ(options->width, 400);
    EXPECT_EQ(options->height, 700);
    // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
    setenv("XDG_DATA_HOME", "relative", 1);
    options = parseDesktopOptions({}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->dataDir, "/home/player/.local/share/quillo");
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace quillo::desktop

namespace quillo::desktop {
namespace {

TEST(DesktopNotifier, WithoutASessionBusNothingIsShownAndTheCallerLogs) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* display = std::getenv("DISPLAY");
    // Copied before the variables are removed, since the pointers may not stay valid. Afterwards
    // bus and display serve only to tell whether each variable was set.
    const std::string savedBus = bus ? bus : "", savedDisplay = display ? display : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("DISPLAY");  // no X11 autolaunch of a bus either
    {
        // The inner block destroys the notifier before the environment is put back. The checks are
        // EXPECTs, so a failing one doesn't return early and skip the restoring below.
        qe::LogCapture log;
        DesktopNotifier notifier;
        EXPECT_FALSE(notifier.serviceRunning());
        EXPECT_FALSE(notifier.show("Quillo", "I need a bath!"));
        // The count spans the constructor, serviceRunning and show, so a second failed call must
        // not log the missing bus again.
        EXPECT_LE(log.lineCount(), 1) << "the missing bus is reported once";
    }
    if (bus) setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
    if (display) setenv("DISPLAY", savedDisplay.c_str(), 1);
}

}  // namespace
}  // namespace quillo::desktop
