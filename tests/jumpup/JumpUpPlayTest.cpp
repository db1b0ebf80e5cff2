// Jump Up played from the living room's menu through the simulator's commands: its rules, the bot
// and the contract, the bodies' fallback, and the golden replay.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/asset/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/scene/Director.h"
#include "engine/support/TempDir.h"
#include "minigames/GameEnd.h"
#include "minigames/GameOverVC.h"
#include "minigames/GameSession.h"
#include "minigames/jumpup/HeadJump.h"
#include "minigames/jumpup/JumpUpBot.h"
#include "state/KyLib.h"
#include "state/PayManager.h"

namespace {

using namespace minigametest;

constexpr std::uint64_t kGoldenSeed = 9;
constexpr int kGoldenScore = 8;
constexpr std::uint64_t kGoldenHash = 10200106040630143722ull;
// A seed on which the bot plays past 40, where the last of the sky's effects begins.
constexpr std::uint64_t kOverlaySeed = 1;
const char* const kGoldenScript = QUILLO_TEST_DATA_DIR "/../jumpup/data/jumpup-golden.sim";

HeadJump* runningGame() {
    qe::Scene* scene = GameSession::front();
    if (!scene) return nullptr;
    for (qe::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<HeadJump*>(child)) return layer;
    return nullptr;
}

GameOverVC* resultOf(const qe::Node* game) {
    for (qe::Node* child : game->getChildren())
        if (auto* dialog = dynamic_cast<GameOverVC*>(child)) return dialog;
    return nullptr;
}

// Plays with the bot until the result shows; from `enough` points on it stops jumping.
bool playWithBot(GameSession& session, int enough, double seconds = 300) {
    const jumpup::Bot bot;
    for (int i = 0; i < static_cast<int>(seconds * 120); ++i) {
        HeadJump* game = runningGame();
        if (!game) return false;
        if (resultOf(game)) return true;
        const HeadJump::View v = game->view();
        if (v.score < enough)
            if (auto left = bot.decide(v))
                if (!session.run(*left ? "tap 160 500" : "tap 480 500")) return false;
        session.frame();
    }
    return false;
}

class JumpUpPlay : public GameSessionTest {
protected:
    HeadJump* startFromMenu(GameSession& session) {
        if (!session.runAll(kToTheMenu) || !session.run("press goJumpUp")) return nullptr;
        session.settle();
        return runningGame();
    }
};

TEST(JumpUpRules, RunTimeDesignSizeAndCoins) {
    const std::pair<int, float> runs[] = {{0, 2.5f}, {10, 2.1f}, {32, 1.22f}, {33, 1.2f}, {80, 1.2f}};
    for (auto [score, seconds] : runs) EXPECT_NEAR(HeadJump::runTime(score), seconds, 1e-5) << "score " << score;
    EXPECT_EQ(HeadJump::designSize(1200), qe::Size(1400, 2310));
    EXPECT_EQ(HeadJump::designSize(640), qe::Size(800, 1320));
    EXPECT_EQ(HeadJump::designSize(599), qe::Size(480, 800));
    EXPECT_EQ(minigames::coinsEarned(minigames::kJumpUp, 7, 0), 3);
}

class JumpUpBotPlay : public JumpUpPlay, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(JumpUpBotPlay, FromTheMenuAndTheGameKeepsTheContract) {
    {
        const std::uint64_t seed = GetParam();
        GameSession session(seed);
        HeadJump* game = startFromMenu(session);
        ASSERT_NE(game, nullptr);
        EXPECT_FALSE(game->usesBoxBodies());
        const int coinsBefore = PayManager::getInstance()->getXu();
        ASSERT_TRUE(playWithBot(session, 20));
        const int score = game->score();
        EXPECT_EQ(score, 20) << "seed " << seed;
        EXPECT_EQ(KyLib::id_GameMini, minigames::kJumpUp);
        EXPECT_EQ(KyLib::score_GameMini, score);
        EXPECT_EQ(KyLib::coin_GameMini, score / 2);
        EXPECT_EQ(PayManager::getInstance()->getXu() - coinsBefore, score / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, JumpUpBotPlay, ::testing::Values(1u, 2u, 3u));

TEST_F(JumpUpPlay, WithoutJumpsTheRunnersCrashInTheFirstRun) {
    GameSession session(31);
    HeadJump* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(session.run("wait 4"));
    EXPECT_TRUE(game->isOver());
    EXPECT_EQ(game->score(), 0);
    ASSERT_NE(resultOf(game), nullptr);
}

// Without the shape file the runners get boxes of their pictures' size: one log line, and the game
// still plays and ends.
TEST_F(JumpUpPlay, AMissingShapeFileGivesBoxBodies) {
    qe::PhysicsShapeCache::getInstance().removeAllShapes();
    qe::FileUtils& files = qe::FileUtils::getInstance();
    GameSession session(32);
    ASSERT_TRUE(session.runAll(kToTheMenu));
    files.setResourceRoot(QUILLO_ASSET_ROOT "/../missing");
    qe::LogCapture log;
    HeadJump* game = HeadJump::create();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->usesBoxBodies());
    EXPECT_TRUE(log.contains("the runners get boxes of their pictures' size"));
    files.setResourceRoot(QUILLO_ASSET_ROOT);
}

int jumpSounds() {
    const qe::RecordingAudioBackend* audio = qe::AudioEngine::getInstance().recorder();
    if (!audio) return -1;
    return static_cast<int>(std::count_if(audio->records().begin(), audio->records().end(), [](const auto& r) {
        return r.kind == qe::AudioRecord::Kind::PlayEffect && r.file.find("eff_jump") != std::string::npos;
    }));
}

// Frames until the runners of the first run start moving (its jumps are still locked then).
bool untilTheFirstRunMoves(GameSession& session, HeadJump* game) {
    float last = game->view().leftX;
    for (int i = 0; i < 240; ++i) {
        session.frame();
        const float x = game->view().leftX;
        if (x > last) return true;
        last = x;
    }
    return false;
}

// Taps in the first 0.2 s of a run do nothing; after that each side jumps once a run, however
// often its half is tapped, and the run still ends in a pass.
TEST_F(JumpUpPlay, EachSideJumpsOnceARunAndNotInItsFirstFifthOfASecond) {
    GameSession session(41);
    HeadJump* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(untilTheFirstRunMoves(session, game));
    const HeadJump::View start = game->view();
    ASSERT_TRUE(session.runAll({"tap 160 500", "tap 480 500"}));
    session.frame();
    EXPECT_EQ(jumpSounds(), 0);
    for (int i = 0; i < 30; ++i) session.frame();
    EXPECT_FALSE(game->view().leftUsed || game->view().rightUsed) << "both sides may jump once unlocked";
    EXPECT_EQ(game->view().leftY, start.leftY);
    EXPECT_EQ(game->view().rightY, start.rightY);

    // The big runner jumps when the bot would, its half tapped twice in that frame and then every 10
    // frames to the pass.
    const jumpup::Bot bot;
    std::optional<bool> side;
    for (int i = 0; i < 240 && !side; ++i) {
        side = bot.decide(game->view());
        if (!side) session.frame();
    }
    ASSERT_TRUE(side.has_value());
    const std::string tap = *side ? "tap 160 500" : "tap 480 500";
    const float ground = *side ? start.leftY : start.rightY;
    int hops = 0;
    bool airborne = false;
    for (int i = 0; i < 360 && game->score() == 0 && !game->isOver(); ++i) {
        if (i % 10 == 0) {
            ASSERT_TRUE(session.run(tap));
        }
        if (i == 0) {
            ASSERT_TRUE(session.run(tap));
        }
        session.frame();
        const HeadJump::View v = game->view();
        const bool up = (*side ? v.leftY : v.rightY) > ground + 1;
        if (up && !airborne) ++hops;
        airborne = up;
    }
    EXPECT_EQ(hops, 1);
    EXPECT_EQ(jumpSounds(), 1);
    EXPECT_EQ(game->score(), 1) << "the run ends in a pass";
    EXPECT_FALSE(game->isOver());
}

// On a computer the left and right arrow keys are the two halves of the screen.
TEST_F(JumpUpPlay, TheArrowKeysJumpAsTheHalvesOfTheScreenDo) {
    GameSession session(44);
    HeadJump* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(untilTheFirstRunMoves(session, game));
    for (int i = 0; i < 30; ++i) session.frame();
    const HeadJump::View start = game->view();
    ASSERT_FALSE(start.leftUsed || start.rightUsed);
    qe::EventDispatcher& keys = qe::Director::getInstance().getEventDispatcher();
    keys.keyPressed(qe::KeyCode::LeftArrow);
    keys.keyReleased(qe::KeyCode::LeftArrow);
    for (int i = 0; i < 10; ++i) session.frame();
    EXPECT_TRUE(game->view().leftUsed);
    EXPECT_FALSE(game->view().rightUsed);
    EXPECT_GT(game->view().leftY, start.leftY) << "the runner from the left is in the air";
    keys.keyPressed(qe::KeyCode::LeftArrow);
    keys.keyPressed(qe::KeyCode::RightArrow);
    for (int i = 0; i < 10; ++i) session.frame();
    EXPECT_TRUE(game->view().rightUsed);
    EXPECT_GT(game->view().rightY, start.rightY) << "the runner from the right is in the air";
    EXPECT_EQ(jumpSounds(), 2) << "the second press of the left arrow did nothing";
}

// Background and foreground in the middle of a run: the runners go on from where they were, one
// frame's step at a time, so they cannot pass through each other: without a jump they still crash,
// and a jump made before the pause still clears.
struct PauseCase {
    const char* name;
    bool jump;       // the big runner jumps (as the bot would) before the pause
    int finalScore;  // once the run is decided
    bool over;
};

class JumpUpPause : public JumpUpPlay, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(JumpUpPause, BackgroundInTheMiddleOfARunGivesNoJumpOfTheRunners) {
    const PauseCase& c = GetParam();
    GameSession session(42);
    HeadJump* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(untilTheFirstRunMoves(session, game));
    const jumpup::Bot bot;
    int jumpedFrames = -1;
    for (int i = 0; i < 240; ++i) {
        const HeadJump::View v = game->view();
        if (c.jump && jumpedFrames < 0) {
            if (auto left = bot.decide(v)) {
                ASSERT_TRUE(session.run(*left ? "tap 160 500" : "tap 480 500"));
                jumpedFrames = 0;
            }
        }
        session.frame();
        if (jumpedFrames >= 0) ++jumpedFrames;
        // Paused a third of the way in, or in the middle of the jump.
        if (c.jump ? jumpedFrames == 20 : v.rightX - v.leftX < 0.66f * v.width) break;
    }
    const HeadJump::View before = game->view();
    ASSERT_FALSE(before.collided || before.passed);
    ASSERT_TRUE(session.runAll({"background", "wait 5", "sleep 600", "foreground"}));
    session.frame();
    const HeadJump::View after = game->view();
    const float step = 2 * (before.runDistance / before.runTime) / 120;  // a frame's move, with margin
    EXPECT_LE(std::fabs(after.leftX - before.leftX), step);
    EXPECT_LE(std::fabs(after.rightX - before.rightX), step);
    for (int i = 0; i < 600 && game->score() == 0 && !game->isOver(); ++i) session.frame();
    EXPECT_EQ(game->score(), c.finalScore);
    EXPECT_EQ(game->isOver(), c.over);
}

INSTANTIATE_TEST_SUITE_P(Moments, JumpUpPause,
                         ::testing::Values(PauseCase{"NoJump", false, 0, true},
                                           PauseCase{"InTheMiddleOfAJump", true, 1, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// The sky overlay: each effect begins exactly at the run whose set-up sees its score.
TEST_F(JumpUpPlay, TheSkyOverlayChangesAtItsScores) {
    struct Sample {
        float rotation1 = 0, rotation2 = 0, x2 = 0, opacity2 = 0;
        bool atFirst = false;  // the second copy where the first is
    };
    struct Run {
        Sample start, later;  // at its set-up and half a second into it
    };
    std::map<int, Run> runs;
    auto sample = [](const HeadJump& game) {
        const qe::Node* first = game.firstOverlay();
        const qe::Node* second = game.secondOverlay();
        return Sample{first->getRotation(), second->getRotation(), second->getPositionX(),
                      static_cast<float>(second->getOpacity()), second->getPosition() == first->getPosition()};
    };
    GameSession session(kOverlaySeed);
    HeadJump* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    const jumpup::Bot bot;
    int sinceSetUp = -1;
    for (int i = 0; i < 120 * 200 && game->score() <= 41 && !game->isOver(); ++i) {
        const int score = game->score();
        if (auto left = bot.decide(game->view())) {
            ASSERT_TRUE(session.run(*left ? "tap 160 500" : "tap 480 500"));
        }
        session.frame();
        if (game->score() != score) {
            runs[game->score()].start = sample(*game);
            sinceSetUp = 0;
        } else if (sinceSetUp >= 0 && ++sinceSetUp == 60) {
            runs[score].later = sample(*game);
        }
    }
    ASSERT_GE(game->score(), 41) << "seed " << kOverlaySeed << " plays far enough";

    using Seen = std::function<bool(const Run&)>;
    const std::pair<int, Seen> effects[] = {
        // The second copy shows and drifts right.
        {5, [](const Run& r) { return r.start.opacity2 == 255 && r.later.x2 > r.start.x2; }},
        // It is put back over the first and turns towards 45 degrees.
        {10, [](const Run& r) { return r.start.atFirst && r.later.rotation2 > r.start.rotation2; }},
        // It turns back, towards -45.
        {15, [](const Run& r) { return r.later.rotation2 < r.start.rotation2; }},
        // Upright at once, then it sways left and right.
        {20, [](const Run& r) { return r.start.rotation2 == 0 && r.later.x2 != r.start.x2; }},
        // Back over the first, turning on and on.
        {30, [](const Run& r) { return r.start.atFirst && r.later.rotation2 > r.start.rotation2; }},
        // The first copy turns too, the other way.
        {40, [](const Run& r) { return r.later.rotation1 < r.start.rotation1; }},
    };
    for (const auto& [score, seen] : effects) {
        EXPECT_TRUE(seen(runs[score])) << "the effect of score " << score;
        EXPECT_FALSE(seen(runs[score - 1])) << "the effect of score " << score << " already at " << score - 1;
    }
    for (int score = 1; score < 5; ++score) EXPECT_EQ(runs[score].later.opacity2, 0) << "score " << score;
    for (int score = 1; score < 40; ++score) EXPECT_EQ(runs[score].later.rotation1, 0) << "score " << score;
}

// A shape file that is missing, damaged, or lacks a runner's body: the game starts from the menu
// all the same with box bodies of the pictures' size, plays, and ends through the contract.
struct ShapeCase {
    const char* name;
    std::function<std::string(const std::string&)> text;  // from the built file's; empty: no file
    const char* logged;
    int lines;  // the file's trouble, if it did not load, and what the game does about it
};

class JumpUpShapes : public JumpUpPlay, public ::testing::WithParamInterface<ShapeCase> {
protected:
    void SetUp() override {
        JumpUpPlay::SetUp();
        qe::PhysicsShapeCache::getInstance().removeAllShapes();
    }
    // The shapes read again by the next game that needs them.
    void TearDown() override { qe::PhysicsShapeCache::getInstance().removeAllShapes(); }
};

TEST_P(JumpUpShapes, WithoutGoodShapesTheGameIsPlayedToItsEndWithBoxBodies) {
    namespace fs = std::filesystem;
    const ShapeCase& c = GetParam();
    qe::FileUtils& files = qe::FileUtils::getInstance();
    GameSession session(43);
    ASSERT_TRUE(session.runAll(kToTheMenu));
    const std::string built = files.getStringFromFile(HeadJump::kShapeFile).value_or("");
    ASSERT_NE(built.find("chick_2"), std::string::npos);
    // The game's folder as built, but with this shape file: a copy made of links to the rest.
    qe::test::TempDir dir;
    const fs::path folder = fs::path(files.fullPathForFilename("images/game_bg.jpg")).parent_path().parent_path();
    const fs::path copy = dir / "JumpUp";
    fs::create_directories(copy / "object");
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "object") fs::create_symlink(entry.path(), copy / entry.path().filename());
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / "object"))
        if (entry.path().filename() != "bodies.plist")
            fs::create_symlink(entry.path(), copy / "object" / entry.path().filename());
    if (const std::string text = c.text(built); !text.empty())
        qe::test::writeBytes(copy / "object" / "bodies.plist", text);
    const std::vector<std::string> launched = files.getSearchPaths();
    std::vector<std::string> paths = launched;
    std::replace(paths.begin(), paths.end(), std::string("JumpUp"), copy.string());
    files.setSearchPaths(paths);

    qe::LogCapture log;
    ASSERT_TRUE(session.run("press goJumpUp"));
    session.settle();
    HeadJump* game = runningGame();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->usesBoxBodies());
    EXPECT_TRUE(log.contains(c.logged)) << log.text();
    EXPECT_TRUE(log.contains("the runners get boxes of their pictures' size")) << log.text();
    EXPECT_EQ(log.lineCount(), c.lines) << log.text();
    const int coinsBefore = PayManager::getInstance()->getXu();
    ASSERT_TRUE(playWithBot(session, 3));
    const int score = game->score();
    EXPECT_EQ(score, 3) << "the bot's jumps clear the box bodies too, until it stops";
    EXPECT_EQ(KyLib::id_GameMini, minigames::kJumpUp);
    EXPECT_EQ(KyLib::score_GameMini, score);
    EXPECT_EQ(PayManager::getInstance()->getXu() - coinsBefore, score / 2);
    ASSERT_NE(resultOf(game), nullptr);
    EXPECT_EQ(resultOf(game)->shownScore(), score);
    files.setSearchPaths(launched);
}

std::string noFile(const std::string&) { return {}; }
std::string cutShort(const std::string& built) { return built.substr(0, built.size() / 3); }
std::string withoutTheChicksSecondBody(const std::string& built) {
    std::string renamed = built;
    renamed.replace(renamed.find("chick_2"), 7, "chick_9");
    return renamed;
}

INSTANTIATE_TEST_SUITE_P(
    Files, JumpUpShapes,
    ::testing::Values(ShapeCase{"Missing", noFile, "not found", 2}, ShapeCase{"CutShort", cutShort, "malformed", 2},
                      ShapeCase{"WithoutTheChicksSecondBody", withoutTheChicksSecondBody, "lacks their bodies", 1}),
    [](const auto& param) { return std::string(param.param.name); });

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(JumpUpPlay, GoldenReplay) {
    if (std::getenv("QUILLO_WRITE_GOLDEN")) {
        GameSession session(kGoldenSeed);
        ASSERT_NE(startFromMenu(session), nullptr);
        ASSERT_TRUE(playWithBot(session, kGoldenScore));
        std::ofstream(kGoldenScript, std::ios::binary)
            << "# Jump Up's golden replay: a fresh installation, the menu, one game played by the test bot.\n"
               "# quillo-sim --time \"2026-05-28 22:06:40\" --seed 9 tests/jumpup/data/jumpup-golden.sim\n"
            << session.script();
        HeadJump* game = runningGame();
        ASSERT_NE(game, nullptr);
        std::printf("golden: score %d, hash %llu\n", game->score(), static_cast<unsigned long long>(game->stateHash()));
        GTEST_SKIP() << "written; run again without QUILLO_WRITE_GOLDEN";
    }
    GameSession session(kGoldenSeed);
    std::istringstream script(readFile(kGoldenScript));
    for (std::string line; std::getline(script, line);) {
        if (line.empty() || line[0] == '#') continue;
        ASSERT_TRUE(session.run(line));
    }
    HeadJump* game = runningGame();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(resultOf(game), nullptr) << "the game is over at the end of the script";
    EXPECT_EQ(game->score(), kGoldenScore);
    EXPECT_EQ(game->stateHash(), kGoldenHash);
}

}  // namespace
