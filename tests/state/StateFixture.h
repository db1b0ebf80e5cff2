#pragma once

// Every test of the saved state runs on a store of its own in a fresh temporary directory, with a
// fresh DataManager, a seeded generator and a virtual clock at a fixed local time.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "state/KyLib.h"
#include "support/GameTestSupport.h"

using gametest::localTime;
using gametest::ScopedTimeZone;

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.ok());
        qe::Random::shared().seed(qe::Random::kDefaultSeed);
        // Read here rather than when the clock is made: a derived fixture sets its zone first.
        clock_->set(localTime(2026, 12, 20, 21, 52, 49));
        KyLib::resetRunTimeFlags();
    }

    // What a relaunch sees: the store read back from its file, a new DataManager.
    void reopenStore() { store_.reopen(); }

    qe::SettingsStore& store() { return qe::SettingsStore::shared(); }
    DataManager& data() { return *DataManager::getInstance(); }

    gametest::FreshStore store_;
    const std::filesystem::path& directory_ = store_.directory();
    gametest::ScopedVirtualClock clock_{0};
};
