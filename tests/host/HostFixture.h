#pragma once

// Every host test starts with a fresh director, a store of its own in a temporary directory, a
// virtual clock at a fixed local time, the run-time flags at their launch values, and a recording
// bridge installed as the host. The calling thread is the engine's thread.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/store/SettingsStore.h"
#include "host/HostBridge.h"
#include "host/HostCallbacks.h"
#include "host/RecordingHost.h"
#include "state/DataManager.h"
#include "state/KyLib.h"

namespace hosttest {

// The custom events posted, in order, among the names listened to.
class EventLog {
public:
    void listen(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            qe::Director::getInstance().getEventDispatcher().addCustomEventListener(
                name, [this](qe::EventCustom* e) { posted.push_back(e->getEventName()); });
    }
    std::vector<std::string> posted;
};

// Every event name a callback may post.
inline const std::vector<std::string> kCallbackEvents{
    "R1.start_AniListen", "R2.start_AniListen", "R3.start_AniListen", "R4.start_AniListen",
    "event.updatebt", "event.setAlert", "event.videorecordingstarted", "event.videorecordingstopped",
    "event.videorecordingshowed", "event.videorecordingdismissed"};

inline std::time_t localTime(int year, int month1, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month1 - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-host-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        qe::SettingsStore::openShared(directory_);
        clock_ = std::make_shared<qe::VirtualClock>(localTime(2026, 12, 20, 21, 52, 49));
        previousClock_ = qe::Clock::install(clock_);
        DataManager::resetInstance();
        KyLib::resetRunTimeFlags();
        qe::Director::reset();
        HostCallbacks::attachToEngineThread();
        host_ = std::make_shared<RecordingHost>();
        previousHost_ = HostBridge::install(host_);
        events_.listen(kCallbackEvents);
    }

    void TearDown() override {
        HostBridge::install(previousHost_);
        qe::Director::reset();
        DataManager::resetInstance();
        qe::Clock::install(previousClock_);
        qe::SettingsStore::closeShared();
        std::error_code ec;
        std::filesystem::remove_all(directory_, ec);
    }

    static void frame() { qe::Director::getInstance().drawFrame(1.0f / 120.0f, nullptr); }
    DataManager& data() { return *DataManager::getInstance(); }

    std::filesystem::path directory_;
    std::shared_ptr<qe::VirtualClock> clock_;
    std::shared_ptr<qe::Clock> previousClock_;
    std::shared_ptr<RecordingHost> host_;
    std::shared_ptr<HostBridge> previousHost_;
    EventLog events_;
};

}  // namespace hosttest
