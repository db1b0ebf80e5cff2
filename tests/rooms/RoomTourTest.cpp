// The whole game toured as a player would, through the built simulator: launch, naming, the four
// rooms, a tickle, a slap, the profile and a new name, the background and back. Every step is
// followed by its dumps (tree, store, host, audio), and the whole output must equal the committed
// golden file line for line: any change in what the game shows, stores, asks of the host or plays
// shows up here.
//
// A change of behaviour on purpose refreshes the golden file in the same commit:
//   QUILLO_UPDATE_GOLDEN=1 ctest --preset release -R RoomTour
// and the commit message says what changed and why.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/support/TempDir.h"
#include "support/ProcessText.h"

namespace {

using gametest::shellQuote;

namespace fs = std::filesystem;

const fs::path kTourDir = QUILLO_ROOMS_TOUR_DIR;

std::vector<std::string> readLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// At most `n` characters around the first place where `a` and `b` differ.
std::string around(const std::string& a, const std::string& b, std::size_t n = 160) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t from = at > n / 2 ? at - n / 2 : 0;
    return "at column " + std::to_string(at) + "\n  golden: ..." + b.substr(from, n) + "...\n  now:    ..." +
           a.substr(from, n) + "...";
}

TEST(RoomTour, TheToursDumpsEqualTheGoldenFile) {
    qe::test::TempDir dir;
    const fs::path out = dir.path() / "out", err = dir.path() / "err";
    // A fixed local time zone, start time and seed: the same frames, dates and draws on every run.
    const std::string line = "TZ=UTC " + shellQuote(std::string(QUILLO_BIN_DIR) + "/quillo-sim") +
                             " --time \"2026-06-05 10:00:00\" --seed 7 --data " +
                             shellQuote((dir.path() / "data").string()) + " " +
                             shellQuote((kTourDir / "tour.sim").string()) + " > " + shellQuote(out.string()) + " 2> " +
                             shellQuote(err.string());
    const int raw = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    ASSERT_EQ(WEXITSTATUS(raw), 0) << readAll(err);

    const fs::path golden = kTourDir / "tour.golden";
    if (const char* update = std::getenv("QUILLO_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        fs::copy_file(out, golden, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "golden file written: " << golden;
    }

    const std::vector<std::string> now = readLines(out), expected = readLines(golden);
    ASSERT_FALSE(expected.empty()) << golden << " is missing or empty";
    const std::size_t common = std::min(now.size(), expected.size());
    for (std::size_t i = 0; i < common; ++i)
        ASSERT_TRUE(now[i] == expected[i]) << "output line " << i + 1 << " differs " << around(now[i], expected[i]);
    EXPECT_EQ(now.size(), expected.size()) << "the tour printed a different number of dump lines";
}

}  // namespace
