#pragma once

// Every host test starts with a fresh director, a store of its own in a temporary directory, a
// virtual clock at a fixed local time, the run-time flags at their launch values, and a recording
// bridge installed as the host. The calling thread is the engine's thread.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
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
#include "support/GameTestSupport.h"

namespace hosttest {

using gametest::EventLog;
using gametest::localTime;

// Every event name a callback may post.
inline const std::vector<std::string> kCallbackEvents{"R1.start_AniListen",
                                                      "R2.start_AniListen",
                                                      "R3.start_AniListen",
                                                      "R4.start_AniListen",
                                                      "event.updatebt",
                                                      "event.setAlert",
                                                      "event.videorecordingstarted",
                                                      "event.videorecordingstopped",
                                                      "event.videorecordingshowed",
                                                      "event.videorecordingdismissed"};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.ok());
        KyLib::resetRunTimeFlags();
        qe::Director::reset();
        HostCallbacks::attachToEngineThread();
        hostInForce_.emplace(host_);
        events_.listen(kCallbackEvents);
    }

    void TearDown() override {
        // The host leaves before the director is reset, as it came after.
        hostInForce_.reset();
        qe::Director::reset();
    }

    static void frame() { qe::Director::getInstance().drawFrame(1.0f / 120.0f, nullptr); }
    DataManager& data() { return *DataManager::getInstance(); }

    gametest::FreshStore store_;
    const std::filesystem::path& directory_ = store_.directory();
    gametest::ScopedVirtualClock clock_{localTime(2026, 12, 20, 21, 52, 49)};
    std::shared_ptr<RecordingHost> host_ = std::make_shared<RecordingHost>();
    std::optional<gametest::ScopedHost> hostInForce_;
    EventLog events_;
};

}  // namespace hosttest
