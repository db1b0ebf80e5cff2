/*
 * Runs the simulator as a chain of child processes on one data directory and checks that stored
 * values survive the end of each. runProcessSoak starts one SimChild per life, sends it script
 * lines through a pipe, and after a line asks for a store dump, which it checks and keeps as the
 * last dump. The next life first reads the directory itself and compares it with that dump,
 * strictly or loosely depending on how the last process ended. Lines come from a naming plan or
 * from the monkey, both working from the parsed `dump targets` answer and drawing on one shared
 * generator.
 */
#include "tools/soak/ProcessSoak.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/LocalTime.h"
#include "engine/store/SettingsStore.h"
#include "tools/soak/Invariants.h"

namespace quillo::soak {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// A kill among the naming lines, about as often as the monkey's own kills come.
constexpr double kPlannedKillChance = 0.02;

std::time_t defaultStart() { return qe::instantFromLocal({.year = 2026, .month = 6, .day = 1, .hour = 9}); }

// A file that cannot be opened gives an empty string.
std::string tail(const fs::path& file, std::size_t lines) {
    std::ifstream in(file);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    std::string out;
    // The comparison comes before the subtraction because the sizes are unsigned: 30 lines with a
    // limit of 20 start at index 10, while 5 lines start at 0 instead of wrapping round.
    for (std::size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
        out += "    " + all[i] + "\n";
    return out;
}

// One quillo-sim reading its script from a pipe.
class SimChild {
public:
    // A failed pipe or fork leaves pid_ at -1, which started() reports. The pipes are
    // close-on-exec, but the copies dup2 makes are not, so the new program holds just its standard
    // streams. Were it to inherit the write end of its own input, it would not see end of file
    // when the parent closes that pipe.
    SimChild(const ProcessSoakOptions& o, const Life& life, const fs::path& errors) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        const std::string program = o.simulator.string();
        std::vector<std::string> args = {program,
                                         "--data",
                                         o.dataDirectory.string(),
                                         "--time",
                                         localTimeText(life.start),
                                         "--seed",
                                         std::to_string(life.seed),
                                         "-"};
        // These pointers lead into the strings of `args`, which must stay alive and unchanged
        // until the exec. Both vectors are built before the fork, so the child has only
        // descriptors to redirect.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            // Truncating means the file holds the errors of the latest process alone, which is
            // what tail() then shows. If it cannot be opened, the child keeps the inherited
            // standard error.
            int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err >= 0) ::dup2(err, 2);
            ::execv(program.c_str(), argv.data());
            // Reached only when the exec failed. _Exit skips the exit handlers and stream buffers
            // copied from the parent, which must not run or be written twice. started() is still
            // true in this case; the failure shows up at a later send or readLine.
            std::_Exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    // Ends and reaps a child that is still running, so leaving a life by any path leaves neither a
    // process nor a zombie behind.
    ~SimChild() {
        if (pid_ > 0 && !reaped_) kill();
        if (toChild_ >= 0) ::close(toChild_);
        if (fromChild_ >= 0) ::close(fromChild_);
    }
    // A copy would close the same descriptors and reap the same process a second time.
    SimChild(const SimChild&) = delete;
    SimChild& operator=(const SimChild&) = delete;

    bool started() const { return pid_ > 0 && toChild_ >= 0; }

    // True means the line is in the pipe, not that the child has run it. A write may take part of
    // the text, so the loop goes on from where it stopped. A child that is gone gives an error
    // here only because runProcessSoak ignores SIGPIPE.
    bool send(const std::string& line) {
        std::string text = line + "\n";
        const char* p = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            ssize_t n = ::write(toChild_, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;  // the child is gone
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        return true;
    }

    // One line of output, or nothing when the child ended or `timeout` passed (then `hung`).
    std::optional<std::string> readLine(double timeout, bool& hung) {
        hung = false;
        // One deadline covers the whole line, however many reads it takes, and the steady clock
        // keeps it clear of changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
        while (true) {
            std::size_t eol = buffer_.find('\n');
            if (eol != std::string::npos) {
                std::string line = buffer_.substr(0, eol);
                // What follows the newline stays in the buffer for the next call, since one read
                // can bring in more than one line.
                buffer_.erase(0, eol + 1);
                return line;
            }
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // This also keeps a negative number from poll, which would take it as no time limit at
            // all.
            if (left.count() <= 0) {
                hung = true;
                return std::nullopt;
            }
            pollfd p{fromChild_, POLLIN, 0};
            int ready = ::poll(&p, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            // Nothing arrived in time: the loop goes round once more, and the deadline check above
            // decides.
            if (ready <= 0) continue;
            char chunk[65536];
            ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            // End of file or a read error: `hung` stays false, which is how callers tell an ended
            // child from a silent one. An unfinished last line is not returned.
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Does nothing once the child is reaped, because the system may have given its pid to another
    // process by then. SIGKILL cannot be caught, so the game gets no chance to save on the way
    // out.
    void kill() {
        if (pid_ <= 0 || reaped_) return;
        ::kill(pid_, SIGKILL);
        wait();
    }

    // Waits for the end; the raw status.
    int wait() {
        // Reaps once and remembers the status, so later calls return the same value without
        // blocking. The status is not the exit code: on Linux, an exit with 127 reads as 32512
        // (127 * 256).
        if (!reaped_) {
            while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
            }
            reaped_ = true;
        }
        return status_;
    }

    // Closes the child's input: a script that ends ends the process.
    void closeInput() {
        if (toChild_ >= 0) ::close(toChild_);
        toChild_ = -1;
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    // Output read from the pipe but not yet returned by readLine.
    std::string buffer_;
    bool reaped_ = false;
    int status_ = 0;
};

// The view of the screen from a `dump targets` line; the screens showing go to `screens`.
GameView viewFromTargets(const std::string& line, std::vector<std::string>& screens) {
    // Text that does not parse to an object gives an empty view and no screens, not an exception,
    // because parsing is told not to throw. `screens` is cleared first, so nothing from an earlier
    // view survives.
    GameView view;
    screens.clear();
    Json j = Json::parse(line, nullptr, false);
    if (!j.is_object()) return view;
    view.background = j.value("background", false);
    view.textFieldAttached = j.value("text", false);
    if (j.contains("screens") && j["screens"].is_array())
        for (const Json& s : j["screens"])
            if (s.is_string()) screens.push_back(s.get<std::string>());
    if (j.contains("targets") && j["targets"].is_array()) {
        for (const Json& t : j["targets"]) {
            // An entry is [x, y] or [x, y, name]; one without two leading numbers is skipped.
            // [120, 340, "btNameOk"] can be pressed by name, while [120, 340] leaves `press` empty
            // and is tapped at its centre.
            if (!t.is_array() || t.size() < 2 || !t[0].is_number() || !t[1].is_number()) continue;
            Target target;
            target.centre = {t[0].get<float>(), t[1].get<float>()};
            if (t.size() > 2 && t[2].is_string()) target.press = t[2].get<std::string>();
            view.targets.push_back(std::move(target));
        }
    }
    auto points = [&j](const char* name, std::vector<qe::Vec2>& into) {
        if (!j.contains(name) || !j[name].is_array()) return;
        for (const Json& d : j[name])
            if (d.is_array() && d.size() >= 2 && d[0].is_number() && d[1].is_number())
                into.push_back({d[0].get<float>(), d[1].get<float>()});
    };
    points("drags", view.dragStarts);
    points("grips", view.grips);
    return view;
}

bool offers(const GameView& view, std::string_view press) {
    for (const Target& t : view.targets)
        if (t.press == press) return true;
    return false;
}

// The lines that name the pet when the screen asks for it: a name typed and confirmed, or a year
// picked and confirmed. Empty when the screen asks for neither.
std::vector<std::string> namingLines(const GameView& view, SoakRandom& random) {
    std::vector<std::string> lines;
    if (offers(view, "nameTextField") && offers(view, "btNameOk")) {
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
        // One capital and two to seven small letters make names of three to eight characters. The
        // loop draws its length once, in the initializer.
        std::string name(1, static_cast<char>('A' + random.range(0, 25)));
        for (std::int64_t i = random.range(2, 7); i > 0; --i) name += kLetters[random.range(0, 25)];
        lines = {"press nameTextField", "type " + name, "press btNameOk", "wait 1"};
    } else if (offers(view, "btAgeOk")) {
        // Steps the year zero to three times, each in a random direction, so the presses may
        // cancel out.
        for (std::int64_t i = random.range(0, 3); i > 0; --i) {
            lines.push_back(random.chance(0.5) ? "press nextAge" : "press backAge");
            lines.push_back("wait 0.3");
        }
        lines.push_back("press btAgeOk");
        // runProcessSoak recognises a finished naming by this exact text as the last line of a
        // plan, so changing it here means changing it there. The name plan ends in "wait 1" and is
        // therefore not counted.
        lines.push_back("wait 1.5");
    }
    return lines;
}

// Entries whose value is not a string are dropped, and a line that is not an object gives no
// entries.
Entries entriesFromDump(const std::string& line) {
    Entries entries;
    Json j = Json::parse(line, nullptr, false);
    if (!j.is_object()) return entries;
    for (const auto& [key, value] : j.items())
        if (value.is_string()) entries.emplace_back(key, value.get<std::string>());
    return entries;
}

// Opens the store afresh on each call, so the values come from the directory and not from what a
// process reported. It is called while no child is running.
Entries storeOnDisk(const fs::path& dir) {
    qe::SettingsStore store(dir);
    return store.entries();
}

}  // namespace

ProcessSoakResult runProcessSoak(const ProcessSoakOptions& options) {
    ProcessSoakResult result;
    // A process that ended by itself must be reported, not end this one through a broken pipe.
    struct IgnorePipe {
        // An ignored signal stays ignored across exec, so the children start with SIGPIPE ignored
        // too. The destructor puts the old handler back on every way out.
        void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
        ~IgnorePipe() { std::signal(SIGPIPE, previous); }
    } ignorePipe;
    Monkey monkey(options.seed ^ 0x70726f63657373ull);  // its own stream, apart from the in-process soak
    // A reference, not a copy: life seeds, names, kill choices and delays share the monkey's
    // stream, so one extra draw anywhere shifts everything after it.
    SoakRandom& random = monkey.random();
    const fs::path errors = options.dataDirectory.parent_path() / "process-soak-stderr.txt";
    std::error_code ec;
    fs::create_directories(options.dataDirectory, ec);

    std::time_t clock = options.startTime != 0 ? options.startTime : defaultStart();
    // Starting from what is already in the directory lets a run continue on an existing store; the
    // first life then compares the directory with itself.
    Entries lastDump = storeOnDisk(options.dataDirectory);
    bool exact = true;  // whether the last kill came while the game was idle

    // Callers make sure the first failure is the one kept. The check at the top of a life runs
    // before the next child truncates the error file, so the tail still belongs to the process
    // that was killed.
    auto fail = [&](std::string message) {
        result.ok = false;
        result.failure = std::move(message);
        result.lastError = tail(errors, 20);
    };

    for (int lifeNumber = 0; lifeNumber < options.lives && result.ok; ++lifeNumber) {
        // What the previous process left must be what it had stored.
        {
            Entries onDisk = storeOnDisk(options.dataDirectory);
            std::map<std::string, std::string> disk(onDisk.begin(), onDisk.end());
            // Goes through the dumped keys only, so a key that is new on disk is not a loss. The
            // loop carries on after the first loss to complete the counts. `lifeNumber` counts
            // from 0, so in the messages it is the number of the previous process counted from 1.
            for (const auto& [key, stored] : lastDump) {
                ++result.valuesCompared;
                auto it = disk.find(key);
                bool lost = it == disk.end() || !plainValue(key, it->second) || (exact && it->second != stored);
                if (lost) ++result.valuesLost;
                if (lost && result.ok)
                    fail("after the kill of process " + std::to_string(lifeNumber) + ", \"" + key + "\" " +
                         (it == disk.end() ? "is lost"
                          : exact          ? "differs from what it stored"
                                           : "does not decipher"));
            }
            if (!result.ok) break;
            if (auto problem = checkStoredValues(onDisk, false)) {
                fail("the store left by process " + std::to_string(lifeNumber) + ": " + *problem);
                break;
            }
        }

        Life life;
        life.seed = random.next();
        life.start = clock;
        // Stored before anything runs, so a failing life keeps its script in the result. The
        // reference below holds because nothing is added to the vector until the next life.
        result.lives.push_back(life);
        Life& current = result.lives.back();
        monkey.relaunched();
        SimChild child(options, current, errors);
        if (!child.started()) {
            fail("cannot start " + options.simulator.string());
            break;
        }

        // Lines added to the script without this, such as dumps and kill notes, do not count as
        // steps.
        auto record = [&](const std::string& line) {
            current.lines.push_back(line);
            ++result.steps;
        };
        bool hung = false;
        // Sends `dump store --raw` and checks what comes back; false when the run must stop.
        auto sync = [&](bool launched) -> bool {
            // The dump also acts as a barrier: its answer shows that the child is through the
            // lines before it and is waiting again, which is what makes a later idle kill exact.
            // The next line of output is taken as the answer.
            if (!child.send("dump store --raw")) {
                fail("process " + std::to_string(lifeNumber + 1) + " ended by itself (status " +
                     std::to_string(child.wait()) + ")");
                return false;
            }
            std::optional<std::string> line = child.readLine(options.answerTimeout, hung);
            if (!line) {
                fail(hung ? "the game stopped answering (hung) after \"" + current.lines.back() + "\""
                          : "process " + std::to_string(lifeNumber + 1) + " ended by itself after \"" +
                                current.lines.back() + "\"");
                return false;
            }
            Entries entries = entriesFromDump(*line);
            if (auto problem = checkStoredValues(entries, launched)) {
                fail(*problem);
                return false;
            }
            result.valuesChecked += entries.size();
            // Compares the previous dump with the new one, so it must come before lastDump is
            // replaced.
            countCare(lastDump, entries, result.care);
            lastDump = std::move(entries);
            return true;
        };

        // About one launch in ten is killed part way through.
        record("launch");
        child.send("launch");
        if (random.chance(0.1)) {
            // Up to 40 ms of real time, so the kill can fall before, during or after the launch
            // work. What the store holds is then uncertain, and the next check asks only that the
            // old values are there and decipher.
            std::this_thread::sleep_for(std::chrono::microseconds(random.range(0, 40000)));
            current.lines.push_back("# killed during the launch above");
            child.kill();
            ++result.launchKills;
            ++result.killsOn["(launch)"];
            exact = false;
            continue;
        }
        if (!sync(true)) break;
        // Added after the sync, so that its failure messages name the real step and not the dump.
        current.lines.push_back("dump store --raw");

        bool background = false;
        bool ended = false;
        std::deque<std::string> planned;   // naming lines still to send
        std::vector<std::string> showing;  // the screens of the last view
        std::set<std::string> reached;     // every screen this life has shown
        for (int step = 0; step < options.maxStepsPerLife && !ended && result.ok; ++step) {
            GameView view;
            view.background = background;
            // In the background the view carries just that flag. `showing` keeps the last screens
            // seen, and a kill there is credited to them. If this send fails, the view stays
            // empty.
            if (!background && child.send("dump targets")) {
                std::optional<std::string> line = child.readLine(options.answerTimeout, hung);
                if (!line) {
                    fail(hung ? "the game stopped answering (hung) at \"dump targets\""
                              : "the game ended at \"dump targets\"");
                    break;
                }
                view = viewFromTargets(*line, showing);
                for (const std::string& screen : showing) reached.insert(screen);
            }
            // A pet without a name is named first; the monkey plays once the screen stops asking.
            if (planned.empty() && !background) {
                for (std::string& line : namingLines(view, random)) planned.push_back(std::move(line));
            }
            Step next;
            if (!planned.empty()) {
                // A kill here drops the rest of the plan, and the next life plans again from what
                // its screen asks for.
                if (random.chance(kPlannedKillChance)) {
                    next.kind = Step::Kind::Kill;
                } else {
                    next.line = planned.front();
                    planned.pop_front();
                    if (planned.empty() && next.line == "wait 1.5") ++result.namings;
                }
            } else {
                next = monkey.next(view);
            }
            if (next.kind == Step::Kind::Kill) {
                for (const std::string& screen : showing) ++result.killsOn[screen];
                // Half the kills are idle, three in ten come during a wait, and two in ten are a
                // quit: 0.65, for example, falls in the busy branch.
                const double r = random.unit();
                if (r < 0.5) {
                    // Killed while idle: the store is exactly the last dump.
                    current.lines.push_back("quit");
                    child.kill();
                    ++result.idleKills;
                    exact = true;
                } else if (r < 0.8) {
                    // Killed in the middle of a stretch of frames.
                    const double seconds = static_cast<double>(random.range(30, 600));
                    record("wait " + secondsText(seconds));
                    child.send(current.lines.back());
                    // The wait is in game seconds, the delay in real microseconds, at most 30 ms.
                    // How far the game gets depends on the machine, so the same seed need not stop
                    // it at the same frame.
                    const auto delay = random.range(0, 30000);
                    std::this_thread::sleep_for(std::chrono::microseconds(delay));
                    child.kill();
                    current.lines.push_back("# killed " + std::to_string(delay) + " us into the line above");
                    // Adds the full wait even though the kill may have cut it short: a "wait 300"
                    // killed after 12 ms still moves the next start on by 300 seconds.
                    clock += static_cast<std::time_t>(seconds);
                    ++result.busyKills;
                    exact = false;
                } else {
                    // The script's own quit: the same as a kill for the store.
                    record("quit");
                    child.send("quit");
                    // Reaps the process before the next life opens the store, so nothing is still
                    // writing to it.
                    child.wait();
                    ++result.quits;
                    exact = true;
                }
                ended = true;
                break;
            }
            record(next.line);
            if (!child.send(next.line)) {
                fail("process " + std::to_string(lifeNumber + 1) + " ended by itself before \"" + next.line + "\"");
                break;
            }
            if (next.line == "background") background = true;
            if (next.line == "foreground") background = false;
            // The clock of the next process goes on from about where this one is.
            const std::string& l = next.line;
            // Whole seconds only: "wait 1.5" adds 1 and "wait 0.3" adds nothing. A negative number
            // moves the clock back.
            if (l.rfind("wait ", 0) == 0 || l.rfind("sleep ", 0) == 0)
                clock += static_cast<std::time_t>(std::strtod(l.c_str() + l.find(' ') + 1, nullptr));
            else if (l.rfind("drag ", 0) == 0)
                clock += 1;
            if (!sync(true)) break;
            current.lines.push_back("dump store --raw");
        }
        // `ended` is also false after a failure, so result.ok keeps a failed life from being
        // counted as an idle kill.
        if (!ended && result.ok) {
            // Ran out of steps: killed while idle.
            current.lines.push_back("quit");
            child.kill();
            ++result.idleKills;
            for (const std::string& screen : showing) ++result.killsOn[screen];
            exact = true;
        }
        // A set, so a screen counts once per life however often it was shown. Lives killed during
        // launch do not get this far.
        for (const std::string& screen : reached) ++result.livesReaching[screen];
        if (!result.ok) child.kill();
    }
    return result;
}

}  // namespace quillo::soak
