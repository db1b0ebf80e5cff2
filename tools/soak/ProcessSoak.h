#pragma once

// The process soak: the monkey drives real quillo-sim processes on one data directory through
// their standard input, and kills them with SIGKILL, either while they wait for the next command
// (the store must then read back exactly as the game last dumped it) or in the middle of a command
// or a launch (every value dumped before must still be there and decipher). Each new process is
// a relaunch on the same directory. The view of the screen comes from `dump targets`: the monkey
// touches the widgets it finds there as the in-process monkey does, whatever screens exist. A pet
// that has no name yet is named first (a name typed and confirmed, a year picked and confirmed),
// so that the lives play the whole game and their kills fall anywhere in it.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/soak/Soak.h"

namespace quillo::soak {

struct ProcessSoakOptions {
    std::uint64_t seed = 1;
    int lives = 20;                       // processes started
    int maxStepsPerLife = 200;            // a life that the monkey does not end is killed after this many
    std::filesystem::path simulator;      // quillo-sim
    std::filesystem::path dataDirectory;  // required
    std::time_t startTime = 0;            // 0: 2026-06-01 09:00 local time
    double answerTimeout = 120;           // seconds a dump may take before the game counts as hung
};

struct ProcessSoakResult {
    bool ok = true;
    std::string failure;
    std::vector<Life> lives;  // the scripts as sent; a kill in the middle of a line is a comment after it
    std::uint64_t steps = 0;
    std::uint64_t idleKills = 0;       // killed while waiting for a command
    std::uint64_t busyKills = 0;       // killed while running a command
    std::uint64_t launchKills = 0;     // killed during the launch sequence
    std::uint64_t quits = 0;           // ended by the script's quit
    std::uint64_t valuesCompared = 0;  // stored values compared after kills
    std::uint64_t valuesLost = 0;      // of those, lost or changed where they must not be
    std::uint64_t valuesChecked = 0;   // stored values checked in the dumps
    std::string lastError;             // the standard error of the failing process, last lines
    std::uint64_t namings = 0;         // pets named (a name and a year confirmed)
    CareCounts care;                   // what the steps did for the pet, from the dumps
    // Per screen (as Simulator::screens names it): how many lives reached it, and how many kills
    // came while it showed.
    std::map<std::string, std::uint64_t> livesReaching;
    std::map<std::string, std::uint64_t> killsOn;
};

ProcessSoakResult runProcessSoak(const ProcessSoakOptions& options);

// The lines that name the pet when the screen asks for it (`view`, with the `screens` showing): a
// name typed and confirmed, or a year picked and confirmed. Empty when the screen asks for neither,
// and while it is still coming in with a transition.
std::vector<std::string> namingLines(const GameView& view, const std::vector<std::string>& screens, SoakRandom& random);

}  // namespace quillo::soak
