#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/asset/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/store/SettingsStore.h"
#include "host/RecordingHost.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/ZoDate.h"
#include "support/GameTestSupport.h"

namespace {

// A local time with the month counted from 0, as the game stores it.
std::time_t localTime(int year, int month0, int day, int hour) {
    return gametest::localTime(year, month0 + 1, day, hour);
}

// One installation: a data directory that survives "relaunches" within a test. Each launch tears
// the engine down and opens the store again, as a new process would.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.ok());
        qe::FileUtils::getInstance().setResourceRoot(QUILLO_ASSET_ROOT);
    }
    void TearDown() override { qe::Director::reset(); }

    void launch() {
        qe::Director::reset();
        store_.reopen();
        app_.reset();
        app_ = std::make_unique<AppDelegate>();
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
        qe::Director::getInstance().drawFrame(1.0f / 120, nullptr);
    }

    DataManager& data() { return *DataManager::getInstance(); }
    std::vector<int> missions() {
        return {data().getIntergerWithKey("kDailyNum1"), data().getIntergerWithKey("kDailyNum2"),
                data().getIntergerWithKey("kDailyNum3")};
    }

    // Made before the rest, so that it goes after the store, the clock and the host are put back.
    std::unique_ptr<AppDelegate> app_;
    gametest::FreshStore store_;
    gametest::ScopedVirtualClock clock_{localTime(2026, 11, 5, 9)};
    std::shared_ptr<RecordingHost> host_ = std::make_shared<RecordingHost>();

private:
    gametest::ScopedHost hostInForce_{host_};
};

TEST_F(AppDelegateTest, FreshInstallationWritesTheFirstRunState) {
    launch();
    EXPECT_TRUE(data().getBoolWithKey(keys::kIsFirstSetting));
    EXPECT_EQ(data().getIntergerWithKey(keys::kLevelPet), 1);
    for (const char* need : {keys::kPerSleep, keys::kPerBan, keys::kPerBuon, keys::kPerVesinh, keys::kPerNo})
        EXPECT_DOUBLE_EQ(data().getFloatWithKey(need), 50.0) << need;
    EXPECT_EQ(data().getEncryptedStringForKey(keys::kSoXu, "absent"), "absent");
    EXPECT_TRUE(data().getBoolWithKey("kEventDone2"));
    EXPECT_EQ(data().getIntergerWithKey(keys::kDateDaily), 5);
    EXPECT_EQ(data().getIntergerWithKey(keys::kDateEvent), 5);
    EXPECT_FALSE(data().getBoolWithKey(keys::isGoTam));
    // Three different games drawn as the day's missions.
    std::vector<int> m = missions();
    for (int g : m) {
        EXPECT_GE(g, 1);
        EXPECT_LE(g, 6);
    }
    EXPECT_NE(m[0], m[1]);
    EXPECT_NE(m[1], m[2]);
    EXPECT_NE(m[0], m[2]);
    // Reminders pending from an earlier run are cancelled.
    EXPECT_EQ(host_->callsOf(HostMethodId::UnPushLocalNotification).size(), 6u);
    // The frame interval and the design resolution with the fixed-height policy.
    EXPECT_DOUBLE_EQ(qe::Director::getInstance().getAnimationInterval(), 1.0 / 120.0);
    EXPECT_FLOAT_EQ(qe::Director::getInstance().getVisibleSize().height, 1136.0f);
}

TEST_F(AppDelegateTest, MissionsAreDrawnOnlyWhenTheDayOfTheMonthChanges) {
    launch();
    std::vector<int> first = missions();
    // Later the same day: nothing redrawn.
    clock_->advance(3 * 3600);
    data().setIntergerWithKey("kDailyNum1", 99);  // a marker that a redraw would overwrite
    launch();
    EXPECT_EQ(data().getIntergerWithKey("kDailyNum1"), 99);
    // The 5th of the next month looks like the same day.
    clock_->set(localTime(2027, 0, 5, 9));
    launch();
    EXPECT_EQ(data().getIntergerWithKey("kDailyNum1"), 99);
    // The 6th is a new day.
    clock_->set(localTime(2027, 0, 6, 9));
    launch();
    EXPECT_NE(data().getIntergerWithKey("kDailyNum1"), 99);
    EXPECT_EQ(data().getIntergerWithKey(keys::kDateDaily), 6);
    (void)first;
}

TEST_F(AppDelegateTest, LaterLaunchesKeepTheStateAndClearOnlyTheBathMarker) {
    launch();
    data().setIntergerWithKey(keys::kLevelPet, 7);
    data().setBoolWithKey(keys::isGoTam, true);
    data().setBoolWithKey("kEventDone2", false);  // the welcome gift was claimed
    launch();
    EXPECT_EQ(data().getIntergerWithKey(keys::kLevelPet), 7);
    EXPECT_FALSE(data().getBoolWithKey(keys::isGoTam));
    EXPECT_FALSE(data().getBoolWithKey("kEventDone2"));
}

TEST_F(AppDelegateTest, ForegroundRefreshesOnlyAHomeRoomInFront) {
    launch();
    int refreshes = 0;
    std::string seen;
    qe::Director::getInstance().getEventDispatcher().addCustomEventListener("R2.refreshRoom", [&](qe::EventCustom* e) {
        ++refreshes;
        seen = e->getEventName();
    });
    const struct {
        int screen;
        bool cancelRefresh;
        int expected;
    } cases[] = {{1, false, 1}, {0, false, 0}, {10, false, 0}, {1, true, 0}};
    for (const auto& c : cases) {
        refreshes = 0;
        KyLib::roomID = 2;
        KyLib::numCall_Clothes_ID = c.screen;
        KyLib::isCancelRefreshRoom = c.cancelRefresh;
        app_->applicationDidEnterBackground();
        EXPECT_FALSE(qe::Director::getInstance().isAnimating());
        app_->applicationWillEnterForeground();
        EXPECT_TRUE(qe::Director::getInstance().isAnimating());
        EXPECT_EQ(refreshes, c.expected) << "screen " << c.screen << " cancel " << c.cancelRefresh;
    }
    EXPECT_EQ(seen, "R2.refreshRoom");
    KyLib::resetRunTimeFlags();
}

TEST_F(AppDelegateTest, BackgroundSavesNeedsAndSchedulesRemindersForegroundCancelsThem) {
    launch();
    host_->clear();
    clock_->advance(3600);
    app_->applicationDidEnterBackground();
    // Needs saved with now as their date: fullness fell 20 points in the hour.
    EXPECT_NEAR(data().getFloatWithKey(keys::kPerNo), 30.0, 1e-3);
    EXPECT_EQ(data().getDateWithKey(keys::kDateNo).toString(), ZoDate::getCurrentDate().toString());
    // One rest reminder (awake or asleep), four more needs and the daily one.
    EXPECT_EQ(host_->callsOf(HostMethodId::PushLocalNotification).size(), 6u);
    EXPECT_EQ(host_->callsOf(HostMethodId::StopRecord).size(), 1u);
    host_->clear();
    app_->applicationWillEnterForeground();
    EXPECT_EQ(host_->callsOf(HostMethodId::UnPushLocalNotification).size(), 6u);
    EXPECT_TRUE(host_->callsOf(HostMethodId::PushLocalNotification).empty());
}

TEST_F(AppDelegateTest, BackKeyGoesToTheHostOnceOnRelease) {
    launch();
    host_->clear();
    qe::EventDispatcher& events = qe::Director::getInstance().getEventDispatcher();
    events.keyPressed(qe::KeyCode::Back);
    EXPECT_TRUE(host_->callsOf(HostMethodId::OnBackPressed).empty());
    events.keyReleased(qe::KeyCode::Back);
    events.keyReleased(qe::KeyCode::Enter);
    EXPECT_EQ(host_->callsOf(HostMethodId::OnBackPressed).size(), 1u);
}

TEST_F(AppDelegateTest, StoredMuteSilencesTheEngineAtLaunch) {
    launch();
    data().setBoolWithKey(keys::kSoundMute, true);
    launch();
    EXPECT_FLOAT_EQ(qe::AudioEngine::getInstance().effectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(qe::AudioEngine::getInstance().backgroundMusicVolume(), 0.0f);
    data().setBoolWithKey(keys::kSoundMute, false);
    qe::AudioEngine::getInstance().setEffectsVolume(1.0f);
    qe::AudioEngine::getInstance().setBackgroundMusicVolume(1.0f);
}

}  // namespace
