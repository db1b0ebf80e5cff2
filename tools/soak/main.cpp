// quillo-soak: the monkey soak. Runs the whole game headless under random input, system events,
// host callbacks, clock jumps and kills, checking the game's invariants after every step. See the
// README's "Reliability" section.
//
//   quillo-soak [--seed N | --seeds A-B] [--hours H] [--steps N] [--processes N] [--sim PATH] [--out DIR] [--quiet]
//   [--verbose]
//
// Each seed runs in a child process, so that even a crash of the game leaves this process to print
// the script that reproduces it. Exit status: 0 when every seed passed, 1 when one failed, 2 for bad
// options.

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "tools/soak/ProcessSoak.h"
#include "tools/soak/Soak.h"

namespace fs = std::filesystem;
using namespace quillo::soak;

namespace {

// The stream is a parameter because --help prints to standard output and a wrong option to
// standard error.
void usage(std::ostream& to) {
    to << "usage: quillo-soak [--seed N | --seeds A-B] [--hours H] [--steps N] [--processes N] [--sim PATH] [--out "
          "DIR] [--quiet] [--verbose]\n"
          "  --seed N      the seed of the run (default 1)\n"
          "  --seeds A-B   one run for each seed from A to B\n"
          "  --hours H     game time each run plays as frames (default 3)\n"
          "  --steps N     at most N steps a run (default: no limit)\n"
          "  --processes N after the in-process run, N real quillo-sim processes on one data\n"
          "                directory, driven through their input and killed with SIGKILL\n"
          "  --sim PATH    the quillo-sim a reproduction script calls (default: beside this program)\n"
          "  --out DIR     where a failing run's reproduction script is written (default: .)\n"
          "  --quiet       no progress lines\n"
          "  --verbose     also the steps by command and the screens the steps left the game on\n"
          "  --inject-fault KIND@STEP   a check of the harness itself: after step STEP, store a\n"
          "                negative coin balance (KIND coins) or crash the game (KIND crash)\n";
}

// Returns the exit status instead of exiting, so main can report and leave in one return
// statement.
int usageError(const std::string& message) {
    std::cerr << "quillo-soak: " << message << "\n";
    usage(std::cerr);
    return 2;
}

// Succeeds only if the entire text is one number that fits in 64 bits. An empty text, "-3" and
// "12x" are refused: from_chars takes no minus sign for an unsigned type, and for "12x" it stops
// before the end.
bool parseUnsigned(std::string_view text, std::uint64_t& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

// The link points at the running executable, so the neighbour is found whatever the working
// directory. If it cannot be read, the bare name is left to the shell's search path when the
// script runs.
fs::path besideMe(const char* name) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(name) : exe.parent_path() / name;
}

// The figures of one run, as the child hands them to the parent.
struct Figures {
    // False until a file says otherwise, so a child that died before writing its figures cannot
    // pass.
    bool ok = false;
    std::uint64_t steps = 0, frames = 0, lives = 0, kills = 0, checks = 0, warnings = 0, errors = 0;
    double gameSeconds = 0, slept = 0, sleptBack = 0, realSeconds = 0;
    // Filled by readFigures from the kind and name at the start of each line, so a new kind of
    // tally needs no new field here.
    std::uint64_t gamesPlayed = 0;
    // Steps by screen, care by kind, effects by file, results checked by game ("1" to "6").
    std::map<std::string, std::map<std::string, std::uint64_t>> tallies;
    // The process soak's.
    std::uint64_t processes = 0, processKills = 0, compared = 0, lost = 0;
    // Filled by the parent from the process soak's results; they do not pass through the figures
    // file.
    std::map<std::string, std::uint64_t> livesReaching, processCare;
};

// The first line is positional: readFigures reads the same thirteen values in the same order, so a
// value added or moved here must be changed there too. The steps by command are not written, as
// their keys can hold a space; the child prints those itself.
void writeFigures(const fs::path& file, const SoakResult& r, double realSeconds) {
    std::ofstream out(file);
    out << (r.ok ? 1 : 0) << ' ' << r.steps << ' ' << r.frames << ' ' << r.lives.size() << ' ' << r.kills << ' '
        << r.storeChecks << ' ' << r.logWarnings << ' ' << r.logErrors << ' ' << r.gameSeconds << ' ' << r.sleptSeconds
        << ' ' << r.sleptBackSeconds << ' ' << realSeconds << ' ' << r.gamesPlayed << '\n';
    // Then one "KIND NAME COUNT" line for each tally entry (names hold no spaces).
    for (const auto& [name, n] : r.screens) out << "screen " << name << ' ' << n << '\n';
    for (const auto& [name, n] : r.care) out << "care " << name << ' ' << n << '\n';
    for (const auto& [name, n] : r.effects) out << "effect " << name << ' ' << n << '\n';
    // The game index goes out as text, for instance `result 3 12`, and gameName turns it into a
    // name when it is printed.
    for (const auto& [game, n] : r.resultsChecked) out << "result " << game << ' ' << n << '\n';
}

// Returns false when the file is absent or its first line is incomplete, which is how the parent
// notices a child that crashed. The tallies are optional: the loop ends at the first entry it
// cannot read in full.
bool readFigures(const fs::path& file, Figures& f) {
    std::ifstream in(file);
    int ok = 0;
    if (!(in >> ok >> f.steps >> f.frames >> f.lives >> f.kills >> f.checks >> f.warnings >> f.errors >>
          f.gameSeconds >> f.slept >> f.sleptBack >> f.realSeconds >> f.gamesPlayed))
        return false;
    f.ok = ok == 1;
    std::string kind, name;
    std::uint64_t n = 0;
    while (in >> kind >> name >> n) f.tallies[kind][name] += n;
    return true;
}

// "name count; name count" of a tally, in the order of its names.
std::string tallyText(const std::map<std::string, std::uint64_t>& tally) {
    // The separator is put in front of each entry but the first, so flap 2 and jump 5 give "flap
    // 2; jump 5" with nothing trailing. An empty tally reads "none".
    std::string text;
    for (const auto& [name, n] : tally) text += (text.empty() ? "" : "; ") + name + " " + std::to_string(n);
    return text.empty() ? "none" : text;
}

const char* gameName(const std::string& index) {
    static constexpr const char* kNames[] = {"?",          "Flappy chicken", "Shooter", "Stick Hero",
                                             "Ninja Jump", "Swing chicken",  "Jump Up"};
    // atoi gives 0 for text that is not a number, so that falls outside 1 to 6 like any other
    // unknown index and yields "?".
    const int i = std::atoi(index.c_str());
    return i >= 1 && i <= 6 ? kNames[i] : kNames[0];
}

// The mini-game results checked, by game name.
std::string resultsText(const std::map<std::string, std::uint64_t>& byIndex) {
    // Grouped anew by name, so the output is in the order of the names and not of the indices;
    // unknown indices add up under "?".
    std::map<std::string, std::uint64_t> named;
    for (const auto& [index, n] : byIndex) named[gameName(index)] += n;
    return tallyText(named);
}

// Gives a failure text for a run whose journal holds no message, which is the case when the child
// ended before runSoak could record one.
std::string describeStatus(int status) {
    if (WIFSIGNALED(status)) return std::string("the game crashed (") + strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status)) return "the soak ended with status " + std::to_string(WEXITSTATUS(status));
    return "the soak ended abnormally";
}

}  // namespace

// Parses the options, then for each seed forks a child that plays and a parent that waits, reads
// the child's files, prints the figures and writes a script on failure. Parent and child share
// nothing after the fork but the scratch directory and the exit status. The process soak runs in
// the parent, and only for seeds whose child passed.
int main(int argc, char** argv) {
    std::uint64_t first = 1, last = 1, steps = 0, processes = 0;
    double hours = 3.0;
    std::string simulator = besideMe("quillo-sim").string();
    fs::path outDir = ".";
    bool quiet = false;
    bool verbose = false;
    std::string faultKind;
    std::uint64_t faultStep = 0;

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i on to the option's argument, so the loop does not take that argument for an
        // option. At the end of the command line it gives an empty string, which the options that
        // use it refuse.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "-h" || arg == "--help") {
            usage(std::cout);
            return 0;
        } else if (arg == "--seed") {
            if (!parseUnsigned(value(), first)) return usageError("--seed needs a whole number");
            // A single seed is a range of one, which also suppresses the summary over all seeds at
            // the end.
            last = first;
        } else if (arg == "--seeds") {
            std::string v = value();
            // "5-8" splits at index 1 into 5 and 8 and makes four runs. A range without a dash,
            // with a missing end or with its ends the wrong way round is refused.
            std::size_t dash = v.find('-');
            if (dash == std::string::npos || !parseUnsigned(std::string_view(v).substr(0, dash), first) ||
                !parseUnsigned(std::string_view(v).substr(dash + 1), last) || last < first)
                return usageError("--seeds needs A-B with A <= B");
        } else if (arg == "--hours") {
            std::string v = value();
            char* end = nullptr;
            hours = std::strtod(v.c_str(), &end);
            // Written as a negated comparison so that NaN is refused too, as it compares false
            // with everything. Zero is accepted and gives a run without any lives.
            if (v.empty() || *end != '\0' || !(hours >= 0) || hours > 1e6)
                return usageError("--hours needs a number of hours");
        } else if (arg == "--steps") {
            if (!parseUnsigned(value(), steps)) return usageError("--steps needs a whole number");
        } else if (arg == "--processes") {
            // The upper bound also keeps the value within int, to which it is cast for
            // ProcessSoakOptions.
            if (!parseUnsigned(value(), processes) || processes > 100000)
                return usageError("--processes needs a whole number");
        } else if (arg == "--sim") {
            simulator = value();
            if (simulator.empty()) return usageError("--sim needs a path");
        } else if (arg == "--out") {
            outDir = value();
            if (outDir.empty()) return usageError("--out needs a directory");
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--inject-fault") {
            std::string v = value();
            std::size_t at = v.find('@');
            // Without an @ the kind becomes empty and the next test refuses it before the step is
            // parsed. "coins@200" gives the kind coins and step 200.
            faultKind = v.substr(0, at == std::string::npos ? 0 : at);
            if ((faultKind != "coins" && faultKind != "crash") ||
                !parseUnsigned(std::string_view(v).substr(at + 1), faultStep))
                return usageError("--inject-fault needs coins@STEP or crash@STEP");
        } else {
            return usageError("unknown option " + arg);
        }
    }

    Figures total;
    int failures = 0;
    for (std::uint64_t seed = first; seed <= last; ++seed) {
        SoakOptions options;
        options.seed = seed;
        options.gameHours = hours;
        // Zero means the option was not given, or given as 0, and leaves the maximum that
        // SoakOptions sets.
        if (steps) options.maxSteps = steps;
        if (!faultKind.empty()) {
            // The callback runs inside runSoak and so in the child: the abort ends that child
            // alone, and the parent goes on to report it as a crash.
            options.afterStep = [faultKind, faultStep](std::uint64_t step) {
                if (step != faultStep) return;
                if (faultKind == "crash") std::abort();
                // Stored after the step but before runSoak reads the entries, so the checks of the
                // same step already see the negative balance.
                DataManager::getInstance()->setIntergerWithKey(keys::kSoXu, -5);
            };
        }
        // mkdtemp fills in the X characters in place, so scratch names the new directory from here
        // on. Each seed has its own, and no run sees another's store.
        std::string scratch = (fs::temp_directory_path() / "quillo-soak-run-XXXXXX").string();
        if (!::mkdtemp(scratch.data())) return usageError("cannot make a temporary directory");
        // The paths are fixed before the fork so that both processes know them: the child writes
        // the journal and the figures, and the parent reads them once the child has ended.
        options.journal = fs::path(scratch) / "journal";
        options.dataDirectory = fs::path(scratch) / "data";
        const fs::path figuresFile = fs::path(scratch) / "figures";

        // Text still buffered at the fork would be copied into the child and come out twice.
        std::cout.flush();
        pid_t child = ::fork();
        if (child < 0) return usageError("cannot fork");
        // The child's branch ends in _Exit and does not fall through, so the code below it runs in
        // the parent only.
        if (child == 0) {
            if (!quiet) options.progress = &std::cerr;
            auto began = std::chrono::steady_clock::now();
            SoakResult result = runSoak(options);
            double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            // Written as soon as the run is over; the stream closes on return, so the file is
            // complete before _Exit, which would not flush it.
            writeFigures(figuresFile, result, real);
            // Printed by the child because the targets and the steps by command are not part of
            // the figures file.
            if (verbose) {
                std::cout << "seed " << seed << " sound effects played:";
                for (const auto& [name, n] : result.effects) std::cout << " " << name << " " << n << ";";
                std::cout << "\nseed " << seed << " steps by command:";
                for (const auto& [name, n] : result.commands) std::cout << " " << name << " " << n << ";";
                std::cout << "\nseed " << seed << " steps by screen:";
                for (const auto& [name, n] : result.screens) std::cout << " " << name << " " << n << ";";
                std::cout << "\nseed " << seed
                          << " touchable widgets on the screen, summed over the steps: " << result.targetsSeen << " ("
                          << result.targetsNamed << " pressable by name)\n";
            }
            if (!result.ok && !result.lastLogLines.empty()) {
                std::cerr << "quillo-soak: the game's last log lines:\n";
                for (const std::string& line : result.lastLogLines) std::cerr << "    " << line << "\n";
            }
            // _Exit flushes no streams, so both have to be flushed by hand or the output above
            // could be lost.
            std::cout.flush();
            std::cerr.flush();
            // Ends the child without running static destructors or exit handlers, so these cannot
            // change the status. The parent reads 0 as passed and 1 as a broken invariant.
            std::_Exit(result.ok ? 0 : 1);
        }
        int status = 0;
        // A signal can interrupt the wait before the child has ended; only then is it tried again.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }

        Figures figures;
        bool haveFigures = readFigures(figuresFile, figures);
        // The exit status and the figures have to agree. A child that crashed has no normal exit,
        // and one that exits with 0 but leaves no readable figures is counted as failed as well.
        bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 && haveFigures && figures.ok;
        // A run that broke an invariant still wrote its figures, so it is printed and added to the
        // totals. A crashed one has none and shows up only in the failure report.
        if (haveFigures) {
            total.steps += figures.steps;
            total.frames += figures.frames;
            total.lives += figures.lives;
            total.kills += figures.kills;
            total.checks += figures.checks;
            total.warnings += figures.warnings;
            total.errors += figures.errors;
            total.gameSeconds += figures.gameSeconds;
            total.slept += figures.slept;
            total.sleptBack += figures.sleptBack;
            total.realSeconds += figures.realSeconds;
            total.gamesPlayed += figures.gamesPlayed;
            for (const auto& [kind, tally] : figures.tallies)
                for (const auto& [name, n] : tally) total.tallies[kind][name] += n;
            std::printf(
                "seed %llu: %s; %.2f game hours (%llu frames), %llu steps, %llu lives (%llu kills), clock "
                "moved %.1f h forward and %.1f h back without frames, %llu stored values checked, %.1f s\n",
                static_cast<unsigned long long>(seed), passed ? "passed" : "FAILED", figures.gameSeconds / 3600,
                static_cast<unsigned long long>(figures.frames), static_cast<unsigned long long>(figures.steps),
                static_cast<unsigned long long>(figures.lives), static_cast<unsigned long long>(figures.kills),
                figures.slept / 3600, figures.sleptBack / 3600, static_cast<unsigned long long>(figures.checks),
                figures.realSeconds);
            std::printf("seed %llu: %zu screens; results checked: %s; games played by the player: %llu; care: %s\n",
                        static_cast<unsigned long long>(seed), figures.tallies["screen"].size(),
                        resultsText(figures.tallies["result"]).c_str(),
                        static_cast<unsigned long long>(figures.gamesPlayed),
                        tallyText(figures.tallies["care"]).c_str());
        }
        // Skipped after a failed in-process run, so a seed adds at most one to failures.
        if (passed && processes > 0) {
            ProcessSoakOptions p;
            p.seed = seed;
            p.lives = static_cast<int>(processes);
            p.simulator = simulator;
            // A directory of its own beside the in-process run's data, so the real processes do
            // not start from that run's store.
            p.dataDirectory = fs::path(scratch) / "processes";
            ProcessSoakResult r = runProcessSoak(p);
            total.processes += r.lives.size();
            total.processKills += r.idleKills + r.busyKills + r.launchKills;
            total.compared += r.valuesCompared;
            total.lost += r.valuesLost;
            std::printf(
                "seed %llu processes: %s; %zu processes, %llu steps, killed %llu idle, %llu mid-command and %llu "
                "mid-launch, %llu quits; %llu stored values compared after kills, %llu lost\n",
                static_cast<unsigned long long>(seed), r.ok ? "passed" : "FAILED", r.lives.size(),
                static_cast<unsigned long long>(r.steps), static_cast<unsigned long long>(r.idleKills),
                static_cast<unsigned long long>(r.busyKills), static_cast<unsigned long long>(r.launchKills),
                static_cast<unsigned long long>(r.quits), static_cast<unsigned long long>(r.valuesCompared),
                static_cast<unsigned long long>(r.valuesLost));
            std::printf("seed %llu processes: %llu pets named; lives reaching each screen (kills while it showed):\n",
                        static_cast<unsigned long long>(seed), static_cast<unsigned long long>(r.namings));
            for (const auto& [screen, lives] : r.livesReaching) {
                // Looked up with find because a screen that was reached need not have an entry in
                // killsOn; it then prints 0.
                auto kills = r.killsOn.find(screen);
                std::printf("  %-32s %6llu (%llu)\n", screen.c_str(), static_cast<unsigned long long>(lives),
                            static_cast<unsigned long long>(kills == r.killsOn.end() ? 0 : kills->second));
            }
            std::printf("seed %llu processes: care: %s\n", static_cast<unsigned long long>(seed),
                        tallyText(r.care).c_str());
            for (const auto& [screen, lives] : r.livesReaching) total.livesReaching[screen] += lives;
            for (const auto& [kind, n] : r.care) total.processCare[kind] += n;
            if (!r.ok) {
                ++failures;
                // Wraps the process soak's outcome in a SoakResult so that reproductionScript can
                // serve both soaks. Only the fields that function reads are set, and options
                // contributes just the seed.
                SoakResult replay;
                replay.ok = false;
                replay.failure = r.failure;
                replay.lives = r.lives;
                replay.steps = r.steps;
                std::string script = reproductionScript(replay, options, simulator);
                std::error_code ec;
                fs::create_directories(outDir, ec);
                fs::path file = outDir / ("quillo-soak-processes-seed-" + std::to_string(seed) + ".sh");
                // The temporary stream closes at the end of the statement, so the script is on
                // disk before the command to run it is printed.
                std::ofstream(file) << script;
                std::printf("seed %llu processes FAILED: %s\n%sreproduce with: sh %s\n%s",
                            static_cast<unsigned long long>(seed), r.failure.c_str(), r.lastError.c_str(), file.c_str(),
                            script.c_str());
                std::fflush(stdout);
                // Jumps over the branches below: passed is still true here, so going on would
                // delete the scratch directory of a failed run. It also skips the flush at the end
                // of the loop, hence the one just above.
                continue;
            }
        }
        if (!passed) {
            ++failures;
            // Rebuilt from the journal and not from the child's memory, so it works for a crash
            // too. ok is set to false beforehand because a crash leaves no fail line, and the
            // script adds its failure note and dumps only when ok is false.
            SoakResult replay;
            replay.ok = false;
            readJournal(options.journal, replay);
            // An invariant that broke has its message in the journal, and that is more precise
            // than the exit status, so the status is used only when there is no message.
            if (replay.failure.empty()) replay.failure = describeStatus(status);
            std::string script = reproductionScript(replay, options, simulator);
            std::error_code ec;
            fs::create_directories(outDir, ec);
            fs::path file = outDir / ("quillo-soak-seed-" + std::to_string(seed) + ".sh");
            std::ofstream(file) << script;
            // Adds the execute bits for owner and group to whatever permissions the file was
            // created with.
            fs::permissions(file, fs::perms::owner_exec | fs::perms::group_exec, fs::perm_options::add, ec);
            std::printf("seed %llu FAILED: %s\nreproduce with: sh %s\n%s", static_cast<unsigned long long>(seed),
                        replay.failure.c_str(), file.c_str(), script.c_str());
            // The scratch directory is not removed on this path, so the store can still be looked
            // at after the run.
            std::printf("data directory of the failing run: %s\n", options.dataDirectory.c_str());
        } else {
            std::error_code ec;
            // Takes the journal, the figures and both data directories with it. An error goes into
            // ec and does not affect the outcome of the seed.
            fs::remove_all(scratch, ec);
        }
        // Empties the printf buffer before the next turn forks, for the same reason as the flush
        // before the fork.
        std::fflush(stdout);
    }

    // With a single seed the totals would repeat the line already printed for it. For seeds 5 to 8
    // the count is 8 - 5 + 1, so 4.
    if (last > first) {
        std::printf(
            "all %llu seeds: %s; %.2f game hours (%llu frames), %llu steps, %llu lives (%llu kills), clock "
            "moved %.1f h forward and %.1f h back, %llu stored values checked, %.1f s\n",
            static_cast<unsigned long long>(last - first + 1),
            failures ? (std::to_string(failures) + " FAILED").c_str() : "passed", total.gameSeconds / 3600,
            static_cast<unsigned long long>(total.frames), static_cast<unsigned long long>(total.steps),
            static_cast<unsigned long long>(total.lives), static_cast<unsigned long long>(total.kills),
            total.slept / 3600, total.sleptBack / 3600, static_cast<unsigned long long>(total.checks),
            total.realSeconds);
        std::printf("all seeds: results checked: %s; games played by the player: %llu\nall seeds: care: %s\n",
                    resultsText(total.tallies["result"]).c_str(), static_cast<unsigned long long>(total.gamesPlayed),
                    tallyText(total.tallies["care"]).c_str());
        std::printf("all seeds: steps by screen (%zu screens):\n", total.tallies["screen"].size());
        for (const auto& [screen, n] : total.tallies["screen"])
            std::printf("  %-32s %10llu\n", screen.c_str(), static_cast<unsigned long long>(n));
        if (verbose) std::printf("all seeds: sound effects played: %s\n", tallyText(total.tallies["effect"]).c_str());
        if (processes > 0) std::printf("all seeds, processes: care: %s\n", tallyText(total.processCare).c_str());
        // The totals of killed processes add idle, mid-command and mid-launch kills; quits are
        // shown per seed only.
        if (processes > 0)
            std::printf(
                "all %llu seeds, processes: %llu processes, %llu killed, %llu stored values compared after "
                "kills, %llu lost\n",
                static_cast<unsigned long long>(last - first + 1), static_cast<unsigned long long>(total.processes),
                static_cast<unsigned long long>(total.processKills), static_cast<unsigned long long>(total.compared),
                static_cast<unsigned long long>(total.lost));
        if (processes > 0 && last > first) {
            std::printf("all seeds, processes: lives reaching each screen:\n");
            for (const auto& [screen, lives] : total.livesReaching)
                std::printf("  %-32s %6llu\n", screen.c_str(), static_cast<unsigned long long>(lives));
        }
    }
    // One failed seed is enough for status 1. Status 2 is returned only through usageError, which
    // also covers a failed fork or scratch directory.
    return failures ? 1 : 0;
}
