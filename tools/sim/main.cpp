// quillo-sim: runs the game headless from a script. See the README's "Simulator" section.
//
//   quillo-sim [--data DIR] [--keep] [--time "YYYY-MM-DD HH:MM:SS"] [--seed N] SCRIPT|-
//
// Exit status: 0 when the script ran to its end (or to `quit`), 1 for a bad line or a command that
// failed, 2 for bad options, 3 when the data directory cannot be used (another game runs on it,
// or its store cannot be read).

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/app/ApplicationFactory.h"
#include "engine/asset/AssetRoot.h"
#include "engine/asset/FileUtils.h"
#include "engine/core/Clock.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Random.h"
#include "engine/store/DataDirectoryLock.h"
#include "engine/store/SettingsStore.h"
#include "tools/sim/GameHooks.h"
#include "tools/sim/Script.h"
#include "tools/sim/Simulator.h"
#include "tools/sim/Utf8.h"

namespace fs = std::filesystem;
using namespace quillo::sim;

namespace {

constexpr int kExitScriptError = 1;
constexpr int kExitUsage = 2;
constexpr int kExitDataDirectory = 3;

void usage(std::ostream& to) {
    to << "usage: quillo-sim [--data DIR] [--keep] [--time \"YYYY-MM-DD HH:MM:SS\"] [--seed N] SCRIPT|-\n"
          "  --data DIR   the data directory; the store file persists there (default: a fresh\n"
          "               temporary directory, removed however the run ends)\n"
          "  --keep       keep the temporary data directory and say where it is\n"
          "  --time T     the local wall time at the start (default: now)\n"
          "  --seed N     the seed of the shared random generator (default: fixed)\n"
          "  SCRIPT       a script file, or - to read commands from standard input\n";
}

int usageError(const std::string& message) {
    std::cerr << "quillo-sim: " << message << "\n";
    usage(std::cerr);
    return kExitUsage;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The years a start time may lie in: the clock's epoch to the last year of four digits.
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 9999;

// "YYYY-MM-DD HH:MM:SS" in the local time zone. Returns an empty text and sets `out`, or says what
// is wrong with the value and what is accepted.
std::string parseLocalTime(const std::string& text, std::time_t& out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, consumed = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6 ||
        static_cast<std::size_t>(consumed) != text.size() || text.size() != 19)
        return "is not a local time of the form \"YYYY-MM-DD HH:MM:SS\" (for example \"2026-06-01 09:00:00\")";
    if (y < kFirstYear || y > kLastYear)
        return "the year " + std::to_string(y) + " is outside " + std::to_string(kFirstYear) + " to " +
               std::to_string(kLastYear) + " (the clock counts from 1970)";
    if (mo < 1 || mo > 12) return "the month " + std::to_string(mo) + " is outside 01 to 12";
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int days = kDays[mo - 1] + (mo == 2 && isLeap(y) ? 1 : 0);
    if (d < 1 || d > days)
        return "the day " + std::to_string(d) + " is outside 01 to " + std::to_string(days) + " for " +
               text.substr(0, 7);
    if (h > 23) return "the hour " + std::to_string(h) + " is outside 00 to 23";
    if (mi > 59) return "the minute " + std::to_string(mi) + " is outside 00 to 59";
    if (s > 59) return "the second " + std::to_string(s) + " is outside 00 to 59";
    out = qe::instantFromLocal({y, mo, d, h, mi, s});
    if (out == static_cast<std::time_t>(-1)) return "cannot be told in seconds by this system";
    // A time the clocks skip when they go forward (it does not exist in the local zone) comes
    // back from the conversion as another time.
    const std::tm back = qe::Clock::toLocal(out);
    if (back.tm_year != y - 1900 || back.tm_mon != mo - 1 || back.tm_mday != d || back.tm_hour != h ||
        back.tm_min != mi || back.tm_sec != s)
        return "does not exist in the local time zone: the clocks skip it when they go forward (give a time "
               "before or after the change)";
    return {};
}

// Where the build put the assets: DIR/assets beside DIR/bin/quillo-sim.
fs::path makeTemporaryDataDirectory() {
    std::string pattern = (fs::temp_directory_path() / "quillo-sim-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

void reportLine(const std::string& source, int line, const std::string& text, const std::string& message) {
    std::cerr << "quillo-sim: " << source << ":" << line << ": " << message << "\n";
    if (!text.empty()) std::cerr << "    " << line << " | " << excerpt(text) << "\n";
}

std::string lineText(std::string_view script, int line) {
    std::size_t pos = 0;
    for (int i = 1; i < line && pos != std::string_view::npos; ++i) {
        pos = script.find('\n', pos);
        if (pos != std::string_view::npos) ++pos;
    }
    if (pos == std::string_view::npos || pos > script.size()) return {};
    std::size_t eol = script.find('\n', pos);
    std::string text(script.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos));
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

// The temporary data directory, removed on every way out unless --keep was given.
struct Scratch {
    fs::path directory;
    bool keep = false;
    // The guardian says so for a kept one.
    void finish() {
        if (directory.empty()) return;
        if (!keep) {
            std::error_code ec;
            fs::remove_all(directory, ec);
        }
        directory.clear();
    }
};

Scratch& scratch() {
    static auto* s = new Scratch;
    return *s;
}

// The temporary directory also goes when the process ends without reaching its own clean-up (a
// signal, `quit`, a crash): a small guardian process, forked before the game starts, waits for the
// end of a pipe whose other end only this process holds. Whatever ends the simulator closes it;
// the guardian then removes the directory (or, with --keep, says where it is) and ends too. Being
// a process of its own, it never races the game's last writes.
void startGuardian(const fs::path& directory, bool keep) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    if (pid > 0) {
        ::close(fds[0]);
        ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
        return;
    }
    // The guardian. A Ctrl-C or a hang-up reaches the whole process group; it must outlive them.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) std::signal(signal, SIG_IGN);
    // Nothing of the simulator's stays open here but standard error (for --keep): a reader of its
    // output sees the end when the simulator ends.
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull >= 0) {
        ::dup2(devNull, 0);
        ::dup2(devNull, 1);
        if (!keep) ::dup2(devNull, 2);
    }
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != fds[0]) ::close(fd);
    char byte = 0;
    while (::read(fds[0], &byte, 1) < 0 && errno == EINTR) {
    }
    if (keep) {
        const std::string line = "quillo-sim: kept the data directory " + directory.string() + "\n";
        (void)!::write(2, line.data(), line.size());
    } else {
        std::error_code ec;
        fs::remove_all(directory, ec);
    }
    ::_exit(0);
}

// Ends the process the way the system kills an app: no destructors, no flush of the game's state.
// What the simulator itself already wrote to its output is flushed first, and the temporary data
// directory goes as on every other way out.
[[noreturn]] void quitNow() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    scratch().finish();
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, scriptPath;
    std::string timeText;
    std::uint64_t seed = qe::Random::kDefaultSeed;
    bool haveScript = false;
    bool keep = false;

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            return 0;
        } else if (arg == "--data") {
            const char* v = value();
            if (!v || !*v) return usageError("--data needs a directory");
            dataDir = v;
        } else if (arg == "--keep") {
            keep = true;
        } else if (arg == "--time") {
            const char* v = value();
            if (!v) return usageError("--time needs \"YYYY-MM-DD HH:MM:SS\"");
            timeText = v;
        } else if (arg == "--seed") {
            const char* v = value();
            if (!v) return usageError("--seed needs a number");
            std::string_view digits(v);
            auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
            if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size())
                return usageError("--seed: " + quoteInput(digits) + " is not a whole number from 0 to 2^64-1");
        } else if (arg != "-" && arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option " + quoteInput(arg));
        } else {
            if (haveScript) return usageError("only one script at a time");
            scriptPath = arg;
            haveScript = true;
        }
    }
    if (!haveScript) return usageError("no script (give a file, or - for standard input)");

    std::time_t start = qe::SystemClock().now();
    if (!timeText.empty()) {
        const std::string problem = parseLocalTime(timeText, start);
        if (!problem.empty()) return usageError("--time: " + quoteInput(timeText) + " " + problem);
    }

    // A script file is checked as a whole before anything runs.
    std::string script;
    ParseResult parsed;
    const bool fromStdin = scriptPath == "-";
    const std::string source = fromStdin ? "<stdin>" : scriptPath;
    if (!fromStdin) {
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) return usageError("cannot read the script " + quoteInput(scriptPath));
        std::ostringstream text;
        text << in.rdbuf();
        script = text.str();
        parsed = parseScript(script);
        if (!parsed.ok()) {
            reportLine(source, parsed.error->line, lineText(script, parsed.error->line), parsed.error->message);
            return kExitScriptError;
        }
    }

    bool temporary = dataDir.empty();
    fs::path data = temporary ? makeTemporaryDataDirectory() : fs::path(dataDir);
    if (data.empty()) return usageError("cannot make a temporary data directory");
    if (temporary) {
        scratch().directory = data;
        scratch().keep = keep;
        startGuardian(data, keep);
    }
    struct FinishScratch {
        ~FinishScratch() { scratch().finish(); }
    } finishScratch;
    {
        // A store that cannot be written would lose every value the run saves: refuse it up front.
        std::error_code ec;
        fs::create_directories(data, ec);
        if (!fs::is_directory(data, ec) || ::access(data.c_str(), W_OK | X_OK) != 0)
            return usageError("--data: cannot write into " + quoteInput(data.string()));
    }
    // One game on a directory at a time, from before the store is opened to the end of the run.
    qe::DataDirectoryLock lock(data);
    if (!lock.held()) {
        std::cerr << "quillo-sim: " << lock.error() << "\n";
        return kExitDataDirectory;
    }
    qe::SettingsStore::openShared(data);
    if (!qe::SettingsStore::shared().readable()) {
        std::cerr << "quillo-sim: the saved game in " << data.string() << " cannot be read ("
                  << qe::SettingsStore::shared().unreadableReason() << "); nothing was changed\n";
        qe::SettingsStore::closeShared();
        return kExitDataDirectory;
    }
    qe::FileUtils& files = qe::FileUtils::getInstance();
    files.setWritablePath(data);
    // The built assets: $QUILLO_ASSETS, else beside the program (bin/../assets).
    files.setResourceRoot(qe::defaultAssetRoot());
    qe::Random::shared().seed(seed);

    int status = 0;
    {
        SimulatorOptions options;
        options.makeApplication = [] { return createQuilloApplication(); };
        options.startTime = start;
        addGameHooks(options);
        Simulator simulator(std::move(options));

        auto run = [&](const Command& command, const std::string& text) {
            Outcome outcome = simulator.execute(command);
            if (outcome.quit) quitNow();
            if (!outcome.ok) {
                reportLine(source, command.line, text, outcome.error);
                return false;
            }
            return true;
        };

        if (fromStdin) {
            // Line by line, so that a driver can read each dump before it sends the next command.
            std::string line;
            int number = 0;
            while (std::getline(std::cin, line)) {
                ++number;
                LineResult result = parseLine(line, number);
                if (result.error) {
                    if (!line.empty() && line.back() == '\r') line.pop_back();
                    reportLine(source, number, line, *result.error);
                    status = kExitScriptError;
                    break;
                }
                if (result.command && !run(*result.command, line)) {
                    status = kExitScriptError;
                    break;
                }
            }
        } else {
            for (const Command& command : parsed.commands) {
                if (!run(command, lineText(script, command.line))) {
                    status = kExitScriptError;
                    break;
                }
            }
        }
    }
    std::cout.flush();
    if (temporary) qe::SettingsStore::closeShared();
    return status;
}
