// The first run of the whole game, headless, through the simulator's runner: the loading screen's
// progress, the naming scene, a typed name and a picked year, the living room; and the next launch,
// which goes straight to the living room. Also the example script examples/naming.sim, run by the
// built simulator over one data directory twice.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/ApplicationFactory.h"
#include "engine/asset/FileUtils.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "host/HostBridge.h"
#include "host/RecordingHost.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "support/GameTestSupport.h"
#include "support/ProcessText.h"
#include "toolkit/NodeLookup.h"
#include "tools/sim/Script.h"
#include "tools/sim/Simulator.h"

namespace {

using gametest::shellQuote;

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr std::time_t kStart = 1780000000;  // a spring morning in 2026

// Plays the game in this process through the simulator. What survives between launches is the
// store's directory; the simulator and the director are thrown away each time. The lists of scenes
// and loading texts belong to the test and keep growing until the test clears them.
class NamingScenario : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.ok());
        qe::FileUtils::getInstance().setResourceRoot(QUILLO_ASSET_ROOT);
    }
    void TearDown() override {
        sim_.reset();
        qe::Director::reset();
    }

    // A new process over the same data directory: everything in memory starts afresh.
    void launchGame() {
        // On the first launch there is no simulator yet and this does nothing. Later it ends the
        // old game before the director it ran on is reset.
        sim_.reset();
        qe::Director::reset();
        // Opens the store again on the same directory, so the new launch sees what the last one
        // saved.
        store_.reopen();
        // The search paths are shared by the whole process, so they are put back to the saved ones
        // before the next application starts.
        qe::FileUtils::getInstance().setSearchPaths(paths_.savedSearchPaths());
        quillo::sim::SimulatorOptions options;
        options.makeApplication = [] { return createQuilloApplication(); };
        options.startTime = kStart;
        // The simulator keeps writing to this stream, so the stream must outlive it. out_ is
        // declared before sim_ and is therefore destroyed after it.
        options.out = &out_;
        sim_ = std::make_unique<quillo::sim::Simulator>(std::move(options));
        command("launch");
    }
    // Runs one script line. A failed ASSERT leaves only this helper, so the test itself carries on
    // and fails at its next check too.
    void command(const std::string& line) {
        quillo::sim::LineResult parsed = quillo::sim::parseLine(line, 1);
        ASSERT_TRUE(parsed.command) << line;
        quillo::sim::Outcome outcome = sim_->execute(*parsed.command);
        ASSERT_TRUE(outcome.ok) << line << ": " << outcome.error;
    }

    // The scene in front: during a transition, the one coming in.
    static std::string frontClass() {
        // The result is empty without a scene, "->Room1" while Room1 is fading in, and "Room1"
        // once it has settled. The arrow lets a test tell a fade from a direct change of scene.
        qe::Scene* scene = qe::Director::getInstance().getRunningScene();
        if (!scene) return "";
        if (auto* transition = dynamic_cast<qe::TransitionScene*>(scene))
            return std::string("->") + (transition->getInScene() ? transition->getInScene()->className() : "?");
        return scene->className();
    }
    // Runs frames until `className` is in front (settled, not fading in); every front class and
    // every loading text seen on the way, each once in a row.
    bool runUntil(const std::string& className, double limitSeconds) {
        // One step is 1/120 s, so a limit of 20 s means at most 2400 steps of simulated time. The
        // check comes before the step, so a scene that is already in front returns at once and no
        // frame is run.
        for (int i = 0; i < static_cast<int>(limitSeconds * 120); ++i) {
            std::string front = frontClass();
            // Hundreds of frames on the loading screen leave one entry. A scene that comes back
            // later is listed again, because only the last entry is compared.
            if (scenes_.empty() || scenes_.back() != front) scenes_.push_back(front);
            if (front == className) return true;
            // The loading screen is in front, or fading out with its last text.
            qe::Scene* scene = qe::Director::getInstance().getRunningScene();
            // While the loading screen fades out, the running scene is the transition, so its
            // label is looked up in the outgoing scene. Otherwise a last text set just before the
            // fade would be missed.
            if (auto* transition = dynamic_cast<qe::TransitionScene*>(scene)) scene = transition->getOutScene();
            if (scene && std::string(scene->className()) == "LoadingScene")
                if (auto* label = dynamic_cast<qe::ui::Text*>(toolkit::findDescendant(scene, "label_loading")))
                    if (loadingTexts_.empty() || loadingTexts_.back() != label->getString())
                        loadingTexts_.push_back(label->getString());
            sim_->backend().runFor(1.0 / 120);
        }
        return false;
    }
    static DataManager& data() { return *DataManager::getInstance(); }

    gametest::ScopedResourcePaths paths_;
    std::shared_ptr<RecordingHost> host_ = std::make_shared<RecordingHost>();
    // Built from host_, so it has to be declared after it.
    gametest::ScopedHost hostInForce_{host_};
    // Opened here and again by each launch.
    gametest::FreshStore store_;
    // A reference into store_, so it has to stay below it in this class.
    const fs::path& dir_ = store_.directory();
    std::ostringstream out_;
    std::unique_ptr<quillo::sim::Simulator> sim_;
    std::vector<std::string> scenes_;
    std::vector<std::string> loadingTexts_;
};

TEST_F(NamingScenario, AFreshInstallationIsNamedAndArrivesInTheLivingRoom) {
    launchGame();
    ASSERT_TRUE(runUntil("AddNameVC", 20)) << ::testing::PrintToString(scenes_);
    // The progress in quarters, in order, before the naming scene.
    std::vector<std::string> quarters;
    // The label may show other texts too; only the quarters are kept. Comparing whole lists then
    // checks that each one was seen once and in this order.
    for (const std::string& t : loadingTexts_)
        if (t == "Loading 25 %" || t == "Loading 50 %" || t == "Loading 75 %" || t == "Loading 100 %")
            quarters.push_back(t);
    EXPECT_EQ(quarters, (std::vector<std::string>{"Loading 25 %", "Loading 50 %", "Loading 75 %", "Loading 100 %"}))
        << ::testing::PrintToString(loadingTexts_);
    EXPECT_EQ(scenes_, (std::vector<std::string>{"LoadingScene", "->AddNameVC", "AddNameVC"}));

    // The field has to be pressed before typing, because that is what attaches it to the keyboard.
    command("press nameTextField");
    command("type Quillo");
    command("press btNameOk");
    command("wait 1");
    EXPECT_EQ(data().getStringWithKey(keys::kNamePet), "Quillo");
    EXPECT_TRUE(data().getBoolWithKey(keys::kisAddName));
    // The year starts at 2001, as the next test shows. Two steps forward and one back leave one
    // step in total, and that step leads to the earlier year: 2001, 2000, 1999, then 2000 again.
    command("press nextAge");
    command("wait 0.3");
    command("press nextAge");
    command("wait 0.3");
    command("press backAge");
    command("wait 0.3");
    command("press btAgeOk");
    EXPECT_EQ(data().getStringWithKey(keys::kAgePet), "2000");
    EXPECT_TRUE(data().getBoolWithKey(keys::kisAddAge));
    // Cleared right after the press, so the first entry seen by runUntil is the fade that the
    // press has started.
    scenes_.clear();
    ASSERT_TRUE(runUntil("Room1", 3)) << ::testing::PrintToString(scenes_);
    EXPECT_EQ(scenes_.front(), "->Room1") << "a fade into the living room";
    qe::Scene* room = qe::Director::getInstance().getRunningScene();
    auto* name = dynamic_cast<qe::ui::Text*>(toolkit::findDescendant(room, "lbName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Quillo");

    // The next launch goes from the loading screen straight to the living room.
    scenes_.clear();
    // launchGame() doesn't clear these lists, so entries from the first launch would otherwise end
    // up in the comparison below.
    loadingTexts_.clear();
    launchGame();
    ASSERT_TRUE(runUntil("Room1", 20)) << ::testing::PrintToString(scenes_);
    // With both the name and the year stored, the naming scene must not appear, not even during a
    // fade.
    EXPECT_EQ(scenes_, (std::vector<std::string>{"LoadingScene", "->Room1", "Room1"}));
    EXPECT_EQ(data().getStringWithKey(keys::kNamePet), "Quillo");
    EXPECT_EQ(data().getStringWithKey(keys::kAgePet), "2000");
}

TEST_F(NamingScenario, ALaunchAfterTheNameButBeforeTheYearOpensTheYearPanel) {
    launchGame();
    ASSERT_TRUE(runUntil("AddNameVC", 20));
    command("press nameTextField");
    command("type Bo");
    command("press btNameOk");
    command("wait 1");
    command("quit");  // killed before the year was picked

    launchGame();
    ASSERT_TRUE(runUntil("AddNameVC", 20));
    command("wait 0.5");
    qe::Scene* scene = qe::Director::getInstance().getRunningScene();
    // The stored name makes the scene skip its name panel, and the missing year keeps the game
    // from going on to the living room.
    EXPECT_FALSE(toolkit::findDescendant(scene, "nameBG")->isVisible());
    EXPECT_TRUE(toolkit::findDescendant(scene, "ageBG")->isVisible());
    command("press btAgeOk");
    // No arrow was pressed, so this is the year the panel offers at first. The name comes from the
    // launch before.
    EXPECT_EQ(data().getStringWithKey(keys::kAgePet), "2001");
    EXPECT_EQ(data().getStringWithKey(keys::kNamePet), "Bo");
}

// --- the example script, through the built simulator ----------------------------------------------

struct SimRun {
    // Stays -1 unless the program ended by itself with an exit status.
    int status = -1;
    std::vector<std::string> lines;
    std::string err;
};

// Runs the simulator as a separate process and collects its output through two files in the work
// directory. A later run in the same directory overwrites them, so the results are read into
// memory before returning.
SimRun runSim(const fs::path& work, const fs::path& script, const fs::path& data) {
    const fs::path out = work / "out", err = work / "err";
    // The command goes through a shell, so each path is quoted; a space in a directory name would
    // otherwise split it. The fixed time keeps the run independent of today's date.
    std::string command = shellQuote(std::string(QUILLO_BIN_DIR) + "/quillo-sim") + " --data " +
                          shellQuote(data.string()) + " --time '2026-06-01 09:00:00' " + shellQuote(script.string()) +
                          " > " + shellQuote(out.string()) + " 2> " + shellQuote(err.string());
    SimRun run;
    int raw = std::system(command.c_str());
    // std::system returns a wait status and not the exit code. On Linux a raw value of 256 means
    // exit code 1, and a process ended by a signal gives -1 here.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream o(out);
    for (std::string line; std::getline(o, line);) run.lines.push_back(line);
    std::ifstream e(err);
    std::ostringstream text;
    text << e.rdbuf();
    run.err = text.str();
    return run;
}

TEST_F(NamingScenario, TheExampleScriptNamesThePetAndTheNextRunOpensTheLivingRoom) {
    // This test never calls launchGame(). The data directory lies within the fixture's own
    // directory, and both runs get the same path, which is how the second one finds the name.
    const fs::path data = dir_ / "data";
    SimRun first = runSim(dir_, fs::path(QUILLO_EXAMPLES_DIR) / "naming.sim", data);
    ASSERT_EQ(first.status, 0) << first.err;
    // Each line of output is one JSON record. The count has to be right before the records are
    // picked by position; the last one is the store.
    ASSERT_EQ(first.lines.size(), 4u) << first.err;
    EXPECT_EQ(Json::parse(first.lines[0])["class"], "AddNameVC");
    EXPECT_EQ(Json::parse(first.lines[2])["class"], "Room1");
    Json store = Json::parse(first.lines[3]);
    EXPECT_EQ(store["kNamePet"], "Quillo");
    // The dump holds flags as text, so this compares with the string "true" and not with a JSON
    // boolean.
    EXPECT_EQ(store["kisAddName"], "true");
    EXPECT_EQ(store["kAgePet"], "1999");
    EXPECT_EQ(store["kisAddAge"], "true");

    const fs::path again = dir_ / "again.sim";
    // The temporary stream is destroyed at the end of this statement, which writes the script to
    // disk and closes it before the simulator reads it.
    std::ofstream(again) << "launch\nwait 4\ndump tree\n";
    SimRun second = runSim(dir_, again, data);
    ASSERT_EQ(second.status, 0) << second.err;
    ASSERT_EQ(second.lines.size(), 1u);
    // The script doesn't touch any button, so only the stored name and year can have brought the
    // game to the living room.
    EXPECT_EQ(Json::parse(second.lines[0])["class"], "Room1");
}

}  // namespace
