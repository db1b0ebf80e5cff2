// Ninja Jump driven through the simulator's runner, as quillo-sim drives it: scripts of `touch
// down`, `touch up` and `wait`, the golden replay, background and foreground in the middle of a
// jump.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/app/ApplicationFactory.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Random.h"
#include "engine/layout/CSLoader.h"
#include "engine/layout/ReaderRegistry.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/RecordingHost.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "support/GameTestSupport.h"
#include "support/ProcessText.h"
#include "tests/ninja/NinjaBot.h"
#include "tests/ninja/NinjaSimApp.h"
#include "tools/sim/Script.h"
#include "tools/sim/Simulator.h"

namespace ninjatest {
namespace {

using gametest::readFile;

using quillo::sim::Simulator;
using quillo::sim::SimulatorOptions;

// The golden replay: tests/data/ninja/golden.sim played from seed kGoldenSeed ends with this score
// and state. A change of the rules on purpose refreshes both here and says why in its message; the
// script itself is recorded from the bot by running this test program with
// QUILLO_NINJA_RECORD=FILE.
constexpr std::uint64_t kGoldenSeed = 7;
constexpr int kGoldenScore = 12;
constexpr std::uint64_t kGoldenHash = 0x508abba535158ddfull;

class NinjaSim : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.ok());
        // A fresh installation: the application writes its first-run defaults when it launches.
        qe::Director::reset();
        KyLib::resetRunTimeFlags();
        qe::AudioEngine::getInstance().reset();
        options_.startTime = 1780000000;
        options_.out = &out_;
        options_.makeApplication = [] { return std::make_unique<NinjaSimApp>(); };
        options_.decodeStoreValue = [](std::string_view key, std::string_view stored) -> std::optional<std::string> {
            std::string plain;
            if (!DataManager::decodeValue(key, stored, plain)) return std::nullopt;
            return plain;
        };
        options_.screenshot = [](const std::string& file, std::string& error) {
            return qe::sdl::saveScreenshot(file, error);
        };
    }
    void TearDown() override {
        sim_.reset();
        gametest::releaseScreens();
    }

    // The store's reader draws from the shared generator when it is made: made before the seed,
    // it leaves the game's draws to the game (as when the game is started from the menu).
    static void makeTheStoreReaderFirst() { DataManager::getInstance(); }

    Simulator& sim() {
        if (!sim_) sim_ = std::make_unique<Simulator>(options_);
        return *sim_;
    }
    // Runs a whole script; fails the test at the first line that does not parse or run.
    void runScript(std::string_view text) {
        quillo::sim::ParseResult parsed = quillo::sim::parseScript(text);
        ASSERT_TRUE(parsed.ok()) << parsed.error->line << ": " << parsed.error->message;
        for (const quillo::sim::Command& c : parsed.commands) {
            quillo::sim::Outcome o = sim().execute(c);
            ASSERT_TRUE(o.ok) << "line " << c.line << ": " << o.error;
        }
    }
    void run(std::string_view line) { runScript(line); }
    static PlayScene* game() { return dynamic_cast<PlayScene*>(qe::Director::getInstance().getRunningScene()); }

    // Plays from `seed` with the bot until the score reaches `upTo`, then lets go at once from the
    // next column so that the game ends; returns the script it played.
    std::string recordBotGame(std::uint64_t seed, int upTo, std::string_view prelude = "launch\n") {
        qe::Random::shared().seed(seed);
        std::string script(prelude);
        runScript(prelude);
        NinjaBot bot;
        int waiting = 0;
        auto flushWait = [&] {
            if (waiting == 0) return;
            // Rounded up to the microsecond: a wait never falls short of its last frame.
            char line[48];
            std::snprintf(line, sizeof line, "wait %.6f\n", std::ceil(waiting / 120.0 * 1e6) / 1e6);
            script += line;
            waiting = 0;
        };
        bool down = false;
        for (long i = 0; i < 120L * 600 && !game()->isOver(); ++i) {
            NinjaBot::Move move = bot.decide(*game());
            if (game()->getScore() >= upTo && game()->getHero()->getState() == Hero::kCrouching)
                move = NinjaBot::Move::Release;  // a jump far too short: into the water
            if (move == NinjaBot::Move::Press && !down) {
                flushWait();
                script += "touch down 320 500\n";
                run("touch down 320 500");
                down = true;
            } else if (move == NinjaBot::Move::Release && down) {
                flushWait();
                script += "touch up 320 500\n";
                run("touch up 320 500");
                down = false;
            } else {
                ++waiting;
                sim().backend().runFor(1.0 / 120.0);
            }
        }
        waiting += 240;  // the result dialog fades in
        run("wait 2");
        flushWait();
        return script;
    }

    gametest::FreshStore store_;
    std::shared_ptr<RecordingHost> host_ = std::make_shared<RecordingHost>();
    gametest::ScopedHost hostInForce_{host_};
    gametest::ScopedResourcePaths paths_;
    std::ostringstream out_;
    SimulatorOptions options_;
    std::unique_ptr<Simulator> sim_;
};

TEST_F(NinjaSim, GoldenReplayEndsWithTheCommittedScoreAndState) {
    makeTheStoreReaderFirst();
    if (const char* record = std::getenv("QUILLO_NINJA_RECORD")) {
        const std::string script = recordBotGame(kGoldenSeed, 12);
        std::ofstream(record, std::ios::binary) << script;
        std::printf("recorded %s: score %d, hash 0x%016llx\n", record, game()->getScore(),
                    static_cast<unsigned long long>(stateHash(*game())));
        return;
    }
    const std::string script = readFile(std::string(QUILLO_TEST_DATA_DIR) + "/ninja/golden.sim");
    ASSERT_FALSE(script.empty());
    qe::Random::shared().seed(kGoldenSeed);
    runScript(script);
    ASSERT_NE(game(), nullptr);
    EXPECT_TRUE(game()->isOver());
    EXPECT_EQ(game()->getScore(), kGoldenScore);
    EXPECT_EQ(stateHash(*game()), kGoldenHash);
}

// The whole game as quillo-sim plays it: a fresh installation, the pet named, the mini-game menu
// from the living room, Ninja Jump, then examples/ninja-jump.sim's touches until the ninja falls
// into the water and the result dialog pays. Recorded from the bot with
// QUILLO_NINJA_RECORD_EXAMPLE=FILE.
constexpr int kExampleScore = 8;

TEST_F(NinjaSim, TheExampleScriptPlaysAWholeGameFromTheMenu) {
    options_.makeApplication = [] { return createQuilloApplication(); };
    qe::FileUtils::getInstance().setResourceRoot(QUILLO_ASSET_ROOT);
    const std::string prelude =
        "launch\nwait 4\npress nameTextField\ntype Pinky\npress btNameOk\nwait 1\npress btAgeOk\nwait 1.5\n"
        "press goGame\nwait 1\npress goNinjaJump\nwait 1\n";
    if (const char* record = std::getenv("QUILLO_NINJA_RECORD_EXAMPLE")) {
        const std::string script = recordBotGame(qe::Random::kDefaultSeed, 8, prelude);
        std::ofstream(record, std::ios::binary) << script;
        std::printf("recorded %s: score %d\n", record, game()->getScore());
        return;
    }
    const std::string script = readFile(std::string(QUILLO_EXAMPLES_DIR) + "/ninja-jump.sim");
    ASSERT_FALSE(script.empty());
    qe::Random::shared().seed(qe::Random::kDefaultSeed);
    runScript(script);
    ASSERT_NE(game(), nullptr);
    EXPECT_TRUE(game()->isOver());
    EXPECT_EQ(game()->getScore(), kExampleScore);
    EXPECT_EQ(KyLib::score_GameMini, kExampleScore);
    EXPECT_EQ(DataManager::getInstance()->getIntergerWithKey("kHighScore4"), kExampleScore);
    EXPECT_EQ(DataManager::getInstance()->getIntergerWithKey("kSoXu"), kExampleScore);
}

// Sent to the background in the middle of a jump and brought back a while later, the game runs no
// frame meanwhile and goes on exactly where it was: the same frames give the same game as without
// the pause, with no long first step after it.
TEST_F(NinjaSim, BackgroundMidJumpRunsNoFramesAndTheJumpGoesOnWhereItWas) {
    makeTheStoreReaderFirst();
    const std::string jump = "launch\ntouch down 320 500\nwait 0.3\ntouch up 320 500\nwait 0.2\n";
    qe::Random::shared().seed(9);
    runScript(jump + "wait 1.5\n");
    ASSERT_NE(game(), nullptr);
    const std::uint64_t straight = stateHash(*game());
    const std::uint64_t straightFrames = qe::Director::getInstance().getTotalFrames();
    const int straightScore = game()->getScore();

    sim_.reset();
    qe::Director::reset();
    qe::Random::shared().seed(9);
    runScript(jump);
    const std::uint64_t before = stateHash(*game());
    const std::uint64_t framesBefore = qe::Director::getInstance().getTotalFrames();
    EXPECT_EQ(game()->getHero()->getState(), Hero::kFlying);
    runScript("background\nwait 5\nsleep 3600\n");
    EXPECT_EQ(qe::Director::getInstance().getTotalFrames(), framesBefore);
    runScript("foreground\n");
    EXPECT_EQ(stateHash(*game()), before);
    runScript("wait 1.5\n");
    EXPECT_EQ(stateHash(*game()), straight);
    EXPECT_EQ(qe::Director::getInstance().getTotalFrames(), straightFrames);
    EXPECT_EQ(game()->getScore(), straightScore);
}

}  // namespace
}  // namespace ninjatest
