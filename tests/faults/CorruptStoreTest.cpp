// A store file damaged on disk (cut short, emptied, overwritten with garbage, a flipped bit) and the
// game launched on it: one log line, the bad file kept aside byte for byte, and the game starts
// from the last good copy when there is one, else from the first-run defaults.

#include <gtest/gtest.h>

#include <random>

#include "faults/SimProcess.h"
#include "state/GameKeys.h"

namespace {

using namespace faults;
namespace fs = std::filesystem;

enum class Damage { Truncated, Emptied, Garbage, HeaderOnly, FlippedBit, TextModeCopy };
enum class Backup { None, AlsoDamaged, Good };

struct Case {
    const char* name;
    Damage damage;
    Backup backup;
};

std::string damaged(const std::string& bytes, Damage damage) {
    switch (damage) {
        case Damage::Truncated:
            return bytes.substr(0, bytes.size() / 2);
        case Damage::Emptied:
            return {};
        case Damage::Garbage: {
            std::mt19937 random(7);
            std::string junk(bytes.size(), '\0');
            for (char& c : junk) c = static_cast<char>(random());
            return junk;
        }
        case Damage::HeaderOnly:
            return bytes.substr(0, 24);
        case Damage::FlippedBit: {
            std::string copy = bytes;
            copy[copy.size() - 10] = static_cast<char>(copy[copy.size() - 10] ^ 0x04);
            return copy;
        }
        case Damage::TextModeCopy: {
            std::string copy;
            for (char c : bytes) {
                if (c == '\n') copy += '\r';
                copy += c;
            }
            return copy;
        }
    }
    return bytes;
}

// The files in `dir` whose names start with `prefix`.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
}

class CorruptStore : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::string name = GetParam().name;
        dir_ = fs::temp_directory_path() / ("quillo-corrupt-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "launch.sim") << "launch\n";
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    SimRun launch(const fs::path& data) {
        Spawn s;
        s.args = {
            "--data", data.string(), "--time", "2026-06-01 09:00:00", "--seed", "7", (dir_ / "launch.sim").string()};
        s.output = dir_ / "sim.log";
        return runSim(s);
    }

    fs::path dir_;
};

TEST_P(CorruptStore, StartsFromTheLastGoodStateAndKeepsTheBadFile) {
    const Case& c = GetParam();
    const fs::path data = dir_ / "data";
    ASSERT_EQ(launch(data).status, 0);
    // A player with coins and a named pet; the name is the last value written, so the backup (the
    // generation before the last flush) has the coins but not the name.
    {
        qe::SettingsStore::openShared(data);
        DataManager::resetInstance();
        DataManager::getInstance()->setIntergerWithKey(keys::kSoXu, 120);
        DataManager::getInstance()->setStringWithKey(keys::kNamePet, "Quillo");
        qe::SettingsStore::closeShared();
        DataManager::resetInstance();
    }
    const fs::path mainFile = data / qe::SettingsStore::kFileName;
    const fs::path backupFile = data / qe::SettingsStore::kBackupName;
    ASSERT_TRUE(fs::exists(backupFile));
    const std::string bad = damaged(readFile(mainFile), c.damage);
    fs::remove(mainFile);  // the backup is a second name of an older file; write a new one
    std::ofstream(mainFile, std::ios::binary) << bad;
    std::string badBackup;
    if (c.backup == Backup::None) fs::remove(backupFile);
    if (c.backup == Backup::AlsoDamaged) {
        badBackup = damaged(readFile(backupFile), c.damage);
        fs::remove(backupFile);
        std::ofstream(backupFile, std::ios::binary) << badBackup;
    }

    fs::remove(dir_ / "sim.log");
    SimRun run = launch(data);
    const std::string log = readFile(dir_ / "sim.log");
    ASSERT_TRUE(run.exited && run.status == 0) << log;

    // One line says what was wrong and where the file went.
    EXPECT_NE(log.find("settings store: settings.qstore does not validate"), std::string::npos) << log;
    std::vector<fs::path> aside =
        filesStartingWith(data, std::string(qe::SettingsStore::kFileName) + qe::SettingsStore::kCorruptSuffix);
    ASSERT_EQ(aside.size(), 1u) << log;
    EXPECT_EQ(readFile(aside[0]), bad) << "the bad file is kept as it was";
    if (c.backup == Backup::AlsoDamaged) {
        std::vector<fs::path> backupAside =
            filesStartingWith(data, std::string(qe::SettingsStore::kBackupName) + qe::SettingsStore::kCorruptSuffix);
        ASSERT_EQ(backupAside.size(), 1u) << log;
        EXPECT_EQ(readFile(backupAside[0]), badBackup);
    }

    // The store the launch left validates and every value in it deciphers.
    Plain now = readStore(data);
    for (const auto& [key, value] : now) EXPECT_TRUE(value) << key << " does not decipher";
    auto get = [&](const char* key) { return now.count(key) ? now.at(key) : std::nullopt; };
    EXPECT_EQ(get(keys::kIsFirstSetting), std::optional<std::string>("true"));
    EXPECT_EQ(get(keys::kLevelPet), std::optional<std::string>("1"));
    EXPECT_EQ(get(keys::kPerNo), std::optional<std::string>("50"));
    if (c.backup == Backup::Good) {
        EXPECT_NE(log.find("restored"), std::string::npos) << log;
        EXPECT_EQ(get(keys::kSoXu), std::optional<std::string>("120")) << "the coins come back from the backup";
        EXPECT_EQ(get(keys::kNamePet), std::nullopt) << "only the last write is lost";
    } else {
        EXPECT_NE(log.find("starting empty"), std::string::npos) << log;
        // The first-run defaults: no coins, no name.
        EXPECT_EQ(get(keys::kSoXu), std::nullopt);
        EXPECT_EQ(get(keys::kNamePet), std::nullopt);
        EXPECT_EQ(get("kEventDone2"), std::optional<std::string>("true"));
    }
}

INSTANTIATE_TEST_SUITE_P(Damages, CorruptStore,
                         ::testing::Values(Case{"truncated", Damage::Truncated, Backup::None},
                                           Case{"emptied", Damage::Emptied, Backup::None},
                                           Case{"garbage", Damage::Garbage, Backup::None},
                                           Case{"header_only", Damage::HeaderOnly, Backup::None},
                                           Case{"flipped_bit", Damage::FlippedBit, Backup::None},
                                           Case{"text_mode_copy", Damage::TextModeCopy, Backup::None},
                                           Case{"truncated_both", Damage::Truncated, Backup::AlsoDamaged},
                                           Case{"garbage_both", Damage::Garbage, Backup::AlsoDamaged},
                                           Case{"emptied_good_backup", Damage::Emptied, Backup::Good},
                                           Case{"garbage_good_backup", Damage::Garbage, Backup::Good}),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
