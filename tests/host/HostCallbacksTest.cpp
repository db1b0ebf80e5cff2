// The host's callbacks: what each one stores and posts, lookup by name, and the hand-off of
// callbacks that arrive on another thread.

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "host/HostCallbacks.h"
#include "state/GameKeys.h"
#include "state/ZoDate.h"
#include "tests/host/HostFixture.h"

namespace {

using hosttest::HostTest;

// The tests start host callbacks in three ways: by name with invoke, by id with run, and through
// fromHost, as the platform would. They then compare the events posted and the values stored. On
// the engine's thread fromHost runs the callback at once; from another thread it queues the
// callback, and the next drawn frame runs the queue in order. That draining is tied to the current
// director, so attachToEngineThread must be called again after a director reset.
TEST_F(HostTest, EachCallbackPostsItsEvent) {
    struct Row {
        const char* name;
        const char* event;
    };
    // The first row expects room 1's event, which depends on the fixture putting KyLib's flags
    // back to their launch values. The share check is absent because it can't run without a
    // number.
    const Row table[] = {
        {"abcdef", "R1.start_AniListen"},
        {"onAdsWatchedBridge", "event.updatebt"},
        {"onNoAdsAvailabelBridge", "event.setAlert"},
        {"onStartVideoRecording", "event.videorecordingstarted"},
        {"onStopVideoRecording", "event.videorecordingstopped"},
        {"onVideoRecordingIntentShowed", "event.videorecordingshowed"},
        {"onVideoRecordingIntentDismissed", "event.videorecordingdismissed"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // The log keeps growing otherwise, and the second row would be compared with two events.
        events_.posted.clear();
        EXPECT_TRUE(HostCallbacks::invoke(row.name));
        EXPECT_EQ(events_.posted, std::vector<std::string>{row.event});
    }
}

TEST_F(HostTest, TheVoiceIsHeardInTheRoomInFront) {
    // The same callback posts a different event for each room: roomID 3 gives R3.start_AniListen.
    for (int room = 1; room <= 4; ++room) {
        KyLib::roomID = room;
        HostCallbacks::run(HostCallbackId::Abcdef);
    }
    EXPECT_EQ(events_.posted, (std::vector<std::string>{"R1.start_AniListen", "R2.start_AniListen",
                                                        "R3.start_AniListen", "R4.start_AniListen"}));
}

TEST_F(HostTest, AWatchedVideoMakesTheVideoRewardClaimable) {
    // Both flags start at the opposite of the expected result, and the date lies in the past, so
    // each check passes only if the callback wrote the value.
    data().setBoolWithKey("kEventCell1", true);
    data().setBoolWithKey("kEventDone1", false);
    data().setDateWithKey("kDateXemQC", ZoDate::getCurrentDate() + -10800);
    // Moving the clock separates the time of the callback from the fixture's start time; the
    // stored date must be the former.
    clock_->advance(125);
    bool storedBeforePost = false;
    // The listener reads the flag while the event is being delivered, which shows whether storing
    // came before posting.
    qe::Director::getInstance().getEventDispatcher().addCustomEventListener(
        "event.updatebt", [&](qe::EventCustom*) { storedBeforePost = data().getBoolWithKey("kEventDone1"); });

    HostCallbacks::invoke("onAdsWatchedBridge");

    EXPECT_FALSE(data().getBoolWithKey("kEventCell1"));
    EXPECT_TRUE(data().getBoolWithKey("kEventDone1"));
    EXPECT_EQ(data().getDateWithKey("kDateXemQC"), ZoDate::getCurrentDate());
    EXPECT_TRUE(storedBeforePost) << "the events dialog must see the new values when it refreshes";
    EXPECT_EQ(events_.posted, std::vector<std::string>{"event.updatebt"});
    // Written through and flushed: a relaunch sees them.
    DataManager::resetInstance();
    // Closing the store and opening it again on the same directory makes the next read come from
    // disk, not from values still in memory.
    qe::SettingsStore::closeShared();
    qe::SettingsStore::openShared(directory_);
    EXPECT_TRUE(data().getBoolWithKey("kEventDone1"));
}

TEST_F(HostTest, CallbacksAreFoundWithOrWithoutTheExportPrefix) {
    ASSERT_NE(HostCallbacks::find("onAdsWatchedBridge"), nullptr);
    EXPECT_EQ(HostCallbacks::find("Java_com_tolvana_quillo_CppBridge_onAdsWatchedBridge"),
              HostCallbacks::find("onAdsWatchedBridge"));
    // A name must match in full; the beginning of a known name finds nothing.
    EXPECT_EQ(HostCallbacks::find("onAdsWatched"), nullptr);
    EXPECT_EQ(HostCallbacks::find(""), nullptr);
    // Comparing addresses also proves the names unique: with a duplicate, one of the two entries
    // would get the other's address.
    for (const HostCallback& cb : HostCallbacks::kTable) EXPECT_EQ(HostCallbacks::find(cb.name), &cb);
    EXPECT_TRUE(HostCallbacks::get(HostCallbackId::CheckShareOnDayAvailabelBridge).takesInt);
}

TEST_F(HostTest, AnUnknownCallbackRunsNothing) {
    qe::LogCapture log;
    EXPECT_FALSE(HostCallbacks::invoke("onEverythingBridge"));
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains("onEverythingBridge"));
    EXPECT_TRUE(events_.posted.empty());
}

TEST_F(HostTest, TheShareCheckNeedsItsChannel) {
    qe::LogCapture log;
    // Called without its number, the callback is refused: invoke returns false, logs one line and
    // posts nothing.
    EXPECT_FALSE(HostCallbacks::invoke("checkShareOnDayAvailabelBridge"));
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(events_.posted.empty());
}

TEST_F(HostTest, ANumberForACallbackWithoutOneIsIgnored) {
    qe::LogCapture log;
    // A surplus number is milder than a missing one: it is logged and dropped, and the callback
    // still runs.
    EXPECT_TRUE(HostCallbacks::invoke("onNoAdsAvailabelBridge", 3));
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_EQ(events_.posted, std::vector<std::string>{"event.setAlert"});
}

TEST_F(HostTest, CallbacksFromTheEngineThreadRunAtOnce) {
    HostCallbacks::fromHost(HostCallbackId::OnStartVideoRecording);
    EXPECT_EQ(events_.posted, std::vector<std::string>{"event.videorecordingstarted"});
    EXPECT_EQ(HostCallbacks::queuedCount(), 0u);
}

TEST_F(HostTest, CallbacksFromAnotherThreadWaitForTheEngineThreadsNextFrame) {
    KyLib::roomID = 3;
    std::thread host([] {
        EXPECT_FALSE(HostCallbacks::isEngineThread());
        HostCallbacks::fromHost(HostCallbackId::OnStartVideoRecording);
        HostCallbacks::fromHost(HostCallbackId::Abcdef);
        HostCallbacks::fromHost(HostCallbackId::OnStopVideoRecording);
    });
    // Joining first makes the checks below certain: all three calls have been made, and no frame
    // has run to drain them.
    host.join();
    EXPECT_TRUE(HostCallbacks::isEngineThread());
    EXPECT_TRUE(events_.posted.empty());
    EXPECT_EQ(HostCallbacks::queuedCount(), 3u);

    frame();
    EXPECT_EQ(events_.posted, (std::vector<std::string>{"event.videorecordingstarted", "R3.start_AniListen",
                                                        "event.videorecordingstopped"}));
    EXPECT_EQ(HostCallbacks::queuedCount(), 0u);
    // A second frame must not run the same callbacks again.
    frame();
    EXPECT_EQ(events_.posted.size(), 3u);
}

TEST_F(HostTest, ManyHostThreadsLoseNoCallback) {
    constexpr std::size_t kThreads = 4;
    constexpr std::size_t kEach = 250;
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            for (std::size_t i = 0; i < kEach; ++i) HostCallbacks::fromHost(HostCallbackId::OnNoAdsAvailabelBridge);
        });
    // Frames run while the host threads are still calling.
    for (int guard = 0; events_.posted.size() < kThreads * kEach && guard < 1000000; ++guard) {
        // Draining while the other threads still add puts the queue under real contention. The
        // guard in the loop ends the test with a failure instead of a hang if a callback is lost.
        frame();
        std::this_thread::yield();
    }
    for (auto& thread : threads) thread.join();
    // Picks up whatever is still queued if the loop ended by its guard. Then 4 threads times 250
    // calls must give exactly 1000 events, none lost and none doubled.
    frame();
    EXPECT_EQ(events_.posted.size(), kThreads * kEach);
    EXPECT_EQ(HostCallbacks::queuedCount(), 0u);
}

TEST_F(HostTest, TheHandOffSurvivesADirectorReset) {
    qe::Director::reset();
    // The reset dropped the listeners together with the old director, so the log has to listen
    // again on the new one.
    events_.listen({"event.setAlert"});
    std::thread([] { HostCallbacks::fromHost(HostCallbackId::OnNoAdsAvailabelBridge); }).join();
    frame();
    EXPECT_TRUE(events_.posted.empty()) << "nothing drains the queue until the launch hooks attach again";
    HostCallbacks::attachToEngineThread();
    // No frame lies between attaching and this check: attaching itself runs what was waiting.
    EXPECT_EQ(events_.posted, std::vector<std::string>{"event.setAlert"});
}

TEST_F(HostTest, AConfirmedShareGoesToTheShareCheck) {
    // The channel stored under kEventShare is the same 2 that the callback is given below.
    data().setIntergerWithKey("kEventShare", 2);
    data().setBoolWithKey("kEventCell4", false);
    qe::LogCapture log;
    EXPECT_TRUE(HostCallbacks::invoke("checkShareOnDayAvailabelBridge", 2));
    EXPECT_TRUE(data().getBoolWithKey("kEventDone4"));
    EXPECT_EQ(events_.posted, std::vector<std::string>{"event.updatebt"});
}

}  // namespace
