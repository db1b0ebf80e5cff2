// One game's result (its coins, its best score and the daily mission's step) reaches the disk in
// one store transaction: the real quillo-sim plays the golden replay and is killed at each file
// operation from the last step before the game ends to the end of the script; after every kill
// the three values read as before the result or as after it, never a mix.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "faults/SimProcess.h"
#include "support/GameTestSupport.h"

namespace {

namespace fs = std::filesystem;

const char* const kGolden = QUILLO_TEST_DATA_DIR "/../minigames/data/stickhero-golden.sim";

struct Result {
    std::string coins, best, mission;
    bool operator==(const Result&) const = default;
};

std::string value(const faults::Plain& plain, const std::string& key) {
    auto it = plain.find(key);
    return it == plain.end() ? "(absent)" : faults::show(it->second);
}

Result resultIn(const fs::path& dir) {
    const faults::Plain plain = faults::readStore(dir);
    return {value(plain, "kSoXu"), value(plain, "kHighScore3"), value(plain, "kDailyState")};
}

class ResultKill : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("quillo-result-kill-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        std::ifstream in(kGolden);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') lines_.push_back(line);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Writes the first `count` lines of the golden script and runs it on a fresh data directory,
    // counting the file operations (or killing at operation `killAt`).
    faults::SimRun play(const std::string& name, std::size_t count, int killAt, int* operations) {
        const fs::path dir = root_ / name;
        fs::create_directories(dir);
        const fs::path script = root_ / (name + ".sim");
        std::ofstream out(script);
        for (std::size_t i = 0; i < count && i < lines_.size(); ++i) out << lines_[i] << "\n";
        out.close();
        const fs::path counter = root_ / (name + ".count");
        faults::Spawn spawn;
        spawn.args = {"--seed", "7", "--data", dir.string(), script.string()};
        spawn.env = {{"LD_PRELOAD", QUILLO_KILLPOINT_LIB},
                     {"QUILLO_KILLPOINT_DIR", dir.string()},
                     {"QUILLO_KILLPOINT_COUNT", counter.string()}};
        if (killAt > 0) spawn.env.emplace_back("QUILLO_KILLPOINT_AT", std::to_string(killAt));
        // Under the sanitizers the preloaded kill point comes before their runtime.
        const char* asan = std::getenv("ASAN_OPTIONS");
        spawn.env.emplace_back("ASAN_OPTIONS",
                               std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0");
        faults::SimRun run = faults::runSim(spawn);
        if (operations) *operations = std::stoi("0" + faults::readFile(counter));
        return run;
    }

    fs::path root_;
    std::vector<std::string> lines_;
};

TEST_F(ResultKill, AKillAtAnyFileOperationLeavesTheWholeResultOrNone) {
    ASSERT_GT(lines_.size(), 20u);
    // The game ends in the script's last wait.
    int all = 0, beforeEnd = 0;
    ASSERT_TRUE(play("whole", lines_.size(), 0, &all).exited);
    ASSERT_TRUE(play("before", lines_.size() - 1, 0, &beforeEnd).exited);
    const Result before = resultIn(root_ / "before");
    const Result after = resultIn(root_ / "whole");
    EXPECT_EQ(before, (Result{"(absent)", "(absent)", "\"1\""}));
    EXPECT_EQ(after, (Result{"\"18\"", "\"33\"", "\"2\""}));
    ASSERT_GT(all, beforeEnd) << "the result writes";
    for (int k = beforeEnd + 1; k <= all; ++k) {
        const std::string name = "kill" + std::to_string(k);
        faults::SimRun run = play(name, lines_.size(), k, nullptr);
        EXPECT_TRUE(run.killed) << "operation " << k;
        const Result seen = resultIn(root_ / name);
        EXPECT_TRUE(seen == before || seen == after) << "killed at operation " << k << ": coins " << seen.coins
                                                     << ", best " << seen.best << ", mission " << seen.mission;
    }
}

}  // namespace
