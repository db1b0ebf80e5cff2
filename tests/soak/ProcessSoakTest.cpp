// The process soak: real quillo-sim processes driven through their input and killed with SIGKILL
// while idle, in the middle of a command and during the launch; nothing they stored may be lost.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "state/DataManager.h"
#include "tools/soak/ProcessSoak.h"

namespace fs = std::filesystem;
using namespace quillo::soak;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kLives = 10;
#else
constexpr int kLives = 30;
#endif

class ProcessSoak : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quillo-process-soak-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(ProcessSoak, KilledProcessesLoseNothingTheyStored) {
    ProcessSoakOptions options;
    options.seed = 1;
    options.lives = kLives;
    options.simulator = QUILLO_BIN_DIR "/quillo-sim";
    options.dataDirectory = dir_ / "data";
    ProcessSoakResult result = runProcessSoak(options);
    ASSERT_TRUE(result.ok) << result.failure << "\n" << result.lastError;
    EXPECT_EQ(result.lives.size(), static_cast<std::size_t>(kLives));
    EXPECT_GT(result.idleKills, 0u);
    EXPECT_GT(result.busyKills + result.launchKills, 0u);
    EXPECT_GT(result.valuesCompared, 0u);
    EXPECT_EQ(result.valuesLost, 0u);
    // The lives name the pet and then play: they reach the rooms and the screens opened from them,
    // and their kills come on more screens than the naming one.
    EXPECT_GE(result.namings, 1u);
    EXPECT_GT(result.livesReaching["Room1"], 0u);
    std::size_t beyondTheRooms = 0, killedOn = 0;
    for (const auto& [screen, lives] : result.livesReaching)
        if (screen.find('/') != std::string::npos || screen.rfind("StoreVC", 0) == 0) ++beyondTheRooms;
    for (const auto& [screen, kills] : result.killsOn) killedOn += kills > 0 ? 1 : 0;
    EXPECT_GE(beyondTheRooms, 3u) << "dialogs and the store are reached";
    EXPECT_GE(killedOn, 4u) << "kills fall on many screens";
    std::printf(
        "process soak: %zu processes, %llu steps, killed %llu idle, %llu mid-command, %llu mid-launch; "
        "%llu values compared after kills, %llu lost\n",
        result.lives.size(), static_cast<unsigned long long>(result.steps),
        static_cast<unsigned long long>(result.idleKills), static_cast<unsigned long long>(result.busyKills),
        static_cast<unsigned long long>(result.launchKills), static_cast<unsigned long long>(result.valuesCompared),
        static_cast<unsigned long long>(result.valuesLost));
    for (const auto& [screen, lives] : result.livesReaching)
        std::printf("  %-28s reached by %3llu lives, %3llu kills while it showed\n", screen.c_str(),
                    static_cast<unsigned long long>(lives),
                    static_cast<unsigned long long>(result.killsOn.count(screen) ? result.killsOn.at(screen) : 0));
}

TEST_F(ProcessSoak, AValueDumpedButNeverSavedIsReportedLost) {
    // A stand-in for the game that reports a launched game's store it never writes to disk.
    std::string dump = "{";
    for (const char* key : {"kLevelPet", "kPerSleep", "kPerBan", "kPerBuon", "kPerVesinh", "kPerNo", "kSoXu"})
        dump +=
            std::string(dump.size() > 1 ? "," : "") + "\"" + key + "\":\"" + DataManager::encodeValue(key, "5") + "\"";
    dump += "}";
    const fs::path fake = dir_ / "forgetful-sim";
    std::ofstream(fake) << "#!/bin/sh\n"
                           "while read -r line; do\n"
                           "  case \"$line\" in\n"
                           "    'dump store --raw') echo '"
                        << dump
                        << "' ;;\n"
                           "    'dump tree') echo null ;;\n"
                           "    'dump targets') echo null ;;\n"
                           "    quit) exit 0 ;;\n"
                           "  esac\n"
                           "done\n";
    fs::permissions(fake, fs::perms::owner_all);
    ProcessSoakOptions options;
    options.seed = 3;
    options.lives = 5;
    options.simulator = fake;
    options.dataDirectory = dir_ / "data";
    ProcessSoakResult result = runProcessSoak(options);
    ASSERT_FALSE(result.ok);
    EXPECT_NE(result.failure.find("\"kLevelPet\" is lost"), std::string::npos) << result.failure;
    EXPECT_GE(result.valuesLost, 1u);
}

TEST_F(ProcessSoak, AGameThatEndsByItselfIsReported) {
    // A stand-in that reads the launch and dies, as a crashing game would.
    const fs::path fake = dir_ / "crashing-sim";
    std::ofstream(fake) << "#!/bin/sh\nread -r line\nexit 3\n";
    fs::permissions(fake, fs::perms::owner_all);
    ProcessSoakOptions options;
    options.lives = 3;
    options.simulator = fake;
    options.dataDirectory = dir_ / "data";
    options.seed = 2;  // not every one of its three launches is among those killed on purpose
    ProcessSoakResult result = runProcessSoak(options);
    ASSERT_FALSE(result.ok);
    EXPECT_NE(result.failure.find("ended by itself"), std::string::npos) << result.failure;
}

}  // namespace

namespace {

TEST(ProcessSoakNaming, ThePetIsNamedOnlyOnAScreenThatTakesTouches) {
    GameView naming;
    naming.targets = {{{320, 600}, "nameTextField"}, {{320, 400}, "btNameOk"}};
    GameView age;
    age.targets = {{{320, 400}, "btAgeOk"}, {{500, 600}, "nextAge"}};
    GameView room;
    room.targets = {{{90, 75}, "bt_room1"}};
    SoakRandom random(4);

    const std::vector<std::string> name = namingLines(naming, {"AddNameVC"}, random);
    ASSERT_EQ(name.size(), 4u);
    EXPECT_EQ(name[0], "press nameTextField");
    EXPECT_EQ(name[1].rfind("type ", 0), 0u) << name[1];
    EXPECT_EQ(name[2], "press btNameOk");
    const std::vector<std::string> year = namingLines(age, {"AddNameVC"}, random);
    ASSERT_GE(year.size(), 2u);
    EXPECT_EQ(year[year.size() - 2], "press btAgeOk");
    // Still coming in: the field would not take the keyboard, and the name typed next would fail.
    EXPECT_TRUE(namingLines(naming, {"TransitionFade"}, random).empty());
    EXPECT_TRUE(namingLines(room, {"Room1"}, random).empty());
}

}  // namespace
