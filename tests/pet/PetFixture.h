#pragma once

// A home-room stand-in for the pet's tests: a fresh store in a temporary directory, a virtual wall
// clock (UTC, so no daylight-saving step), the built assets found through the launch's search
// directories, a recording audio device, and a running scene whose timers the director's frames
// drive. `run` moves the clock and the frames together, as the headless backend does, but with
// longer frames so that simulated hours stay quick.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/SearchPaths.h"
#include "engine/anim/GAFAsset.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"
#include "pet/PetPerCent.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/ZoDate.h"

class PetRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (hadTz_) oldTz_ = tz;
        ::setenv("TZ", "UTC", 1);
        ::tzset();

        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : test)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() /
               ("quillo-petroom-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::remove_all(dir_);

        qe::Director::reset();
        qe::SettingsStore::openShared(dir_);
        DataManager::resetInstance();
        std::tm start{};
        start.tm_year = 126;  // 2026-04-01 09:00
        start.tm_mon = 3;
        start.tm_mday = 1;
        start.tm_hour = 9;
        start.tm_isdst = -1;
        clock_ = std::make_shared<qe::VirtualClock>(qe::Clock::fromLocal(start));
        previousClock_ = qe::Clock::install(clock_);

        qe::FileUtils& files = qe::FileUtils::getInstance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.getSearchPaths();
        files.setResourceRoot(QUILLO_ASSET_ROOT);
        std::vector<std::string> paths;
        for (std::string_view d : quillo::assets::kSearchDirectories) paths.emplace_back(d);
        files.setSearchPaths(paths);
        qe::AudioEngine::getInstance().reset();
        KyLib::resetRunTimeFlags();

        // Every need comfortable unless a test says otherwise.
        for (PetPerCent::Need n : {PetPerCent::Need::Sleep, PetPerCent::Need::Ban, PetPerCent::Need::Buon,
                                   PetPerCent::Need::Vesinh, PetPerCent::Need::No})
            setNeed(n, 100.0);

        room_ = qe::Scene::create();
        qe::Director::getInstance().runWithScene(room_.get());
        qe::Director::getInstance().drawFrame(0.0f, nullptr);
    }

    void TearDown() override {
        room_ = nullptr;
        qe::Director::reset();
        qe::GAFAsset::purgeCache();
        qe::TextureCache::getInstance().removeAllTextures();
        qe::AudioEngine::getInstance().reset();
        qe::FileUtils::getInstance().setResourceRoot(savedRoot_);
        qe::FileUtils::getInstance().setSearchPaths(savedPaths_);
        qe::Clock::install(previousClock_);
        qe::SettingsStore::closeShared();
        std::filesystem::remove_all(dir_);
        if (hadTz_) ::setenv("TZ", oldTz_.c_str(), 1); else ::unsetenv("TZ");
        ::tzset();
    }

    static const char* percentKey(PetPerCent::Need n) {
        switch (n) {
            case PetPerCent::Need::Sleep: return keys::kPerSleep;
            case PetPerCent::Need::Ban: return keys::kPerBan;
            case PetPerCent::Need::Buon: return keys::kPerBuon;
            case PetPerCent::Need::Vesinh: return keys::kPerVesinh;
            default: return keys::kPerNo;
        }
    }
    static const char* dateKey(PetPerCent::Need n) {
        switch (n) {
            case PetPerCent::Need::Sleep: return keys::kDateSleep;
            case PetPerCent::Need::Ban: return keys::kDateBan;
            case PetPerCent::Need::Buon: return keys::kDateBuon;
            case PetPerCent::Need::Vesinh: return keys::kDateVesinh;
            default: return keys::kDateNo;
        }
    }
    // Stores a need as it is now.
    void setNeed(PetPerCent::Need n, double value) {
        data().setFLoatWithKey(percentKey(n), value);
        data().setDateWithKey(dateKey(n), ZoDate::getCurrentDate());
    }
    void setBool(const char* key, bool value) { data().setBoolWithKey(key, value); }
    bool getBool(const char* key) { return data().getBoolWithKey(key); }

    // `seconds` of play in frames of `step` seconds; the wall clock moves with them.
    void run(double seconds, double step = 0.5) {
        const long frames = std::lround(seconds / step);
        for (long i = 0; i < frames; ++i) {
            clock_->advance(step);
            qe::Director::getInstance().drawFrame(static_cast<float>(step), nullptr);
        }
    }

    // The effects started since the last call, by file name.
    std::vector<std::string> playedEffects() {
        std::vector<std::string> files;
        if (qe::RecordingAudioBackend* rec = qe::AudioEngine::getInstance().recorder())
            for (const qe::AudioRecord& r : rec->take())
                if (r.kind == qe::AudioRecord::Kind::PlayEffect) files.push_back(std::filesystem::path(r.file).filename());
        return files;
    }

    DataManager& data() { return *DataManager::getInstance(); }

    std::shared_ptr<qe::VirtualClock> clock_;
    qe::RefPtr<qe::Scene> room_;

private:
    std::shared_ptr<qe::Clock> previousClock_;
    std::filesystem::path dir_;
    std::filesystem::path savedRoot_;
    std::vector<std::string> savedPaths_;
    std::string oldTz_;
    bool hadTz_ = false;
};
