// The rooms in the whole game, headless, through the simulator's runner: the host hearing the
// player in the room in front, and a trip to the background and back, which refreshes the room in
// front exactly once. Also the example script examples/rooms.sim through the built simulator.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/ApplicationFactory.h"
#include "engine/asset/FileUtils.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/store/SettingsStore.h"
#include "host/HostBridge.h"
#include "host/HostCallbacks.h"
#include "host/RecordingHost.h"
#include "pet/PetAnimation.h"
#include "rooms/RoomBase.h"
#include "state/DataManager.h"
#include "support/ProcessText.h"
#include "tools/sim/Script.h"
#include "tools/sim/Simulator.h"

namespace {

using gametest::shellQuote;

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A fixed start time for the simulated clock, so the runs do not depend on the day they are made.
constexpr std::time_t kStart = 1780000000;

// Runs each test in a temporary directory with a recording host. The resource paths, the host, the
// director, the data and the store are shared by the whole process, so what SetUp replaces
// TearDown has to put back.
class RoomScenario : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillo-rooms-scenario-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own buffer
        // and the path can be taken only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        qe::FileUtils& files = qe::FileUtils::getInstance();
        // Saved before the root changes, since TearDown restores both values.
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.getSearchPaths();
        files.setResourceRoot(QUILLO_ASSET_ROOT);
        host_ = std::make_shared<RecordingHost>();
        // install() hands back the host that was there before, which is kept to be put back at the
        // end.
        previousHost_ = HostBridge::install(host_);
    }
    void TearDown() override {
        // The order matters: the simulator goes before the director it drives, and the store is
        // closed before its directory is deleted on the last line.
        sim_.reset();
        qe::Director::reset();
        DataManager::resetInstance();
        qe::SettingsStore::closeShared();
        HostBridge::install(previousHost_);
        qe::FileUtils& files = qe::FileUtils::getInstance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
        fs::remove_all(dir_);
    }

    // A fresh installation launched, the pet named, and the living room in front.
    void launchIntoTheLivingRoom() {
        // Clears what an earlier test left, then opens the store in the empty directory before the
        // data manager is reset, so the game starts as if just installed.
        qe::Director::reset();
        qe::SettingsStore::openShared(dir_);
        DataManager::resetInstance();
        quillo::sim::SimulatorOptions options;
        options.makeApplication = [] { return createQuilloApplication(); };
        options.startTime = kStart;
        options.out = &out_;
        // Lets a script line such as "host abcdef" reach the game's callbacks. An unknown name
        // returns false with a message, which makes the command fail instead of passing unnoticed.
        options.callHost = [](std::string_view name, std::optional<int> value, std::string& error) {
            if (HostCallbacks::invoke(name, value)) return true;
            error = "no host callback \"" + std::string(name) + "\"";
            return false;
        };
        sim_ = std::make_unique<quillo::sim::Simulator>(std::move(options));
        // Walks through the first start: the name, then the age, with waits for the screens in
        // between. The waits are simulated time.
        for (const char* line : {"launch", "wait 4", "press nameTextField", "type Quillo", "press btNameOk", "wait 1",
                                 "press btAgeOk", "wait 2"})
            command(line);
        // A fatal check here ends only this helper and not the test that called it, which is why
        // the tests check the room again before using it.
        ASSERT_NE(room(), nullptr);
        ASSERT_EQ(room()->roomNumber(), 1);
    }
    void command(const std::string& line) {
        quillo::sim::LineResult parsed = quillo::sim::parseLine(line, 1);
        // The parsed command is optional and is dereferenced on the next line, so a line that
        // cannot be parsed has to stop here.
        ASSERT_TRUE(parsed.command) << line;
        quillo::sim::Outcome outcome = sim_->execute(*parsed.command);
        ASSERT_TRUE(outcome.ok) << line << ": " << outcome.error;
    }
    // Gives null when the scene in front is not a room, for example during a white fade, when the
    // transition itself is the running scene.
    static RoomBase* room() { return dynamic_cast<RoomBase*>(qe::Director::getInstance().getRunningScene()); }
    // Gives an empty string when no room is in front. A room in front must be showing at least one
    // animation, as the last one is read.
    static std::string petAnimation() {
        RoomBase* r = room();
        const PetAnimation* pet = r ? r->shownAnimations().back() : nullptr;
        return pet ? pet->getAnimationName() : "";
    }

    fs::path dir_;
    fs::path savedRoot_;
    std::vector<std::string> savedPaths_;
    std::shared_ptr<RecordingHost> host_;
    // Owned here so that the earlier host stays alive while the recording one takes its place.
    std::shared_ptr<HostBridge> previousHost_;
    // The simulator is given a pointer to this stream, so it is declared first and outlives it.
    std::ostringstream out_;
    std::unique_ptr<quillo::sim::Simulator> sim_;
};

TEST_F(RoomScenario, TheHostHearingThePlayerPlaysListenInTheRoomInFront) {
    launchIntoTheLivingRoom();
    command("press bt_room2");
    // Longer than the 0.5 s fade, so the new room itself is the running scene.
    command("wait 1");
    ASSERT_NE(room(), nullptr);
    ASSERT_EQ(room()->roomNumber(), 2);
    std::vector<std::string> posted;
    // Listens to the events of all four rooms, so one sent to a room that is not in front would be
    // recorded as well.
    for (int n = 1; n <= 4; ++n)
        qe::Director::getInstance().getEventDispatcher().addCustomEventListener(
            "R" + std::to_string(n) + ".start_AniListen",
            [&posted](qe::EventCustom* e) { posted.push_back(e->getEventName()); });
    command("host abcdef");
    // Checked before any wait, so the event must be posted while the host command runs.
    EXPECT_EQ(posted, std::vector<std::string>{"R2.start_AniListen"});
    command("wait 0.2");
    EXPECT_EQ(petAnimation(), "Listen");
    command("wait 3");
    // The pet has no pressing need here, so it returns to its normal animation once the reaction
    // has played.
    EXPECT_EQ(petAnimation(), "Normal");
}

TEST_F(RoomScenario, GoingToTheBackgroundAndBackRefreshesTheRoomInFrontOnce) {
    launchIntoTheLivingRoom();
    command("press bt_room3");
    command("wait 1");
    RoomBase* before = room();
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(before->roomNumber(), 3);
    // Keeps the old room alive, so its address cannot be given to a new copy and spoil the count
    // of distinct rooms.
    qe::RefPtr<RoomBase> keep(before);
    std::vector<std::string> posted;
    for (int n = 1; n <= 4; ++n)
        qe::Director::getInstance().getEventDispatcher().addCustomEventListener(
            "R" + std::to_string(n) + ".refreshRoom",
            [&posted](qe::EventCustom* e) { posted.push_back(e->getEventName()); });

    command("background");
    command("sleep 600");
    command("foreground");
    std::set<const RoomBase*> rooms;
    // 240 steps of 1/120 s make 2 s. Looking after every single step also catches a copy that is
    // in front only briefly before being replaced again.
    for (int i = 0; i < 240; ++i) {
        sim_->backend().runFor(1.0 / 120);
        if (RoomBase* r = room()) rooms.insert(r);
    }
    EXPECT_EQ(posted, std::vector<std::string>{"R3.refreshRoom"});
    // The old room stays in front until the reload, so it is in the set too and has to be taken
    // out before the new copies are counted.
    rooms.erase(before);
    EXPECT_EQ(rooms.size(), 1u) << "one new copy of the bathroom";
    ASSERT_NE(room(), nullptr);
    EXPECT_NE(room(), before);
    EXPECT_EQ(room()->roomNumber(), 3);
    EXPECT_EQ(room()->didLoadCount(), 1);
}

// --- the example script, through the built simulator ----------------------------------------------

// The first animation file found in a dumped tree.
std::string firstAnimation(const Json& node) {
    // Searches depth first: a node's own animation wins over those of its children, and a tree
    // without any gives an empty string.
    if (node.contains("animation")) return node["animation"];
    if (node.contains("children"))
        for (const Json& child : node["children"])
            if (std::string found = firstAnimation(child); !found.empty()) return found;
    return "";
}

TEST_F(RoomScenario, TheRoomsExampleWalksThroughTheFourRoomsAndBack) {
    const fs::path out = dir_ / "out", err = dir_ / "err";
    // The paths are quoted for the shell, and the two output streams go to separate files so that
    // messages cannot mix with the JSON lines.
    std::string line = shellQuote(std::string(QUILLO_BIN_DIR) + "/quillo-sim") + " --data " +
                       shellQuote((dir_ / "data").string()) + " " +
                       shellQuote((fs::path(QUILLO_EXAMPLES_DIR) / "rooms.sim").string()) + " > " +
                       shellQuote(out.string()) + " 2> " + shellQuote(err.string());
    int raw = std::system(line.c_str());
    // system() returns a wait status, so the exit code may be read only after a normal exit has
    // been confirmed.
    ASSERT_TRUE(WIFEXITED(raw));
    std::ifstream e(err);
    std::stringstream errors;
    errors << e.rdbuf();
    ASSERT_EQ(WEXITSTATUS(raw), 0) << errors.str();

    std::vector<std::string> rooms;
    std::string bedroomAnimation;
    bool tickled = false, store = false;
    std::ifstream o(out);
    // Each output line is one JSON object, told apart by its keys: a dumped tree has a class and
    // children, a sound record has a kind, and the saved data has the pet's name.
    for (std::string text; std::getline(o, text);) {
        Json j = Json::parse(text);
        if (j.contains("class") && j.contains("children")) {
            rooms.push_back(j["class"]);
            if (j["class"] == "Room4") bedroomAnimation = firstAnimation(j);
        } else if (j.contains("kind")) {
            // Combined with what was found before, so later sound records cannot undo a match.
            tickled |= j.value("file", "") == "eff_touch_cu.mp3";
        } else if (j.contains("kNamePet")) {
            store = true;
            EXPECT_EQ(j["kNamePet"], "Quillo");
            // The saved data holds its flags as text, so the comparison is with the word and not
            // with a boolean.
            EXPECT_EQ(j["kIsRoom1"], "false") << "the first visit to the living room is over";
        }
    }
    // The tour as the tree dumps show it: the four rooms in order, then two dumps of the living
    // room after the return.
    EXPECT_EQ(rooms, (std::vector<std::string>{"Room1", "Room2", "Room3", "Room4", "Room1", "Room1"}));
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(bedroomAnimation.rfind("Listen_", 0), 0u) << bedroomAnimation;
    EXPECT_TRUE(tickled);
    // Without this, the checks on the saved data would be skipped silently if the script never
    // printed it.
    EXPECT_TRUE(store);
}

}  // namespace
