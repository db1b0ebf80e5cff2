// quillo-sim: runs the game headless from a script. See the README's "Simulator" section.
//
//   quillo-sim [--data DIR] [--time "YYYY-MM-DD HH:MM:SS"] [--seed N] SCRIPT|-
//
// Exit status: 0 when the script ran to its end (or to `quit`), 1 for a bad line or a command that
// failed, 2 for bad options.

#include <unistd.h>

#include <charconv>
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
#include "engine/store/SettingsStore.h"
#include "tools/sim/GameHooks.h"
#include "tools/sim/Script.h"
#include "tools/sim/Simulator.h"

namespace fs = std::filesystem;
using namespace quillo::sim;

namespace {

constexpr int kExitScriptError = 1;
constexpr int kExitUsage = 2;

void usage(std::ostream& to) {
    to << "usage: quillo-sim [--data DIR] [--time \"YYYY-MM-DD HH:MM:SS\"] [--seed N] SCRIPT|-\n"
          "  --data DIR   the data directory; the store file persists there (default: a fresh\n"
          "               temporary directory, removed at the end)\n"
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

// "YYYY-MM-DD HH:MM:SS" in the local time zone.
bool parseLocalTime(const std::string& text, std::time_t& out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, consumed = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6 ||
        static_cast<std::size_t>(consumed) != text.size())
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1970 || mo < 1 || mo > 12 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return false;
    int days = kDays[mo - 1] + (mo == 2 && isLeap(y) ? 1 : 0);
    if (d < 1 || d > days) return false;
    out = qe::instantFromLocal({y, mo, d, h, mi, s});
    return out != static_cast<std::time_t>(-1);
}

// Where the build put the assets: DIR/assets beside DIR/bin/quillo-sim.
fs::path makeTemporaryDataDirectory() {
    std::string pattern = (fs::temp_directory_path() / "quillo-sim-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

void reportLine(const std::string& source, int line, const std::string& text, const std::string& message) {
    std::cerr << "quillo-sim: " << source << ":" << line << ": " << message << "\n";
    if (!text.empty()) std::cerr << "    " << line << " | " << text << "\n";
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

// Ends the process the way the system kills an app: no destructors, no flush of the game's state.
// What the simulator itself already wrote to its output is flushed first.
[[noreturn]] void quitNow() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, scriptPath;
    std::string timeText;
    std::uint64_t seed = qe::Random::kDefaultSeed;
    bool haveScript = false;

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
                return usageError("--seed: \"" + std::string(digits) + "\" is not a whole number from 0 to 2^64-1");
        } else if (arg != "-" && arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option " + arg);
        } else {
            if (haveScript) return usageError("only one script at a time");
            scriptPath = arg;
            haveScript = true;
        }
    }
    if (!haveScript) return usageError("no script (give a file, or - for standard input)");

    std::time_t start = qe::SystemClock().now();
    if (!timeText.empty() && !parseLocalTime(timeText, start))
        return usageError("--time: \"" + timeText + "\" is not a local time \"YYYY-MM-DD HH:MM:SS\"");

    // A script file is checked as a whole before anything runs.
    std::string script;
    ParseResult parsed;
    const bool fromStdin = scriptPath == "-";
    const std::string source = fromStdin ? "<stdin>" : scriptPath;
    if (!fromStdin) {
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) return usageError("cannot read the script " + scriptPath);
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
    {
        // A store that cannot be written would lose every value the run saves: refuse it up front.
        std::error_code ec;
        fs::create_directories(data, ec);
        if (!fs::is_directory(data, ec) || ::access(data.c_str(), W_OK | X_OK) != 0)
            return usageError("--data: cannot write into " + data.string());
    }
    qe::SettingsStore::openShared(data);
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
    if (temporary) {
        qe::SettingsStore::closeShared();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    return status;
}
