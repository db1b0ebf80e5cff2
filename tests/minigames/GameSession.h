#pragma once

// The whole game, headless, through the simulator's runner, as quillo-sim plays a script: a fresh
// installation names its pet, opens the mini-game menu in the living room and starts a game. Every
// command run is kept as a script line, so that a played session can be written out as a replay.
//
// Below the session, what the play tests of every game share: the game in front, its result
// dialog, a game opened from the menu, a bot's play until the result shows, and the golden replay
// (a committed script whose run must end with a committed score and state hash), written anew with
// QUILLO_WRITE_GOLDEN=1 after a change of the rules made on purpose.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/ApplicationFactory.h"
#include "engine/asset/FileUtils.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "host/RecordingHost.h"
#include "minigames/GameOverVC.h"
#include "state/DataManager.h"
#include "support/GameTestSupport.h"
#include "support/ProcessText.h"
#include "tools/sim/Script.h"
#include "tools/sim/Simulator.h"

namespace minigametest {

inline constexpr std::time_t kSessionStart = 1780000000;  // a spring morning in 2026

// The lines that take a fresh installation to the mini-game menu.
inline const std::vector<std::string> kToTheMenu = {
    "launch",        "wait 4", "press nameTextField", "type Pinky", "press btNameOk", "wait 1",
    "press btAgeOk", "wait 3", "press goGame",        "wait 1",
};

class GameSession {
public:
    explicit GameSession(std::uint64_t seed) {
        qe::Random::shared().seed(seed);
        qe::FileUtils::getInstance().setResourceRoot(QUILLO_ASSET_ROOT);
        quillo::sim::SimulatorOptions options;
        options.makeApplication = [] { return createQuilloApplication(); };
        options.startTime = kSessionStart;
        options.out = &out_;
        sim_ = std::make_unique<quillo::sim::Simulator>(std::move(options));
    }
    ~GameSession() {
        sim_.reset();
        qe::Director::reset();
    }

    // Runs one script line; false (with a test failure) when it does not parse or run.
    bool run(const std::string& line) {
        quillo::sim::LineResult parsed = quillo::sim::parseLine(line, static_cast<int>(lines_.size()) + 1);
        if (!parsed.command) {
            ADD_FAILURE() << "does not parse: " << line;
            return false;
        }
        flushWaits();
        quillo::sim::Outcome outcome = sim_->execute(*parsed.command);
        if (!outcome.ok) {
            ADD_FAILURE() << line << ": " << outcome.error;
            return false;
        }
        lines_.push_back(line);
        return true;
    }
    bool runAll(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            if (!run(line)) return false;
        return true;
    }
    // One frame, kept in the script as part of one wait with the frames next to it.
    void frame() {
        sim_->backend().runFor(1.0 / 120);
        ++pendingFrames_;
    }
    // The script played so far, one line each.
    std::string script() {
        flushWaits();
        std::string text;
        for (const std::string& line : lines_) text += line + "\n";
        return text;
    }

    static qe::Scene* front() { return qe::Director::getInstance().getRunningScene(); }
    static bool inTransition() { return dynamic_cast<qe::TransitionScene*>(front()) != nullptr; }
    // The scene in front once no transition runs (at most `seconds` of frames).
    qe::Scene* settle(double seconds = 2.0) {
        for (int i = 0; i < static_cast<int>(seconds * 120) && inTransition(); ++i) frame();
        return front();
    }

private:
    void flushWaits() {
        if (pendingFrames_ == 0) return;
        // Ten decimals: the frames of a wait add up exactly, the rest carries over.
        char line[48];
        std::snprintf(line, sizeof line, "wait %.10f", pendingFrames_ / 120.0);
        lines_.push_back(line);
        pendingFrames_ = 0;
    }

    std::ostringstream out_;
    std::unique_ptr<quillo::sim::Simulator> sim_;
    std::vector<std::string> lines_;
    int pendingFrames_ = 0;
};

// What every game session needs around it: a store of its own, a recording host, the resource
// paths kept.
class GameSessionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store_.ok()); }
    static DataManager& data() { return *DataManager::getInstance(); }

    gametest::ScopedResourcePaths paths_;
    std::shared_ptr<RecordingHost> host_ = std::make_shared<RecordingHost>();
    gametest::ScopedHost hostInForce_{host_};
    gametest::FreshStore store_;
};

// The game of class T in front: the running scene itself, or the first child of it that is a T.
template <typename T>
T* frontGame() {
    qe::Scene* scene = GameSession::front();
    if (!scene) return nullptr;
    if (auto* game = dynamic_cast<T*>(scene)) return game;
    for (qe::Node* child : scene->getChildren())
        if (auto* game = dynamic_cast<T*>(child)) return game;
    return nullptr;
}

// The one result dialog on `layer`, or null.
inline GameOverVC* resultOn(const qe::Node* layer) {
    if (!layer) return nullptr;
    for (qe::Node* child : layer->getChildren())
        if (auto* dialog = dynamic_cast<GameOverVC*>(child)) return dialog;
    return nullptr;
}

// A fresh installation taken to the menu, the menu's button `button` pressed (its handler name):
// the game T once the transition is over, or null.
template <typename T>
T* openFromMenu(GameSession& session, std::string_view button) {
    if (!session.runAll(kToTheMenu) || !session.run("press " + std::string(button))) return nullptr;
    session.settle();
    return frontGame<T>();
}

// Plays turns on the game T in front until its result shows (true). False when the game is gone,
// a turn fails or `seconds` of game time pass first. `turn(game)` plays one turn, its frames
// included, and gives false when a line it ran failed.
template <typename T, typename Turn>
bool playUntilResult(double seconds, Turn&& turn) {
    for (int i = 0; i < static_cast<int>(seconds * 120); ++i) {
        T* game = frontGame<T>();
        if (!game) return false;
        if (resultOn(game)) return true;
        if (!turn(*game)) return false;
    }
    return false;
}

// Whether this run writes a new golden replay instead of checking the committed one.
inline bool writingGolden() { return std::getenv("QUILLO_WRITE_GOLDEN") != nullptr; }

// Writes the session's script to `path` after the comment lines `header`, and prints the score and
// hash to put into the test.
inline void writeGolden(GameSession& session, const std::string& path, const std::string& header, int score,
                        std::uint64_t hash) {
    std::ofstream(path, std::ios::binary) << header << session.script();
    std::printf("golden: score %d, hash %llu\n", score, static_cast<unsigned long long>(hash));
}

// Runs the script at `path` line by line, comments and blank lines passed over. False, with a test
// failure, when a line fails or the script is too short to hold a game (a file missing or cut).
inline bool replayGolden(GameSession& session, const std::string& path) {
    std::istringstream script(gametest::readFile(path));
    int lines = 0;
    for (std::string line; std::getline(script, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (!session.run(line)) return false;
        ++lines;
    }
    if (lines <= 20) {
        ADD_FAILURE() << path << ": " << lines << " command lines, too few for a game";
        return false;
    }
    return true;
}

}  // namespace minigametest
