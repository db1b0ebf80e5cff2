// A real process writing the store is killed with SIGKILL at random moments; after every kill the
// file must open cleanly and hold one whole generation: the last one the writer saw flushed, or
// the one it was flushing when it died.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/support/TempDir.h"

using namespace qe;
namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 8;
constexpr int kKills = 200;

std::string keyName(int i) { return "gen" + std::to_string(i); }

// Every key of one generation carries the same number, padded to the size of a stored value.
std::string valueFor(std::uint64_t generation, int key) {
    std::string v = std::to_string(generation) + ":" + std::to_string(key) + ":";
    v.resize(60, static_cast<char>('a' + key));
    v += std::string("\0\n", 2);
    return v;
}

// The generation all keys agree on; -1 when they disagree (a torn state), 0 for an empty store.
long long generationOf(const SettingsStore& store) {
    if (store.size() == 0) return 0;
    long long generation = -1;
    for (int i = 0; i < kKeys; ++i) {
        const std::string v = store.getString(keyName(i));
        const long long g = std::atoll(v.c_str());
        if (v != valueFor(static_cast<std::uint64_t>(g), i)) return -1;
        if (i == 0)
            generation = g;
        else if (g != generation)
            return -1;
    }
    return static_cast<long long>(store.size()) == kKeys ? generation : -1;
}

bool writeFully(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The child: continue from whatever generation is on disk and write the next ones forever,
// telling the parent after each flush that returned. Never returns.
[[noreturn]] void writeForever(const fs::path& dir, int reportFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    SettingsStore store(dir);
    long long generation = generationOf(store);
    if (generation < 0) ::_exit(3);
    std::uint64_t g = static_cast<std::uint64_t>(generation);
    // The first report says where the writer starts.
    if (!writeFully(reportFd, &g, sizeof g)) ::_exit(4);
    for (;;) {
        ++g;
        for (int i = 0; i < kKeys; ++i) store.setString(keyName(i), valueFor(g, i));
        if (!store.flush()) ::_exit(5);
        if (!writeFully(reportFd, &g, sizeof g)) ::_exit(4);
    }
}

TEST(SettingsStoreCrash, KilledWriterLeavesTheOldOrTheNewGenerationNeverATornOne) {
    qe::test::TempDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    std::uint64_t acknowledged = 0;
    int killedMidWrite = 0;     // a temporary file was left behind
    int killedAfterRename = 0;  // the file was one ahead of the last report
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            writeForever(dir.path(), fds[1]);
        }
        ::close(fds[1]);

        // Wait until the child has opened the store, then let it write for a random while: up
        // to a few flushes, so that most kills land inside one.
        std::uint64_t start = 0;
        ASSERT_EQ(::read(fds[0], &start, sizeof start), static_cast<ssize_t>(sizeof start));
        ASSERT_EQ(start, acknowledged) << "kill " << kill;
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself with " << WEXITSTATUS(status);

        std::uint64_t reported = 0;
        while (::read(fds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported))
            acknowledged = reported;
        ::close(fds[0]);

        if (fs::exists(dir / SettingsStore::kTempName)) ++killedMidWrite;
        LogCapture log;
        SettingsStore store(dir.path());
        ASSERT_EQ(log.lineCount(), 0) << "kill " << kill << ": " << log.text();
        const long long onDisk = generationOf(store);
        ASSERT_GE(onDisk, 0) << "kill " << kill << ": torn state";
        const auto g = static_cast<std::uint64_t>(onDisk);
        ASSERT_TRUE(g == acknowledged || g == acknowledged + 1)
            << "kill " << kill << ": file holds " << g << ", last flush reported " << acknowledged;
        if (g == acknowledged + 1) ++killedAfterRename;
        acknowledged = g;

        // The backup, once there is one, is whole too: the generation before, or the current
        // one when the kill came between replacing the backup and replacing the main file.
        if (fs::exists(dir / SettingsStore::kBackupName)) {
            qe::test::TempDir copy;
            fs::copy_file(dir / SettingsStore::kBackupName, copy / SettingsStore::kFileName);
            const long long backup = generationOf(SettingsStore(copy.path()));
            ASSERT_EQ(log.lineCount(), 0) << "kill " << kill << ": backup: " << log.text();
            ASSERT_TRUE(backup == onDisk || backup == onDisk - 1)
                << "kill " << kill << ": backup holds " << backup << ", main " << onDisk;
        }
    }
    RecordProperty("killed_mid_write", killedMidWrite);
    RecordProperty("killed_after_rename", killedAfterRename);
    RecordProperty("generations", static_cast<int>(acknowledged));
    std::printf("[          ] %d kills: %d left a temporary file, %d after the rename, %llu generations\n", kKills,
                killedMidWrite, killedAfterRename, static_cast<unsigned long long>(acknowledged));
}

}  // namespace
