// The monkey soak: the short run that CI plays, its reproducibility, and what a failure hands back
// (a script that replays the run with quillo-sim, process by process).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/scene/Director.h"
#include "engine/store/SettingsStore.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "support/ProcessText.h"
#include "tools/sim/Script.h"
#include "tools/soak/Monkey.h"
#include "tools/soak/Soak.h"

namespace fs = std::filesystem;
using namespace quillo::soak;

namespace {

using gametest::readFile;

// Game time of the short soak that every test run plays: a few hours, an hour under the
// sanitizers (which make each frame many times dearer).
#if defined(__SANITIZE_ADDRESS__)
constexpr double kShortSoakHours = 1.0;
#else
constexpr double kShortSoakHours = 3.0;
#endif

class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quillo-soak-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        qe::Director::reset();
        qe::SettingsStore::closeShared();
        DataManager::resetInstance();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST(Monkey, SameSeedSameSteps) {
    GameView view;
    view.targets = {{{100, 200}, "btOk"}, {{500, 900}, ""}};
    view.textFieldAttached = true;
    Monkey a(42), b(42), c(43);
    std::string fromA, fromB, fromC;
    for (int i = 0; i < 500; ++i) {
        fromA += a.next(view).line + "\n";
        fromB += b.next(view).line + "\n";
        fromC += c.next(view).line + "\n";
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
}

TEST(Monkey, PicksUpWhatADragCanStartFromMovesItAboutAndLetsGo) {
    // A screen with two pieces a layer moves itself (a soap bar, a shower head that takes touches
    // itself: a grip) and no widget.
    GameView view;
    view.dragStarts = {{120, 300}, {500, 900}};
    view.grips = {{500, 900}};
    MonkeyWeights weights;
    weights.touchPhase = 0;  // every touch down is then a drag's
    Monkey monkey(3, weights);
    int drags = 0, fromTheGrip = 0;
    for (int i = 0; i < 4000 && drags < 20; ++i) {
        const std::string down = monkey.next(view).line;
        if (down.rfind("touch down ", 0) != 0) continue;
        quillo::sim::LineResult first = quillo::sim::parseLine(down, 1);
        ASSERT_TRUE(first.command) << down;
        const qe::Vec2 at = first.command->from;
        const bool onAPiece = std::abs(at.x - 120) <= 4 && std::abs(at.y - 300) <= 4;
        const bool onTheGrip = std::abs(at.x - 500) <= 4 && std::abs(at.y - 900) <= 4;
        EXPECT_TRUE(onAPiece || onTheGrip) << down;
        fromTheGrip += onTheGrip ? 1 : 0;
        // Then only moves and pauses of the held finger, and the finger lifted where it was last.
        int moves = 0;
        qe::Vec2 last = at;
        std::string line;
        for (int j = 0; j < 100; ++j) {
            line = monkey.next(view).line;
            quillo::sim::LineResult parsed = quillo::sim::parseLine(line, 1);
            ASSERT_TRUE(parsed.command) << line;
            if (line.rfind("touch up ", 0) == 0) {
                EXPECT_EQ(parsed.command->from, last) << line;
                break;
            }
            if (line.rfind("wait ", 0) == 0) continue;
            ASSERT_EQ(line.rfind("touch move ", 0), 0u) << "in the middle of a drag: " << line;
            last = parsed.command->from;
            ++moves;
        }
        EXPECT_EQ(line.rfind("touch up ", 0), 0u) << line;
        EXPECT_GE(moves, 2);
        ++drags;
    }
    EXPECT_EQ(drags, 20);
    EXPECT_GT(fromTheGrip, drags / 2) << "a grip is what the finger reaches for first";
    EXPECT_LT(fromTheGrip, drags) << "but not only";
}

TEST(Monkey, TheSystemTakingTheScreenEndsADrag) {
    GameView view;
    view.dragStarts = {{120, 300}};
    MonkeyWeights weights;
    weights.touchPhase = 0;
    Monkey monkey(5, weights);
    while (monkey.next(view).line.rfind("touch down ", 0) != 0) {
    }
    GameView away;
    away.background = true;
    monkey.next(away);
    // Back in front, the monkey picks fresh steps: the rest of the old drag is gone.
    for (int i = 0; i < 50; ++i) {
        const std::string line = monkey.next(view).line;
        if (line.rfind("touch down ", 0) == 0) break;
        EXPECT_NE(line.rfind("touch ", 0), 0u) << line;
    }
}

TEST(Monkey, EveryLineItWritesIsAScriptLine) {
    // Whatever the screen shows, the monkey's lines are commands the simulator takes as they are.
    Monkey monkey(7);
    std::map<quillo::sim::CommandKind, int> kinds;
    for (int i = 0; i < 20000; ++i) {
        GameView view;
        view.background = i % 9 == 0;
        view.textFieldAttached = i % 3 == 0;
        if (i % 2) view.targets = {{{320, 568}, i % 4 ? "btPlay" : "a \"quoted\" name"}};
        Step step = monkey.next(view);
        quillo::sim::LineResult parsed = quillo::sim::parseLine(step.line, 1);
        ASSERT_FALSE(parsed.error) << step.line << ": " << *parsed.error;
        ASSERT_TRUE(parsed.command) << step.line;
        if (view.background) {
            using K = quillo::sim::CommandKind;
            const K kind = parsed.command->kind;
            EXPECT_TRUE(kind == K::Foreground || kind == K::Sleep || kind == K::Wait || kind == K::Host ||
                        kind == K::Quit)
                << "no input while in the background: " << step.line;
        }
        ++kinds[parsed.command->kind];
    }
    // Every kind of input, system event and host call comes up.
    EXPECT_EQ(kinds.size(), 15u);
    EXPECT_GT(kinds[quillo::sim::CommandKind::Press], 0);
    EXPECT_GT(kinds[quillo::sim::CommandKind::Type], 0);
}

TEST_F(Soak, ShortRunKeepsEveryInvariant) {
    // Through the program, so that even a crash of the game is reported with its script.
    char hours[32];
    std::snprintf(hours, sizeof hours, "%g", kShortSoakHours);
    const std::string command = "cd '" + dir_.string() + "' && '" QUILLO_BIN_DIR "/quillo-soak' --seed 1 --hours " +
                                hours + " --quiet > out 2> err";
    int raw = std::system(command.c_str());
    const std::string out = readFile(dir_ / "out");
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << out << readFile(dir_ / "err");
    EXPECT_NE(out.find("seed 1: passed"), std::string::npos) << out;
    std::printf("%s", out.c_str());
}

TEST_F(Soak, RunPlaysEveryKindOfStep) {
    SoakOptions options;
    options.seed = 1;
    options.gameHours = 0.3;
    options.dataDirectory = dir_ / "data";
    SoakResult result = runSoak(options);
    ASSERT_TRUE(result.ok) << result.failure << "\n"
                           << reproductionScript(result, options, QUILLO_BIN_DIR "/quillo-sim");
    EXPECT_GE(result.gameSeconds, 0.3 * 3600);
    EXPECT_GT(result.kills, 0u);
    EXPECT_GT(result.sleptSeconds, 0.0);
    EXPECT_GT(result.sleptBackSeconds, 0.0);
    EXPECT_GT(result.commands["launch"], 1u);
    for (const char* kind :
         {"tap", "drag", "key back", "background", "foreground", "wait", "sleep", "sleep back", "quit"})
        EXPECT_GT(result.commands[kind], 0u) << kind;
    EXPECT_GT(result.storeChecks, 0u);
}

TEST_F(Soak, SameSeedPlaysTheSameRun) {
    SoakOptions options;
    options.seed = 11;
    options.gameHours = 0.3;
    options.dataDirectory = dir_ / "first";
    SoakResult first = runSoak(options);
    std::string firstStore = readFile(dir_ / "first" / qe::SettingsStore::kFileName);
    options.dataDirectory = dir_ / "second";
    SoakResult second = runSoak(options);
    ASSERT_TRUE(first.ok) << first.failure;
    ASSERT_EQ(first.lives.size(), second.lives.size());
    for (std::size_t i = 0; i < first.lives.size(); ++i) {
        EXPECT_EQ(first.lives[i].seed, second.lives[i].seed);
        EXPECT_EQ(first.lives[i].start, second.lives[i].start);
        EXPECT_EQ(first.lives[i].lines, second.lives[i].lines) << "life " << i + 1;
    }
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(firstStore, readFile(dir_ / "second" / qe::SettingsStore::kFileName));
}

TEST_F(Soak, ABrokenInvariantStopsTheRunAndTheScriptReplaysIt) {
    // The coins are broken on purpose after step 150; the run must stop there and hand back a
    // script whose quillo-sim processes end in the same stored state (apart from the coins).
    std::map<std::string, std::string> before;
    SoakOptions options;
    options.seed = 5;
    options.gameHours = 10;
    options.dataDirectory = dir_ / "data";
    options.afterStep = [&](std::uint64_t step) {
        if (step != 150) return;
        for (const auto& [key, stored] : qe::SettingsStore::shared().entries()) {
            std::string plain;
            if (DataManager::decodeValue(key, stored, plain)) before[key] = plain;
        }
        DataManager::getInstance()->setIntergerWithKey(keys::kSoXu, -5);
    };
    SoakResult result = runSoak(options);
    ASSERT_FALSE(result.ok);
    EXPECT_EQ(result.steps, 150u);
    EXPECT_NE(result.failure.find("the coins are negative"), std::string::npos) << result.failure;

    std::string script = reproductionScript(result, options, QUILLO_BIN_DIR "/quillo-sim");
    EXPECT_NE(script.find("the coins are negative"), std::string::npos);
    fs::path file = dir_ / "replay.sh";
    std::ofstream(file) << script;
    std::string command =
        "sh '" + file.string() + "' > '" + (dir_ / "out").string() + "' 2> '" + (dir_ / "err").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << readFile(dir_ / "err");

    // The last life ends with `dump store` then `dump tree`, unless it ended with `quit`.
    std::istringstream out(readFile(dir_ / "out"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    if (result.lives.back().lines.back() == "quit") GTEST_SKIP() << "the broken step was a kill";
    ASSERT_GE(lines.size(), 2u);
    nlohmann::json replayed = nlohmann::json::parse(lines[lines.size() - 2]);
    std::map<std::string, std::string> after;
    for (const auto& [key, value] : replayed.items())
        if (value.is_string()) after[key] = value.get<std::string>();
    before.erase(keys::kSoXu);
    after.erase(keys::kSoXu);
    EXPECT_EQ(before, after) << "the replay ends where the soak failed";
}

TEST_F(Soak, ProgramPrintsTheScriptOfACrash) {
    // A crash of the game (here an abort after step 50) ends only the child process of the run;
    // the program reports it with the script of the steps up to it.
    const std::string command = "cd '" + dir_.string() +
                                "' && '" QUILLO_BIN_DIR
                                "/quillo-soak' --seed 2 --hours 1 --quiet "
                                "--inject-fault crash@50 > out 2> err";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    std::string out = readFile(dir_ / "out");
    EXPECT_NE(out.find("seed 2 FAILED: the game crashed"), std::string::npos) << out;
    EXPECT_NE(out.find("QUILLO_EOF"), std::string::npos) << out;
    std::string script = readFile(dir_ / "quillo-soak-seed-2.sh");
    EXPECT_NE(script.find("--seed"), std::string::npos);
    // The 50 steps run, then the dumps that show the state.
    std::istringstream lines(script);
    int commands = 0;
    bool inLife = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "QUILLO_EOF")
            inLife = false;
        else if (inLife && line.rfind("dump ", 0) != 0)
            ++commands;
        else if (line.find("<<'QUILLO_EOF'") != std::string::npos)
            inLife = true;
    }
    EXPECT_EQ(commands, 50);
}

}  // namespace
