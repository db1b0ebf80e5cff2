// Real game processes killed in the middle of their saving. The first launch writes its burst of
// first-run defaults and daily draws; a later launch on a new day redraws the missions and events.
// A process is killed at each file operation of that saving in turn (through the kill point
// preloaded into it), and at random moments by the test. After every kill the store must read, for
// every key, as either the state before the launch or the state after it, and a relaunch must
// complete what the killed launch began, losing nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>

#include "faults/SimProcess.h"
#include "state/GameKeys.h"

namespace {

using namespace faults;
namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
// Under the sanitizers each process starts several times slower: every other kill point, and
// fewer random kills.
constexpr int kPointStride = kSanitized ? 3 : 1;
constexpr int kRandomKills = kSanitized ? 12 : 40;

constexpr const char* kDay1 = "2026-06-01 09:00:00";
constexpr const char* kDay2 = "2026-06-02 08:30:00";
constexpr const char* kSeed = "7";

// Values the daily draws choose at random; a relaunch may draw them differently.
const std::set<std::string> kDrawn = {"kDailyNum1", "kDailyNum2", "kDailyNum3", "kEventShare"};

// Keys the first-run defaults write in their one flush.
std::set<std::string> firstRunKeys(const Plain& complete) {
    std::set<std::string> keys;
    for (const auto& [key, value] : complete) {
        const KeyDef* def = GameKeys::find(key);
        if (def && (def->firstRun == FirstRun::Value || def->firstRun == FirstRun::FoodGrowth ||
                    def->firstRun == FirstRun::Now || def->firstRun == FirstRun::NowMinus3Hours))
            keys.insert(key);
    }
    return keys;
}

struct Tally {
    int kills = 0;       // processes killed during a launch
    int relaunches = 0;  // relaunches after a kill (one for each distinct state left behind)
    int checks = 0;      // keys compared after a kill
    int lost = 0;        // values neither before nor after, or lost by the relaunch
    std::vector<std::string> problems;
    void problem(std::string p) {
        ++lost;
        if (problems.size() < 12) problems.push_back(std::move(p));
    }
};

class LaunchKill : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("quillo-faults-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        script_ = root_ / "launch.sim";
        std::ofstream(script_) << "launch\n";
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root_);
    }

    Spawn launchAt(const fs::path& data, const char* time) const {
        Spawn s;
        s.args = {"--data", data.string(), "--time", time, "--seed", kSeed, script_.string()};
        s.output = root_ / "sim.log";
        return s;
    }

    // The same launch with the kill point preloaded.
    Spawn killPointLaunch(const fs::path& data, const char* time, long at, const fs::path& countFile) const {
        Spawn s = launchAt(data, time);
        withKillPoint(s, data, at, countFile);
        return s;
    }

    // Runs a launch to its end and reads the store it leaves.
    Plain launchToEnd(const fs::path& data, const char* time) {
        SimRun run = runSim(launchAt(data, time));
        EXPECT_TRUE(run.exited && run.status == 0) << readFile(root_ / "sim.log");
        return readStore(data);
    }

    // After a kill: every key reads as before the launch or as after it.
    void checkOldOrNew(const Plain& now, const Plain& before, const Plain& after, const std::string& where, Tally& t) {
        std::set<std::string> keys;
        for (const Plain* p : {&now, &before, &after})
            for (const auto& [key, value] : *p) keys.insert(key);
        for (const std::string& key : keys) {
            ++t.checks;
            auto get = [&](const Plain& p) -> std::optional<std::string> {
                auto it = p.find(key);
                if (it == p.end()) return std::nullopt;
                return it->second ? *it->second : std::string("(undecipherable)");
            };
            std::optional<std::string> n = get(now), b = get(before), a = get(after);
            if (n == b || n == a || (kDrawn.count(key) && n)) continue;
            t.problem(where + ": \"" + key + "\" reads " + show(n) + ", neither " + show(b) + " nor " + show(a));
        }
        // The first-run defaults are one write: all of them or none.
        auto first = now.find(keys::kIsFirstSetting);
        if (first != now.end() && first->second == std::optional<std::string>("true")) {
            for (const std::string& key : firstRunKeys(after)) {
                auto it = now.find(key);
                if (it == now.end() || it->second != after.at(key))
                    t.problem(where + ": first-run marker stored without \"" + key + "\"");
            }
        }
    }

    // After the relaunch: the launch is complete, as if it had never been interrupted (apart from
    // the random draws, which may differ but must be whole).
    void checkComplete(const Plain& relaunched, const Plain& after, const std::string& where, Tally& t) {
        for (const auto& [key, value] : after) {
            auto it = relaunched.find(key);
            if (it == relaunched.end()) {
                t.problem(where + ", relaunched: \"" + key + "\" missing (should be " + show(value) + ")");
            } else if (!it->second) {
                t.problem(where + ", relaunched: \"" + key + "\" does not decipher");
            } else if (!kDrawn.count(key) && it->second != value) {
                t.problem(where + ", relaunched: \"" + key + "\" is " + show(it->second) + ", should be " +
                          show(value));
            }
        }
        for (const auto& [key, value] : relaunched)
            if (!after.count(key)) t.problem(where + ", relaunched: unexpected \"" + key + "\"");
        std::set<std::string> games;
        for (const char* slot : {"kDailyNum1", "kDailyNum2", "kDailyNum3"}) {
            auto it = relaunched.find(slot);
            if (it != relaunched.end() && it->second) games.insert(*it->second);
        }
        if (games.size() != 3) t.problem(where + ", relaunched: the three missions are not three different games");
    }

    // The files a launch reads the store from, names and bytes.
    static std::string storeFiles(const fs::path& data) {
        std::string all;
        for (const char* name : {qe::SettingsStore::kFileName, qe::SettingsStore::kBackupName}) {
            if (!fs::exists(data / name)) continue;
            const std::string bytes = readFile(data / name);
            all += std::string(name) + ":" + std::to_string(bytes.size()) + ":" + bytes;
        }
        return all;
    }

    // Kills the launch at each file operation in turn (every `stride`-th), checking each time.
    Tally killAtEveryOperation(const fs::path& before, const char* time, const Plain& old, const Plain& after,
                               int stride) {
        Tally t;
        // How many operations an uninterrupted launch makes.
        fs::path probe = root_ / "probe";
        fs::remove_all(probe);
        if (fs::exists(before)) fs::copy(before, probe, fs::copy_options::recursive);
        fs::path countFile = root_ / "count";
        SimRun counted = runSim(killPointLaunch(probe, time, 0, countFile));
        EXPECT_TRUE(counted.exited && counted.status == 0);
        long operations = std::atol(readFile(countFile).c_str());
        EXPECT_GT(operations, 10) << "the launch saves in more than a few file operations";

        // Many kill points leave the same files behind (every step of one flush before its rename,
        // for instance); the relaunch of each distinct state is run once.
        std::set<std::string> relaunched;
        for (long at = 1; at <= operations; at += stride) {
            fs::path data = root_ / ("kill-" + std::to_string(at));
            fs::remove_all(data);
            if (fs::exists(before)) fs::copy(before, data, fs::copy_options::recursive);
            SimRun run = runSim(killPointLaunch(data, time, at, {}));
            if (!run.killed) {
                t.problem("operation " + std::to_string(at) + ": the process was not killed");
                continue;
            }
            ++t.kills;
            const std::string where = "killed at operation " + std::to_string(at) + " of " + std::to_string(operations);
            const std::string files = storeFiles(data);
            checkOldOrNew(readStore(data), old, after, where, t);
            if (relaunched.insert(files).second) {
                ++t.relaunches;
                checkComplete(launchToEnd(data, time), after, where, t);
            }
            fs::remove_all(data);
        }
        return t;
    }

    void report(const char* what, const Tally& t) {
        std::printf("%s: %d kills, %d relaunches, %d keys compared, %d values lost\n", what, t.kills, t.relaunches,
                    t.checks, t.lost);
        RecordProperty("kills", t.kills);
        RecordProperty("values_lost", t.lost);
        std::string all;
        for (const std::string& p : t.problems) all += "  " + p + "\n";
        EXPECT_EQ(t.lost, 0) << all;
    }

    fs::path root_, script_;
};

TEST_F(LaunchKill, FirstLaunchKilledAtEveryFileOperation) {
    const Plain after = launchToEnd(root_ / "reference", kDay1);
    ASSERT_FALSE(after.empty());
    Tally t = killAtEveryOperation(root_ / "none", kDay1, Plain{}, after, kPointStride);
    report("first launch, kill point at every file operation", t);
}

TEST_F(LaunchKill, NewDayLaunchKilledAtEveryFileOperation) {
    // Yesterday's game: launched, a mission claimed and some coins earned.
    fs::path yesterday = root_ / "yesterday";
    launchToEnd(yesterday, kDay1);
    {
        qe::SettingsStore::openShared(yesterday);
        DataManager::resetInstance();
        DataManager* data = DataManager::getInstance();
        data->setIntergerWithKey(keys::kDailyState, 3);
        data->setIntergerWithKey(keys::kDailyNumClaim, 0);
        data->setIntergerWithKey(keys::kSoXu, 120);
        data->setBoolWithKey(keys::numbered(keys::kEventCell, 1), true);
        qe::SettingsStore::closeShared();
        DataManager::resetInstance();
    }
    const Plain old = readStore(yesterday);
    fs::path reference = root_ / "reference";
    fs::copy(yesterday, reference, fs::copy_options::recursive);
    const Plain after = launchToEnd(reference, kDay2);
    ASSERT_EQ(after.at(keys::kDailyState), std::optional<std::string>("1")) << "the new day resets the missions";
    Tally t = killAtEveryOperation(yesterday, kDay2, old, after, kPointStride);
    report("new-day launch, kill point at every file operation", t);
}

TEST_F(LaunchKill, FirstLaunchKilledAtRandomMoments) {
    const Plain after = launchToEnd(root_ / "reference", kDay1);
    // How long an uninterrupted process lives; the kills fall anywhere in it.
    auto began = std::chrono::steady_clock::now();
    launchToEnd(root_ / "timing", kDay1);
    const auto lifetime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);

    std::mt19937_64 random(20261223);
    Tally t;
    int empty = 0, partial = 0, whole = 0;
    for (int i = 0; i < kRandomKills; ++i) {
        fs::path data = root_ / ("random-" + std::to_string(i));
        auto delay = std::chrono::microseconds(std::uniform_int_distribution<long>(0, lifetime.count())(random));
        Spawn s = launchAt(data, kDay1);
        s.killAfter = delay;
        SimRun run = runSim(s);
        if (run.killed) ++t.kills;
        Plain now = readStore(data);
        if (now.empty())
            ++empty;
        else if (now.size() < after.size())
            ++partial;
        else
            ++whole;
        const std::string where = "killed " + std::to_string(delay.count()) + " us after the start";
        checkOldOrNew(now, Plain{}, after, where, t);
        ++t.relaunches;
        checkComplete(launchToEnd(data, kDay1), after, where, t);
        fs::remove_all(data);
    }
    std::printf("random kills: %d before any value was stored, %d part way through the launch, %d after it\n", empty,
                partial, whole);
    report("first launch, killed at random moments", t);
}

}  // namespace
