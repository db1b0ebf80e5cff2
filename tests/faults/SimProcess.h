#pragma once

// Runs the built quillo-sim as a real child process, optionally killing it with SIGKILL after a
// delay, and reads a data directory's store as the next process of the game would.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/SettingsStore.h"
#include "state/DataManager.h"
#include "support/ProcessText.h"

namespace faults {

namespace fs = std::filesystem;

// Key to deciphered text; nullopt for a value that does not decipher.
using Plain = std::map<std::string, std::optional<std::string>>;

struct SimRun {
    bool exited = false;  // ran to its end (status below), not killed
    int status = -1;
    bool killed = false;  // ended by SIGKILL (ours or the kill point's)
};

struct Spawn {
    std::vector<std::string> args;                         // after the program name
    std::vector<std::pair<std::string, std::string>> env;  // added to this process's environment
    std::optional<std::chrono::microseconds> killAfter;    // SIGKILL this long after the start
    fs::path output;  // standard output and error go here (appended); empty: /dev/null
};

inline SimRun runSim(const Spawn& spawn) {
    const std::string program = std::string(QUILLO_BIN_DIR) + "/quillo-sim";
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), spawn.args.begin(), spawn.args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        for (const auto& [name, value] : spawn.env) ::setenv(name.c_str(), value.c_str(), 1);
        const std::string out = spawn.output.empty() ? std::string("/dev/null") : spawn.output.string();
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        ::execv(program.c_str(), cargv.data());
        std::_Exit(127);
    }
    SimRun run;
    if (pid < 0) return run;
    int status = 0;
    if (spawn.killAfter) {
        const auto deadline = start + *spawn.killAfter;
        // Poll, so that a child that ended on its own is never signalled (its pid may be reused).
        while (true) {
            pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) break;
            if (std::chrono::steady_clock::now() >= deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    } else {
        ::waitpid(pid, &status, 0);
    }
    run.exited = WIFEXITED(status);
    run.status = run.exited ? WEXITSTATUS(status) : -1;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return run;
}

// Opens the store in `dir` as the next launch would (recovering from the backup, moving a bad
// file aside) and deciphers every value.
inline Plain readStore(const fs::path& dir) {
    qe::SettingsStore store(dir);
    Plain plain;
    for (const auto& [key, stored] : store.entries()) {
        std::string text;
        if (DataManager::decodeValue(key, stored, text))
            plain[key] = text;
        else
            plain[key] = std::nullopt;
    }
    return plain;
}

#ifdef QUILLO_KILLPOINT_LIB
// The kill point preloaded into a spawn: count operations into `countFile`, or die at `at`.
inline void withKillPoint(Spawn& s, const fs::path& data, long at, const fs::path& countFile) {
    s.env.emplace_back("LD_PRELOAD", QUILLO_KILLPOINT_LIB);
    s.env.emplace_back("QUILLO_KILLPOINT_DIR", fs::absolute(data).string());
    if (at > 0) s.env.emplace_back("QUILLO_KILLPOINT_AT", std::to_string(at));
    if (!countFile.empty()) s.env.emplace_back("QUILLO_KILLPOINT_COUNT", countFile.string());
    // The sanitizer runtime wants to be first among the libraries; the kill point is harmless
    // before it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    s.env.emplace_back("ASAN_OPTIONS",
                       std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0");
}
#endif

using gametest::readFile;

inline std::string show(const std::optional<std::string>& v) { return v ? "\"" + *v + "\"" : std::string("(absent)"); }

}  // namespace faults
