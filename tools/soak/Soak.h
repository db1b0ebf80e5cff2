#pragma once

// The in-process soak: the whole game on the headless backend, driven by the monkey through the
// simulator's own command runner, with every invariant checked after every step.
//
// A run is a series of lives on one data directory. A life is one process of the game: it starts
// with `launch` and ends when the monkey kills it (the script's `quit`) or the run ends. A kill
// drops the store without flushing and tears the engine down, as the system's kill does, and the
// next life opens the same directory with a clock that goes on from where the last one stopped.
// Everything comes from the seed: the monkey's choices, each life's seed for the game's generator,
// the start times. A life is therefore exactly one run of quillo-sim, and a failing run prints the
// shell script of those runs (reproductionScript).

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/soak/Care.h"
#include "tools/soak/Monkey.h"

namespace quillo::soak {

struct SoakOptions {
    std::uint64_t seed = 1;
    double gameHours = 3.0;            // stop once this much game time has run as frames
    std::uint64_t maxSteps = 1000000;  // or after this many steps
    // Where the lives keep their store; empty: a fresh temporary directory, removed at the end.
    std::filesystem::path dataDirectory;
    // The steps are appended here as they run (see readJournal), so that even a crash of the soak
    // itself leaves what reproduces it. Empty: no journal.
    std::filesystem::path journal;
    std::time_t startTime = 0;  // the first life's wall clock; 0: 2026-06-01 09:00 local time
    MonkeyWeights weights;
    // Called after each step, before the checks (tests use it to break an invariant on purpose).
    std::function<void(std::uint64_t step)> afterStep;
    std::ostream* progress = nullptr;  // a line every few thousand steps when set
};

// One process of the game.
struct Life {
    std::uint64_t seed = 0;          // quillo-sim --seed
    std::time_t start = 0;           // quillo-sim --time
    std::vector<std::string> lines;  // the script, `launch` first
};

struct SoakResult {
    bool ok = true;
    std::string failure;      // what broke, when !ok
    std::vector<Life> lives;  // every life so far; the failure is after the last line of the last
    std::uint64_t steps = 0;  // script lines run, launches included
    std::uint64_t frames = 0;
    double gameSeconds = 0;       // game time run as frames
    double sleptSeconds = 0;      // wall clock moved forward without frames (sleep, time in background)
    double sleptBackSeconds = 0;  // wall clock set back
    std::uint64_t kills = 0;
    std::uint64_t storeChecks = 0;                  // stored values checked, all steps together
    std::uint64_t unknownKeys = 0;                  // stored keys outside the key catalogue, last check
    std::map<std::string, std::uint64_t> commands;  // steps by command
    // Steps by what was on the screen after them: the running scene's class, and the class of each
    // of its direct children that is a screen of its own (a dialog layer), as "Scene/Dialog".
    std::map<std::string, std::uint64_t> screens;
    std::uint64_t targetsSeen = 0;   // touchable widgets on the screen, summed over the steps
    std::uint64_t targetsNamed = 0;  // of those, the ones `press` can name
    // What the steps did for the pet (Care.h), and the sound effects they played, by file name:
    // what each kind of care sounds like shows which ones the monkey reached.
    CareCounts care;
    std::map<std::string, std::uint64_t> effects;
    // Mini-game results whose end-of-game contract was checked, by game index (1 to 6), and the
    // games the player took over.
    std::map<int, std::uint64_t> resultsChecked;
    std::uint64_t gamesPlayed = 0;
    std::uint64_t logWarnings = 0, logErrors = 0;
    std::vector<std::string> lastLogLines;  // the game's last log lines, for a failure report
};

SoakResult runSoak(const SoakOptions& options);

// A shell script that replays the run's lives with quillo-sim on one fresh data directory and
// dumps the state at the point of failure. `simulator` is the quillo-sim to use by default.
std::string reproductionScript(const SoakResult& result, const SoakOptions& options, std::string_view simulator);

// The journal a run writes: "life SEED START" lines, script lines, and a final "fail MESSAGE".
// Reads it back into lives (and the failure, when there is one); false when it cannot be read.
bool readJournal(const std::filesystem::path& journal, SoakResult& into);

// "YYYY-MM-DD HH:MM:SS" in local time, as quillo-sim --time takes it.
std::string localTimeText(std::time_t t);

}  // namespace quillo::soak
