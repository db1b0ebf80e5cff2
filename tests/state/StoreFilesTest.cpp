// What stands at the names the store reads and writes: links, FIFOs, sockets and directories are
// never followed, opened blocking or written through; a file that cannot be read is left alone.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/support/TempDir.h"

namespace {

using qe::SettingsStore;
using qe::test::readBytes;
using qe::test::TempDir;
using qe::test::writeBytes;
namespace fs = std::filesystem;

// Each test writes a valid store to a temporary directory, puts something else at one of the names
// the store uses, then opens a new SettingsStore there and checks its values, its log lines and
// what is left on disk. The first group plants each Kind at the main, backup or temporary names.
// The second makes reads fail through fault hooks that the whole process shares, so their lifetime
// must enclose that of the store under test. Stores that prepare a directory are closed before its
// files are changed, and a LogCapture is made before the open whose messages it counts.
enum class Kind { Symlink, Fifo, Socket, Directory };

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Symlink:
            return "Symlink";
        case Kind::Fifo:
            return "Fifo";
        case Kind::Socket:
            return "Socket";
        case Kind::Directory:
            return "Directory";
    }
    // Reached only by a value outside the enumeration. gtest accepts only letters, digits and
    // underscores in a parameter's name, so a new Kind needs a case above.
    return "?";
}

// Plants a thing of `kind` at `path`; a link points at `target`.
void plant(Kind kind, const fs::path& path, const fs::path& target) {
    // The name must be free beforehand, since none of these calls replaces an existing file. An
    // ASSERT that fails here returns from plant alone; the calling test runs on with the failure
    // recorded.
    switch (kind) {
        case Kind::Symlink:
            fs::create_symlink(target, path);
            break;
        case Kind::Fifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
        case Kind::Socket: {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // Strictly less, because the terminating null must fit in the fixed array too. A very
            // long temporary directory fails here instead of binding a truncated path.
            ASSERT_LT(path.string().size(), sizeof address.sun_path);
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
            // It is bind that creates the socket file. Closing the descriptor does not remove it,
            // so the name stays taken after plant returns.
            ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
            break;
        }
        case Kind::Directory:
            fs::create_directory(path);
            break;
    }
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // The order of a directory iterator is unspecified; sorting lets two listings be compared
    // directly.
    std::sort(names.begin(), names.end());
    return names;
}

class StoreFilesTest : public ::testing::TestWithParam<Kind> {
protected:
    // Two generations: "gen" 1 in the backup, 2 in the main file; and a file elsewhere that a
    // planted link points at, which must never change.
    void SetUp() override {
        data_ = dir_ / "data";
        {
            // The inner scope closes this store before a test changes the files under it. Two
            // flushes are needed because the backup only comes from the generation that the second
            // one replaces.
            SettingsStore store(data_);
            store.setString("gen", "1");
            ASSERT_TRUE(store.flush());
            store.setString("gen", "2");
            ASSERT_TRUE(store.flush());
        }
        victim_ = dir_ / "elsewhere.txt";
        writeBytes(victim_, "the user's own file");
    }
    // Only a planted link can lead here, as plant ignores its target for the other kinds; for
    // those the check holds trivially.
    void expectVictimUntouched() { EXPECT_EQ(readBytes(victim_), "the user's own file"); }

    TempDir dir_;
    fs::path data_, victim_;
};

TEST_P(StoreFilesTest, AnythingButARegularFileAtTheStoreNameIsDamagedAndTheBackupUsed) {
    fs::remove(data_ / SettingsStore::kFileName);
    // A link to a whole, valid store file still counts: the store never reads through a link.
    fs::copy_file(data_ / SettingsStore::kBackupName, dir_ / "valid-elsewhere");
    plant(GetParam(), data_ / SettingsStore::kFileName, dir_ / "valid-elsewhere");
    qe::LogCapture log;
    SettingsStore store(data_);  // a FIFO here would block a plain open for ever
    EXPECT_TRUE(store.readable());
    // The link's target is a copy of the backup and holds "1" as well, so this value rules out the
    // removed main file's "2" but not a followed link. The log line and the file type checked
    // below settle that.
    EXPECT_EQ(store.getString("gen"), "1");
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    EXPECT_TRUE(log.contains("moved aside")) << log.text();
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(data_).getString("gen"), "1");
    // Looks at the name itself: a plain status call would follow a link and report the type of its
    // target.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data_ / SettingsStore::kFileName)));
}

TEST_P(StoreFilesTest, ABadBackupBesideADamagedMainFileIsSetAsideToo) {
    // Bytes that do not validate send the open on to the backup, where the planted thing waits.
    // With both unusable the store starts empty, yet a single log line covers the two.
    writeBytes(data_ / SettingsStore::kFileName, "not a store");
    fs::remove(data_ / SettingsStore::kBackupName);
    plant(GetParam(), data_ / SettingsStore::kBackupName, victim_);
    qe::LogCapture log;
    SettingsStore store(data_);
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    store.setString("gen", "3");
    // Succeeds only if neither bad file still stands in the way of a new generation.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(data_).getString("gen"), "3");
    expectVictimUntouched();
}

TEST_P(StoreFilesTest, NothingAtATemporaryNameIsFollowedOrBlocksTheFlush) {
    for (const char* name : {SettingsStore::kTempName, SettingsStore::kBackupTempName})
        plant(GetParam(), data_ / name, victim_);
    // The main file and its backup are both valid here, so neither the open nor the flushes have
    // anything to report.
    qe::LogCapture log;
    SettingsStore store(data_);
    // Several generations in a row, so that a name left blocked by one flush would show in the
    // next.
    for (int gen = 3; gen <= 5; ++gen) {
        store.setString("gen", std::to_string(gen));
        EXPECT_TRUE(store.flush()) << "generation " << gen;
    }
    EXPECT_EQ(log.lineCount(), 0) << log.text();
    EXPECT_EQ(SettingsStore(data_).getString("gen"), "5");
    expectVictimUntouched();
    // A leftover that is not a directory is cleaned away (a link is removed, not what it points
    // to); a directory stays and blocks nothing.
    for (const char* name : {SettingsStore::kTempName, SettingsStore::kBackupTempName})
        EXPECT_EQ(fs::exists(fs::symlink_status(data_ / name)), GetParam() == Kind::Directory) << name;
}

// Runs every TEST_P of the fixture once for each kind, with the kind's name as the last part of
// the test name, such as Kinds/StoreFilesTest.<test>/Fifo.
INSTANTIATE_TEST_SUITE_P(Kinds, StoreFilesTest,
                         ::testing::Values(Kind::Symlink, Kind::Fifo, Kind::Socket, Kind::Directory),
                         [](const auto& p) { return std::string(kindName(p.param)); });

TEST(StoreTemporaryFiles, LeftoversOfAnInterruptedFlushAreRemovedWhenTheStoreOpens) {
    TempDir dir;
    {
        SettingsStore store(dir.path());
        store.setString("a", "1");
        ASSERT_TRUE(store.flush());
    }
    // Both leftovers carry a dot and eight letters or digits after the temporary name. The third
    // file planted below has a similar beginning but not that ending, and must survive the
    // clean-up.
    const std::string temp = std::string(SettingsStore::kTempName) + ".Ab3dE6gH";
    const std::string link = std::string(SettingsStore::kBackupTempName) + ".zz99YY88";
    writeBytes(dir / temp, "half a generation");
    // A hard link shares its content with the main file. Removing it must drop just the extra
    // name, which the final read of "a" confirms.
    fs::create_hard_link(dir / SettingsStore::kFileName, dir / link);
    writeBytes(dir / "settings.qstore.tmpfile-of-someone-else", "kept");
    SettingsStore store(dir.path());
    EXPECT_FALSE(fs::exists(dir / temp));
    EXPECT_FALSE(fs::exists(dir / link));
    EXPECT_TRUE(fs::exists(dir / "settings.qstore.tmpfile-of-someone-else"));
    EXPECT_EQ(store.getString("a"), "1");
}

// A read that fails as a disk does (permission bits do not stop root, so the failure is injected).
struct FailingReads {
    explicit FailingReads(std::string name) {
        SettingsStore::FileFaults f;
        // The name is captured by value because the hook outlives the constructor. A nonzero
        // result is the errno the read fails with; 0 lets the other files be read as usual.
        f.read = [name](std::string_view file) { return file == name ? EIO : 0; };
        SettingsStore::setFileFaults(std::move(f));
    }
    // Clears all hooks instead of restoring earlier ones, so two of these must not overlap.
    ~FailingReads() { SettingsStore::setFileFaults({}); }
};

struct UnreadableCase {
    const char* name;
    // Serves twice: as the file name whose reads fail and as the text the store's reason must
    // contain.
    const char* failing;
    bool mainDamaged;  // the main file does not validate, so the backup is read
};

class UnreadableStoreTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableStoreTest, AFileThatCannotBeReadIsNeverMovedOrOverwritten) {
    TempDir dir;
    {
        SettingsStore store(dir.path());
        store.setString("coins", "100");
        ASSERT_TRUE(store.flush());
        store.setString("coins", "120");
        ASSERT_TRUE(store.flush());
    }
    if (GetParam().mainDamaged) writeBytes(dir / SettingsStore::kFileName, "torn");
    // Taken after the main file is damaged and before the failing open, so any later difference is
    // the store's doing.
    const std::vector<std::string> names = namesIn(dir.path());
    const std::string mainBytes = readBytes(dir / SettingsStore::kFileName);
    const std::string backupBytes = readBytes(dir / SettingsStore::kBackupName);

    qe::LogCapture log;
    {
        // Declared before the store and so destroyed after it: the store's closing also runs under
        // the fault.
        FailingReads failing(GetParam().failing);
        SettingsStore store(dir.path());
        EXPECT_FALSE(store.readable());
        EXPECT_NE(store.unreadableReason().find(GetParam().failing), std::string::npos) << store.unreadableReason();
        EXPECT_NE(store.unreadableReason().find("Input/output error"), std::string::npos) << store.unreadableReason();
        EXPECT_EQ(store.size(), 0u);
        // An unreadable store still accepts values in memory, but must refuse to write this "0"
        // over coins it could not read.
        store.setString("coins", "0");
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.flush());
    }
    EXPECT_EQ(log.lineCount(), 2) << "one for the open, one for the run of refused flushes:\n" << log.text();
    EXPECT_EQ(namesIn(dir.path()), names);
    EXPECT_EQ(readBytes(dir / SettingsStore::kFileName), mainBytes);
    EXPECT_EQ(readBytes(dir / SettingsStore::kBackupName), backupBytes);
    // Once the disk reads again, the game is there.
    EXPECT_EQ(SettingsStore(dir.path()).getString("coins"), GetParam().mainDamaged ? "100" : "120");
}

// With the main file failing, the last generation, 120, comes back afterwards. With it torn and
// the backup failing, the recovered value is the backup's 100.
INSTANTIATE_TEST_SUITE_P(Files, UnreadableStoreTest,
                         ::testing::Values(UnreadableCase{"Main", SettingsStore::kFileName, false},
                                           UnreadableCase{"BackupOfADamagedMain", SettingsStore::kBackupName, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

namespace {

TEST(StoreParseFailure, TheLogLineSaysWhereTheFileIsWrong) {
    TempDir dir;
    {
        SettingsStore store(dir.path());
        store.setString("a", "1");
        ASSERT_TRUE(store.flush());
    }
    const std::string image = readBytes(dir / SettingsStore::kFileName);
    // Cutting three bytes off the end leaves the header whole, so the length it records no longer
    // matches the file.
    writeBytes(dir / SettingsStore::kFileName, image.substr(0, image.size() - 3));
    qe::LogCapture log;
    SettingsStore store(dir.path());
    EXPECT_TRUE(log.contains("settings.qstore does not validate (header: length mismatch)")) << log.text();
}

}  // namespace
