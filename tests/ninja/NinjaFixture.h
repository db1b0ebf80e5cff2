#pragma once

// Every Ninja Jump test starts as the mini-game menu leaves the game: a fresh director on the 640 x
// 1136 design screen at 120 frames a second, a store of its own with the first-run defaults, a
// virtual clock, the built assets with the game's three atlases loaded, the readers registered,
// a recording host and a recording audio device, a stand-in room below, and the game's scene
// pushed over it from "PlayScene.csb". Helpers press and let go, run frames as the backend does,
// and play whole games with the bot.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneCatalogue.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/layout/CSLoader.h"
#include "engine/layout/ReaderRegistry.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "host/RecordingHost.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/KySoundManager.h"
#include "support/GameTestSupport.h"
#include "tests/ninja/NinjaBot.h"

namespace ninjatest {

inline constexpr float kFrame = 1.0f / 120.0f;
// What the menu loads before it opens the game.
inline constexpr const char* kAtlases[] = {"GameOverVC.plist", "pigJump1.plist", "pigJump2.plist", "asset.plist"};
inline const qe::Vec2 kAnywhere{320, 500};

class NinjaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.ok());
        gametest::resetDirectorToDesignScreen(kFrame);
        GameKeys::writeFirstRunDefaults();
        KyLib::resetRunTimeFlags();
        qe::AudioEngine::getInstance().reset();
        KySoundManager::getInstance()->stopAllKySound();
        gametest::useBuiltAssets();
        for (const char* atlas : kAtlases)
            ASSERT_TRUE(qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas)) << atlas;
        SceneCatalogue::registerReaders();
        host_->clear();
    }

    void TearDown() override { gametest::releaseScreens(); }

    static qe::Director& director() { return qe::Director::getInstance(); }
    static DataManager& data() { return *DataManager::getInstance(); }

    // A game with the shared generator seeded with `seed`, pushed over a stand-in room; its first
    // frame has run.
    PlayScene* start(std::uint64_t seed) {
        qe::Random::shared().seed(seed);
        gametest::resetDirectorToDesignScreen(kFrame);
        qe::Scene* room = qe::Scene::create();
        director().runWithScene(room);
        frame();
        qe::Scene* scene = SceneCatalogue::createScene("PlayScene.csb");
        game_ = dynamic_cast<PlayScene*>(scene);
        EXPECT_NE(game_, nullptr);
        if (!game_) return nullptr;
        director().pushScene(game_);
        frame();
        return game_;
    }

    void frame() {
        clock_->advance(kFrame);
        director().drawFrame(kFrame, nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Input is delivered at the start of the frame that follows it, as the backend does.
    void press() {
        director().getEventDispatcher().touchBegan(1, kAnywhere);
        frame();
    }
    void letGo() {
        director().getEventDispatcher().touchEnded(1, kAnywhere);
        frame();
    }
    // Frames until the ninja is no longer in the air (landed, or the game is over); at most 5 s.
    void untilDown() {
        for (int i = 0; i < 600 && game_->getHero()->getState() == Hero::kFlying && !game_->isOver(); ++i) frame();
    }

    // Plays with the bot until the game is over or `maxScore` is reached (at most `seconds`);
    // returns the score. With `thenMiss` the bot then jumps into the water, which ends the game.
    int playWithBot(int maxScore = 1000, double seconds = 600, bool thenMiss = false) {
        NinjaBot bot;
        bool down = false;
        for (long i = 0; i < static_cast<long>(seconds * 120) && !game_->isOver(); ++i) {
            if (game_->getScore() >= maxScore) {
                if (!thenMiss) break;
                bot.aimToMiss();
            }
            const NinjaBot::Move move = bot.decide(*game_);
            if (move == NinjaBot::Move::Press && !down) {
                director().getEventDispatcher().touchBegan(1, kAnywhere);
                down = true;
            } else if (move == NinjaBot::Move::Release && down) {
                director().getEventDispatcher().touchEnded(1, kAnywhere);
                down = false;
            }
            frame();
        }
        return game_->getScore();
    }

    gametest::FreshStore store_;
    gametest::ScopedVirtualClock clock_{1780000000};
    std::shared_ptr<RecordingHost> host_ = std::make_shared<RecordingHost>();
    gametest::ScopedHost hostInForce_{host_};
    gametest::ScopedResourcePaths paths_;
    PlayScene* game_ = nullptr;
};

}  // namespace ninjatest
