// Compound changes of saved state: writes grouped in a transaction reach the disk together at its
// end; outside one, every keyed write is on disk when it returns.

#include <gtest/gtest.h>

#include <cerrno>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/support/TempDir.h"
#include "state/DataManager.h"
#include "state/StateFixture.h"

namespace {

using qe::SettingsStore;
namespace fs = std::filesystem;

// What a process started now would read from the directory.
std::string onDisk(const fs::path& dir, const char* key) { return SettingsStore(dir).getString(key, "(absent)"); }

// Makes the store's writes fail like a full disk while it lives.
struct FullDisk {
    FullDisk() {
        SettingsStore::FileFaults f;
        // Fails every write, whatever the file, in all stores of the process; reads are
        // unaffected, so onDisk still works meanwhile.
        f.write = [](std::string_view) { return ENOSPC; };
        SettingsStore::setFileFaults(std::move(f));
    }
    ~FullDisk() { SettingsStore::setFileFaults({}); }
};

TEST(StoreTransaction, WritesAreReadAtOnceAndReachTheDiskTogetherAtTheEnd) {
    qe::test::TempDir dir;
    SettingsStore store(dir.path());
    store.setString("coins", "100");
    ASSERT_TRUE(store.flush());
    {
        // Never committed by hand: the closing brace ends the transaction and writes both values.
        SettingsStore::Transaction purchase = store.beginTransaction();
        store.setString("coins", "70");
        EXPECT_TRUE(store.flush()) << "a flush inside a transaction is not a failure";
        store.setString("food3", "1");
        EXPECT_EQ(store.getString("coins"), "70");
        EXPECT_EQ(store.getString("food3"), "1");
        // onDisk opens a second store on the directory, so it sees the files and not the first
        // store's memory.
        EXPECT_EQ(onDisk(dir.path(), "coins"), "100");
        EXPECT_EQ(onDisk(dir.path(), "food3"), "(absent)");
    }
    EXPECT_FALSE(store.inTransaction());
    EXPECT_EQ(onDisk(dir.path(), "coins"), "70");
    EXPECT_EQ(onDisk(dir.path(), "food3"), "1");
    // One replacement: the backup is the generation before the transaction.
    fs::path backupOnly = dir / "backup-only";
    // The backup is copied under the main file's name in an otherwise empty directory, so a store
    // opened there can read nothing else. Had the two values gone out in separate replacements,
    // this backup would already hold coins at 70.
    fs::create_directory(backupOnly);
    fs::copy_file(dir / SettingsStore::kBackupName, backupOnly / SettingsStore::kFileName);
    EXPECT_EQ(onDisk(backupOnly, "coins"), "100");
    EXPECT_EQ(onDisk(backupOnly, "food3"), "(absent)");
}

TEST(StoreTransaction, ANestedTransactionJoinsAndOnlyTheOutermostEndWrites) {
    qe::test::TempDir dir;
    SettingsStore store(dir.path());
    SettingsStore::Transaction claim = store.beginTransaction();
    store.setString("claimed", "true");
    {
        SettingsStore::Transaction pay = store.beginTransaction();
        store.setString("coins", "50");
        // True although nothing is written yet: an inner commit only hands its values to the outer
        // transaction.
        EXPECT_TRUE(pay.commit());
    }
    EXPECT_TRUE(store.inTransaction());
    EXPECT_EQ(onDisk(dir.path(), "coins"), "(absent)");
    EXPECT_TRUE(claim.commit());
    EXPECT_EQ(onDisk(dir.path(), "claimed"), "true");
    EXPECT_EQ(onDisk(dir.path(), "coins"), "50");
    EXPECT_TRUE(claim.commit()) << "a second commit does nothing";
    EXPECT_FALSE(store.inTransaction());
}

TEST(StoreTransaction, AnEndWhoseWriteFailsKeepsTheValuesForTheNextFlush) {
    qe::test::TempDir dir;
    SettingsStore store(dir.path());
    qe::LogCapture log;
    {
        // Declared before the transaction, so the disk stays full until the transaction object is
        // gone and its destructor cannot write the values either.
        FullDisk full;
        SettingsStore::Transaction purchase = store.beginTransaction();
        store.setString("coins", "70");
        store.setString("food3", "1");
        EXPECT_FALSE(purchase.commit());
        EXPECT_EQ(store.getString("coins"), "70");
    }
    EXPECT_EQ(onDisk(dir.path(), "coins"), "(absent)");
    // No value is set again before this flush; what the failed commit left pending is enough to
    // write both keys.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(onDisk(dir.path(), "coins"), "70");
    EXPECT_EQ(onDisk(dir.path(), "food3"), "1");
    EXPECT_TRUE(log.contains("flush failed")) << log.text();
}

TEST(StoreTransaction, AStoreDroppedBeforeTheEndIsNotTouchedByIt) {
    qe::test::TempDir dir;
    // Held by pointer so that the store can be destroyed while the transaction object lives on.
    auto store = std::make_unique<SettingsStore>(dir.path());
    SettingsStore::Transaction lost = store->beginTransaction();
    store->setString("coins", "70");
    {
        qe::LogCapture log;
        store.reset();  // a relaunch of the simulator while a change was open
        EXPECT_TRUE(log.contains("transaction")) << log.text();
    }
    // With its store gone the transaction has nothing left to write, and reports no failure. The
    // 70 set before the reset is lost, as the next check shows.
    EXPECT_TRUE(lost.commit());
    EXPECT_EQ(onDisk(dir.path(), "coins"), "(absent)");
}

class DataManagerTransactionTest : public StateTest {};

TEST_F(DataManagerTransactionTest, KeyedWritesInsideWaitForTheEndAndOutsideFlushAtOnce) {
    data().setIntergerWithKey("kSoXu", 100);
    // Compares the file with the store's own text, so the test does not depend on how DataManager
    // writes a number as a string.
    EXPECT_EQ(onDisk(directory_, "kSoXu"), store().getString("kSoXu")) << "flushed at once";
    const std::string before = store().getString("kSoXu");
    {
        DataManager::Transaction purchase = data().beginTransaction();
        data().setIntergerWithKey("kSoXu", 70);
        data().setIntergerWithKey("kFood3", 1);
        // Like a flush inside a transaction, this returns true while the file keeps the old value.
        EXPECT_TRUE(data().synchronize());
        EXPECT_EQ(data().getIntergerWithKey("kSoXu"), 70);
        EXPECT_EQ(onDisk(directory_, "kSoXu"), before);
        EXPECT_EQ(onDisk(directory_, "kFood3"), "(absent)");
    }
    reopenStore();
    EXPECT_EQ(data().getIntergerWithKey("kSoXu"), 70);
    EXPECT_EQ(data().getIntergerWithKey("kFood3"), 1);
}

TEST_F(DataManagerTransactionTest, SynchronizePassesAFailureUpAndLogsARunOfThemOnce) {
    qe::LogCapture log;
    {
        FullDisk full;
        // Each round fails twice, in the keyed write's own flush and in synchronize, so ten
        // failures in all must give one log line.
        for (int coins = 1; coins <= 5; ++coins) {
            data().setIntergerWithKey("kSoXu", coins);
            EXPECT_FALSE(data().synchronize());
        }
    }
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    // Writes the pending 5 and ends the run of failures, which adds the second line; the next
    // failure therefore counts as new.
    EXPECT_TRUE(data().synchronize());
    EXPECT_EQ(log.lineCount(), 2) << log.text();
    EXPECT_TRUE(log.contains("succeeded again")) << log.text();
    {
        FullDisk full;
        data().setIntergerWithKey("kSoXu", 9);
    }
    EXPECT_EQ(log.lineCount(), 3) << "a new run of failures is logged again:\n" << log.text();
    reopenStore();
    // The 9 was only ever in memory and reopening drops it; 5 is the last value that reached the
    // disk.
    EXPECT_EQ(data().getIntergerWithKey("kSoXu"), 5);
}

}  // namespace
