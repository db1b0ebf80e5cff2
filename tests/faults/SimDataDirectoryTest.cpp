// The simulator's hold on its data directory: one game per directory, a saved game that cannot be
// read left as it is, and the temporary directory gone however the run ends.

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/store/DataDirectoryLock.h"
#include "faults/SimProcess.h"

namespace {

using namespace faults;
using namespace std::chrono_literals;

// A simulator started in the background, stopped by a signal.
class Background {
public:
    // With `input`, the script is "-" and `input` is what standard input gives before it stays
    // open and silent (the simulator then waits, running no frames).
    Background(std::vector<std::string> args, std::vector<std::pair<std::string, std::string>> env,
               const fs::path& output, const std::string& input = {}) {
        const std::string program = std::string(QUILLO_BIN_DIR) + "/quillo-sim";
        args.insert(args.begin(), program);
        int fds[2] = {-1, -1};
        if (!input.empty() && ::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            if (fds[0] >= 0) {
                ::dup2(fds[0], 0);
                ::close(fds[0]);
                ::close(fds[1]);
            }
            for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
            const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
            }
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            std::_Exit(127);
        }
        if (fds[0] >= 0) {
            ::close(fds[0]);
            input_ = fds[1];
            (void)!::write(input_, input.data(), input.size());
        }
    }
    ~Background() {
        if (pid_ > 0) stop(SIGKILL);
        if (input_ >= 0) ::close(input_);
    }
    // Sends `signal` and returns the wait status.
    int stop(int signal) {
        int status = 0;
        ::kill(pid_, signal);
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
};

// Waits (up to ten seconds) until `ready` holds.
template <typename F>
bool waitUntil(F ready) {
    for (int i = 0; i < 1000; ++i) {
        if (ready()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

class SimDataDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("quillo-simdata-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        longScript_ = root_ / "long.sim";
        std::ofstream(longScript_) << "launch\nwait 86400\n";
        log_ = root_ / "sim.log";
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root_);
    }
    fs::path root_, longScript_, log_;
};

TEST_F(SimDataDirectory, ASecondGameOnTheSameDirectorySaysSoAndTouchesNothing) {
    const fs::path data = root_ / "data";
    // The first game has launched, stored its first state, said so, and now waits for input.
    Background first({"--data", data.string(), "-"}, {}, root_ / "first.log", "launch\nwait 1\ndump store --raw\n");
    ASSERT_TRUE(waitUntil([&] { return readFile(root_ / "first.log").find("kIsFirstSetting") != std::string::npos; }))
        << readFile(root_ / "first.log");
    const std::string before = readFile(data / qe::SettingsStore::kFileName);

    fs::path script = root_ / "spend.sim";
    std::ofstream(script) << "launch\nwait 1\nhost onAdsWatchedBridge\n";
    Spawn second;
    second.args = {"--data", data.string(), script.string()};
    second.output = log_;
    SimRun run = runSim(second);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(readFile(log_).find("Quillo is already running on " + data.string()), std::string::npos)
        << readFile(log_);
    EXPECT_EQ(readFile(data / qe::SettingsStore::kFileName), before);

    // Once the first has ended (however it ended), the directory is free again.
    first.stop(SIGKILL);
    run = runSim(second);
    EXPECT_EQ(run.status, 0) << readFile(log_);
}

TEST_F(SimDataDirectory, ALockHeldInThisProcessBlocksASecondOneUntilReleased) {
    const fs::path data = root_ / "data";
    auto held = std::make_unique<qe::DataDirectoryLock>(data);
    ASSERT_TRUE(held->held()) << held->error();
    qe::DataDirectoryLock second(data);
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.busy());
    EXPECT_EQ(second.error(), "Quillo is already running on " + data.string());
    held.reset();
    EXPECT_TRUE(qe::DataDirectoryLock(data).held());
}

TEST_F(SimDataDirectory, SomethingNotARegularFileAtTheLockNameIsSetAside) {
    const fs::path data = root_ / "data";
    fs::create_directories(data);
    const fs::path victim = root_ / "victim";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, data / qe::DataDirectoryLock::kFileName);
    qe::LogCapture log;
    qe::DataDirectoryLock lock(data);
    EXPECT_TRUE(lock.held()) << lock.error();
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / qe::DataDirectoryLock::kFileName)));
    EXPECT_EQ(readFile(victim), "keep");
    EXPECT_EQ(log.lineCount(), 1) << log.text();
}

TEST_F(SimDataDirectory, ASavedGameThatCannotBeReadStopsTheRunAndStaysAsItWas) {
    const fs::path data = root_ / "data";
    fs::path script = root_ / "play.sim";
    std::ofstream(script) << "launch\nwait 1\n";
    Spawn s;
    s.args = {"--data", data.string(), script.string()};
    s.output = log_;
    ASSERT_EQ(runSim(s).status, 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename().string());
    const std::string bytes = readFile(data / qe::SettingsStore::kFileName);

    // The disk fails every read of the store file (injected: permission bits do not stop root).
    s.env = {{"LD_PRELOAD", QUILLO_KILLPOINT_LIB},
             {"QUILLO_KILLPOINT_DIR", fs::absolute(data).string()},
             {"QUILLO_FAULT_READ", qe::SettingsStore::kFileName}};
    const char* asan = std::getenv("ASAN_OPTIONS");
    s.env.emplace_back("ASAN_OPTIONS",
                       std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0");
    fs::remove(log_);
    SimRun run = runSim(s);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.status, 3);
    const std::string said = readFile(log_);
    EXPECT_NE(said.find("cannot be read (settings.qstore could not be read: Input/output error); nothing was changed"),
              std::string::npos)
        << said;
    std::vector<std::string> after;
    for (const auto& e : fs::directory_iterator(data)) after.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, names);
    EXPECT_EQ(readFile(data / qe::SettingsStore::kFileName), bytes);
}

// The temporary data directory (no --data) goes on every way out; --keep keeps it.
struct ExitCase {
    const char* name;
    const char* script;  // empty: the long script, ended by `signal`
    int signal;
    int status;  // the exit status expected after a script
    bool keep;
};

class SimTemporaryDirectory : public SimDataDirectory, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(SimTemporaryDirectory, IsRemovedOnEveryWayOutUnlessKept) {
    const ExitCase& c = GetParam();
    const fs::path tmp = root_ / "tmp";
    fs::create_directories(tmp);
    std::vector<std::string> args;
    if (c.keep) args.push_back("--keep");
    const std::vector<std::pair<std::string, std::string>> env = {{"TMPDIR", tmp.string()}};
    if (*c.script) {
        const fs::path script = root_ / "short.sim";
        std::ofstream(script) << c.script;
        args.push_back(script.string());
        Spawn s;
        s.args = args;
        s.env = env;
        s.output = log_;
        SimRun run = runSim(s);
        ASSERT_TRUE(run.exited) << readFile(log_);
        EXPECT_EQ(run.status, c.status) << readFile(log_);
    } else {
        args.push_back(longScript_.string());
        Background sim(args, env, log_);
        // Started and saving: its store is in the temporary directory.
        ASSERT_TRUE(waitUntil([&] {
            for (const auto& e : fs::directory_iterator(tmp))
                if (fs::exists(e.path() / qe::SettingsStore::kFileName)) return true;
            return false;
        })) << readFile(log_);
        const int raw = sim.stop(c.signal);
        EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == c.signal) << "ended with " << raw;
    }
    // What the simulator's end leaves is done a moment after it (by a process of its own).
    if (c.keep) {
        EXPECT_TRUE(waitUntil([&] {
            return readFile(log_).find("kept the data directory " + tmp.string()) != std::string::npos;
        })) << readFile(log_);
        EXPECT_FALSE(fs::is_empty(tmp));
    } else {
        EXPECT_TRUE(waitUntil([&] { return fs::is_empty(tmp); })) << readFile(log_);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Exits, SimTemporaryDirectory,
    ::testing::Values(ExitCase{"ScriptEnd", "launch\nwait 0.5\n", 0, 0, false},
                      ExitCase{"Quit", "launch\nwait 0.5\nquit\nwait 10\n", 0, 0, false},
                      ExitCase{"FailedCommand", "launch\nwait 0.5\npress no-such-button\n", 0, 1, false},
                      ExitCase{"Interrupt", "", SIGINT, 0, false}, ExitCase{"Terminate", "", SIGTERM, 0, false},
                      ExitCase{"HangUp", "", SIGHUP, 0, false}, ExitCase{"Killed", "", SIGKILL, 0, false},
                      ExitCase{"QuitKept", "launch\nwait 0.5\nquit\n", 0, 0, true},
                      ExitCase{"TerminateKept", "", SIGTERM, 0, true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
