#pragma once

// A home-room stand-in for the pet's tests: a fresh store in a temporary directory, a virtual wall
// clock (UTC, so no daylight-saving step), the built assets found through the launch's search
// directories, a recording audio device, and a running scene whose timers the director's frames
// drive. `run` moves the clock and the frames together, as the headless backend does, but with
// longer frames so that simulated hours stay quick.

#include <gtest/gtest.h>

#include <cmath>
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
#include "support/GameTestSupport.h"

class PetRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.ok());
        qe::Director::reset();
        gametest::useBuiltAssets();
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
    }

    // Stores a need as it is now.
    static void setNeed(PetPerCent::Need n, double value) { gametest::setNeed(n, value); }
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
    static std::vector<std::string> playedEffects() { return gametest::playedEffects(); }

    DataManager& data() { return *DataManager::getInstance(); }

    // In this order: the clock's start is a local time in UTC, and the zone is put back last.
    gametest::ScopedTimeZone zone_{"UTC"};
    gametest::FreshStore store_;
    gametest::ScopedVirtualClock clock_{gametest::localTime(2026, 4, 1, 9)};
    gametest::ScopedResourcePaths paths_;
    qe::RefPtr<qe::Scene> room_;
};
