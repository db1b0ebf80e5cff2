#pragma once

// The whole game, headless, through the simulator's runner, as quillo-sim plays a script: a fresh
// installation names its pet, opens the mini-game menu in the living room and starts a game. Every
// command run is kept as a script line, so that a played session can be written out as a replay.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/ApplicationFactory.h"
#include "engine/asset/FileUtils.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "host/RecordingHost.h"
#include "state/DataManager.h"
#include "support/GameTestSupport.h"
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

}  // namespace minigametest
