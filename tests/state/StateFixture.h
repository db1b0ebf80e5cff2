#pragma once

// Every test of the saved state runs on a store of its own in a fresh temporary directory, with a
// fresh DataManager, a seeded generator and a virtual clock at a fixed local time.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/store/SettingsStore.h"
#include "state/DataManager.h"
#include "state/KyLib.h"

// Sets TZ for the life of the object and puts the previous zone back afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        hadOld_ = old != nullptr;
        if (hadOld_) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (hadOld_) {
            ::setenv("TZ", old_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool hadOld_ = false;
    std::string old_;
};

// The epoch seconds of a local wall time in the zone in force.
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

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-state-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        qe::SettingsStore::openShared(directory_);
        qe::Random::shared().seed(qe::Random::kDefaultSeed);
        clock_ = std::make_shared<qe::VirtualClock>(localTime(2026, 12, 20, 21, 52, 49));
        previousClock_ = qe::Clock::install(clock_);
        DataManager::resetInstance();
        KyLib::resetRunTimeFlags();
    }

    void TearDown() override {
        DataManager::resetInstance();
        qe::Clock::install(previousClock_);
        qe::SettingsStore::closeShared();
        std::error_code ec;
        std::filesystem::remove_all(directory_, ec);
    }

    // What a relaunch sees: the store read back from its file, a new DataManager.
    void reopenStore() {
        qe::SettingsStore::closeShared();
        qe::SettingsStore::openShared(directory_);
        DataManager::resetInstance();
    }

    qe::SettingsStore& store() { return qe::SettingsStore::shared(); }
    DataManager& data() { return *DataManager::getInstance(); }

    std::filesystem::path directory_;
    std::shared_ptr<qe::VirtualClock> clock_;
    std::shared_ptr<qe::Clock> previousClock_;
};
