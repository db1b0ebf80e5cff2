// The desktop game's host: notifications kept with their time, the local leaderboard, the back
// key, and the answers it gives in place of a phone's share sheets and videos.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "host/DesktopHost.h"
#include "host/GPGHelper.h"
#include "host/TolUtils.h"
#include "host/UtilityLocalNotification.h"
#include "host/VideoQCHelper.h"
#include "tests/host/HostFixture.h"

namespace {

using gametest::ScopedEnv;
using hosttest::localTime;

// These tests run the game's static host helpers against a real DesktopHost and read the outcome
// from the host itself, the log, the stored keys or the posted events. A helper call passes
// through the installed HostBridge to the desktop host, which keeps notifications and scores, or
// stands in for a phone's dialog by confirming it later. Such confirmations come back as host
// callbacks and take effect in the next drawn frame, so those tests check once before frame() and
// once after it.
class DesktopHostTest : public hosttest::HostTest {
protected:
    void SetUp() override {
        // The base fixture puts its recording host in force, so the desktop host has to be
        // installed after it; the other way round, the helpers would reach the recorder.
        HostTest::SetUp();
        desktop_ = std::make_shared<DesktopHost>();
        HostBridge::install(desktop_);
    }
    // Kept by its concrete type, since the tests read notifications() and bestScore() directly
    // from it.
    std::shared_ptr<DesktopHost> desktop_;
};

TEST_F(DesktopHostTest, NotificationsAreKeptWithTheirLocalTime) {
    qe::LogCapture log;
    // Months count from 0 here, so 11 is December and the kept time is 2026-12-20. The last two
    // arguments are the repeat interval in milliseconds and the id.
    UtilityLocalNotification::pushLocalNotification("I'm hungry. Please feed me!", 2026, 11, 20, 23, 52, 49, 0, 3);
    UtilityLocalNotification::pushLocalNotification("I miss you so much!", 2026, 11, 21, 15, 0, 0, 172800000, 7);

    ASSERT_EQ(desktop_->notifications().size(), 2u);
    // Notifications are looked up by the id they were pushed with, 3 and 7, not by their position.
    const DesktopNotification& hungry = desktop_->notifications().at(3);
    EXPECT_EQ(hungry.text, "I'm hungry. Please feed me!");
    EXPECT_EQ(hungry.when, localTime(2026, 12, 20, 23, 52, 49));
    EXPECT_EQ(hungry.repeatMs, 0);
    const DesktopNotification& daily = desktop_->notifications().at(7);
    EXPECT_EQ(daily.when, localTime(2026, 12, 21, 15, 0, 0));
    // 172800000 ms is 48 hours; the 0 above means no repeat.
    EXPECT_EQ(daily.repeatMs, 172800000);
    EXPECT_TRUE(log.contains("2026-12-20 23:52:49"));
}

TEST_F(DesktopHostTest, ANotificationWithThePendingIdReplacesItAndCancellingRemovesIt) {
    UtilityLocalNotification::pushLocalNotification("first", 2026, 11, 20, 23, 0, 0, 0, 4);
    UtilityLocalNotification::pushLocalNotification("second", 2026, 11, 21, 1, 0, 0, 0, 4);
    ASSERT_EQ(desktop_->notifications().size(), 1u);
    EXPECT_EQ(desktop_->notifications().at(4).text, "second");
    EXPECT_EQ(desktop_->notifications().at(4).when, localTime(2026, 12, 21, 1, 0, 0));

    UtilityLocalNotification::unPushLocalNotification(4);
    UtilityLocalNotification::unPushLocalNotification(5);  // none pending: nothing happens
    EXPECT_TRUE(desktop_->notifications().empty());
}

TEST_F(DesktopHostTest, TheLeaderboardShowsTheLocalBestScore) {
    const std::string ninja(GPGHelper::getLeaderboardId(4));
    // The best score is read from the game's own key: leaderboard 4 goes with kHighScore4, so a
    // score stored before any report already counts.
    data().setIntergerWithKey("kHighScore4", 42);
    EXPECT_TRUE(GPGHelper::isSignIn());
    EXPECT_EQ(desktop_->bestScore(ninja), 42);

    // A lower report must not replace the best: 30 leaves 42 standing, while 57 raises it.
    GPGHelper::reportScore(ninja, 30);
    EXPECT_EQ(desktop_->bestScore(ninja), 42);
    GPGHelper::reportScore(ninja, 57);
    EXPECT_EQ(desktop_->bestScore(ninja), 57);

    qe::LogCapture log;
    GPGHelper::showLeaderboard(ninja);
    EXPECT_TRUE(log.contains(ninja)) << log.text();
    EXPECT_TRUE(log.contains("57")) << log.text();
    // A game with nothing stored has a best score of 0.
    EXPECT_EQ(desktop_->bestScore(GPGHelper::getLeaderboardId(1)), 0);
}

TEST_F(DesktopHostTest, TheBackKeyAsksToQuit) {
    int asked = 0;
    // The handler holds a reference to a local, so no back key may reach this host once the test
    // body has ended.
    desktop_->setQuitHandler([&] { ++asked; });
    TolUtils::onBackPressed();
    EXPECT_EQ(asked, 1);
}

TEST_F(DesktopHostTest, TheBackKeyWithoutAQuitHandlerOnlyLogs) {
    qe::LogCapture log;
    TolUtils::onBackPressed();
    EXPECT_TRUE(log.contains("back key"));
}

TEST_F(DesktopHostTest, AShareOnFacebookOrTwitterIsConfirmedNextFrame) {
    data().setIntergerWithKey("kEventShare", 1);
    qe::LogCapture log;
    TolUtils::onFacebook("My Best Friend Forever, My Angel!", false);
    EXPECT_TRUE(log.contains("Facebook"));
    // The check comes before frame(): a confirmation run inside onFacebook would already have
    // logged its channel.
    EXPECT_FALSE(log.contains("channel 1")) << "the confirmation must wait for the next frame";
    frame();
    EXPECT_TRUE(data().getBoolWithKey("kEventDone4"));
}

TEST_F(DesktopHostTest, AVideoCountsAsWatchedNextFrame) {
    VideoQCHelper::onVideoVC();
    // Nothing may be posted inside the call itself; the event and the kEventDone1 flag both arrive
    // with the frame.
    EXPECT_TRUE(events_.posted.empty());
    frame();
    EXPECT_EQ(events_.posted, std::vector<std::string>{"event.updatebt"});
    EXPECT_TRUE(data().getBoolWithKey("kEventDone1"));
}

TEST_F(DesktopHostTest, WithoutVideosTheGameIsToldSoNextFrame) {
    // This host takes the place of the one from SetUp; desktop_ still exists but no longer
    // receives the calls.
    HostBridge::install(std::make_shared<DesktopHost>(DesktopHost::Options{.videosAvailable = false}));
    VideoQCHelper::onVideoVC();
    frame();
    EXPECT_EQ(events_.posted, std::vector<std::string>{"event.setAlert"});
    EXPECT_FALSE(data().getBoolWithKey("kEventDone1"));
}

TEST_F(DesktopHostTest, TheLanguageFollowsTheEnvironment) {
    struct Row {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        bool vietnamese;
    };
    // The variables are tried in the order LC_ALL, LC_MESSAGES, LANG, and the first non-empty one
    // decides. The last row shows that the language code must be exactly "vi": "vietnam" merely
    // begins with it.
    const Row table[] = {
        {nullptr, nullptr, "vi_VN.UTF-8", true},
        {nullptr, nullptr, "en_GB.UTF-8", false},
        {"en_US.UTF-8", nullptr, "vi_VN.UTF-8", false},  // LC_ALL wins
        {"", "vi", "en_US.UTF-8", true},                 // an empty variable counts as unset
        {nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, "vietnam", false},
    };
    for (const Row& row : table) {
        // All three variables are set for every row, so the locale of the machine running the
        // tests can't change a result.
        ScopedEnv all("LC_ALL", row.lcAll);
        ScopedEnv messages("LC_MESSAGES", row.lcMessages);
        ScopedEnv lang("LANG", row.lang);
        EXPECT_EQ(TolUtils::isNgonNguViet(), row.vietnamese) << (row.lang ? row.lang : "(no LANG)");
    }
    // A language given in the options beats the environment: the answer stays true although LANG
    // says en_US.
    HostBridge::install(std::make_shared<DesktopHost>(DesktopHost::Options{.vietnamese = true}));
    ScopedEnv lang("LANG", "en_US.UTF-8");
    EXPECT_TRUE(TolUtils::isNgonNguViet());
}

// KyRecordHelper::startRecord asks this question first, so a false answer keeps it from asking for
// the recording overlay.
TEST_F(DesktopHostTest, NoScreenRecordingOnAComputer) { EXPECT_FALSE(TolUtils::isLollipopAndAbove()); }

}  // namespace
