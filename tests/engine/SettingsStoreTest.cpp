/*
 * Exercises SettingsStore through real directories: plain get and set, flush and reopen, recovery
 * from damaged or missing files, failing writes, and the shared instance. The tests share a
 * pattern: put bytes on disk, either by flushing a store or by building an image by hand, then
 * construct a new store on that directory and check its contents, the number of log lines and the
 * files left behind. Loading and recovery happen in the constructor, so a log capture has to exist
 * before the store it watches. Hand-built images come from small helpers that encode the format
 * independently of the store's writer.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/support/TempDir.h"

using namespace qe;
using qe::test::readBytes;
using qe::test::TempDir;
using qe::test::writeBytes;
namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

// Files named like a set-aside copy of `name` in `dir`.
std::vector<fs::path> asideCopies(const fs::path& dir, const std::string& name) {
    std::vector<fs::path> found;
    const std::string prefix = name + SettingsStore::kCorruptSuffix;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // Whatever follows the suffix is ignored, which lets several copies of the same file count
    // separately.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
}

// Hand-made file images, for damage the writer never produces but a reader must survive.
std::string u32(std::uint32_t v) {
    // Low byte first, whatever the host's byte order: 13 becomes 0d 00 00 00. The braces build the
    // string from four chars, so zero bytes count towards its length.
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
            static_cast<char>((v >> 24) & 0xFF)};
}

// The common reflected CRC-32, one bit at a time: start with all ones, shift right, complement at
// the end. It is computed here so that the images do not depend on the store's own checksum code.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    // The bytes must be read as unsigned: a negative char would be sign-extended and flip the
    // upper 24 bits of the running value as well.
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i) crc = (crc & 1u) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// Keys and values share this encoding, a length and then the raw bytes: field("a") is 01 00 00 00
// 61. An entry is a key field followed by a value field.
std::string field(const std::string& bytes) { return u32(static_cast<std::uint32_t>(bytes.size())) + bytes; }

// A header with a correct checksum around any payload.
std::string image(std::uint32_t count, const std::string& payload, std::uint32_t version = 1) {
    // The payload length is measured, but the count is taken as given, so a caller can claim two
    // entries and supply one while the checksum still matches.
    const std::string fields = u32(version) + u32(count) + u32(static_cast<std::uint32_t>(payload.size()));
    // The checksum covers the three fields and the payload, not the eight magic bytes. With it the
    // header is 8 + 12 + 4 = 24 bytes long.
    return "QSTORE\r\n"s + fields + u32(crc32(fields + payload)) + payload;
}

// GoogleTest builds a new fixture object for each test, so every test has its own dir_ and sees no
// files from another.
class SettingsStoreTest : public ::testing::Test {
protected:
    fs::path file() const { return dir_ / SettingsStore::kFileName; }
    fs::path backup() const { return dir_ / SettingsStore::kBackupName; }

    // Leaves generation 1 in the backup and generation 2 in the main file.
    void writeTwoGenerations() {
        // The first flush has no older main file to keep; the second turns that file into the
        // backup. Removing "only-in-1" in between leaves a key that exists in the backup alone, so
        // a test can tell a real fallback from a mixture of both generations.
        SettingsStore store(dir_.path());
        store.setString("gen", "1");
        store.setString("only-in-1", "yes");
        ASSERT_TRUE(store.flush());
        store.setString("gen", "2");
        store.remove("only-in-1");
        ASSERT_TRUE(store.flush());
    }

    TempDir dir_;
};

TEST_F(SettingsStoreTest, SetGetContainsAndRemoveInMemory) {
    SettingsStore store(dir_.path());
    EXPECT_FALSE(store.contains("kSoXu"));
    // A missing key reads as an empty string unless a fallback is given, so only contains() or a
    // fallback can tell it from a key stored with an empty value.
    EXPECT_EQ(store.getString("kSoXu"), "");
    EXPECT_EQ(store.getString("kSoXu", "fallback"), "fallback");

    store.setString("kSoXu", "120");
    EXPECT_TRUE(store.contains("kSoXu"));
    EXPECT_EQ(store.getString("kSoXu", "fallback"), "120");

    store.setString("kSoXu", "");
    EXPECT_TRUE(store.contains("kSoXu")) << "an empty value is still a value";
    EXPECT_EQ(store.getString("kSoXu", "fallback"), "");

    store.remove("kSoXu");
    // Removing a key that does not exist is allowed and changes nothing.
    store.remove("never-there");
    EXPECT_FALSE(store.contains("kSoXu"));
    EXPECT_EQ(store.size(), 0u);
}

TEST_F(SettingsStoreTest, EntriesAreSortedByKey) {
    SettingsStore store(dir_.path());
    // Inserted out of order on purpose. The file format depends on the same order: a reader
    // refuses entries whose keys do not ascend.
    store.setString("b", "2");
    store.setString("a", "1");
    store.setString("c", "3");
    using Entries = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(store.entries(), (Entries{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
}

TEST_F(SettingsStoreTest, ReopenReadsWhatWasFlushedAndNotWhatWasNot) {
    {
        SettingsStore store(dir_.path());
        store.setString("kept", "first");
        store.setString("changed", "before");
        ASSERT_TRUE(store.flush());
        // These three changes, an overwrite, a new key and a removal, stay in memory. The store is
        // destroyed at the end of the block without a flush, and the checks below show that its
        // destructor does not write them.
        store.setString("changed", "after, never flushed");
        store.setString("lost", "never flushed");
        store.remove("kept");
    }
    SettingsStore reopened(dir_.path());
    EXPECT_EQ(reopened.getString("kept"), "first");
    EXPECT_EQ(reopened.getString("changed"), "before");
    EXPECT_FALSE(reopened.contains("lost"));
    EXPECT_EQ(reopened.size(), 2u);
}

TEST_F(SettingsStoreTest, KeysAndValuesAreBinarySafe) {
    std::string allBytes;
    // The counter is an int so that it can reach 256 and end the loop; an unsigned char would wrap
    // to 0 and run forever.
    for (int b = 0; b < 256; ++b) allBytes.push_back(static_cast<char>(b));
    // The keys must be distinct, because the reopened store's size is compared with the number of
    // cases. Literals containing a NUL need the s suffix, or they would end at the first one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"nul\0key"s, "nul\0value\0"s},
        {"lines\nkey", "one\ntwo\r\nthree\n"},
        {"every byte", allBytes},
        {""s, "empty key"},
        {"empty value", ""},
        {"long", std::string(200000, 'x')},
        {"="s, "=;\"'\\ %s %d"},
    };
    {
        SettingsStore store(dir_.path());
        for (const auto& [key, value] : cases) store.setString(key, value);
        ASSERT_TRUE(store.flush());
    }
    LogCapture log;
    SettingsStore reopened(dir_.path());
    EXPECT_EQ(log.lineCount(), 0) << log.text();
    ASSERT_EQ(reopened.size(), cases.size());
    for (const auto& [key, value] : cases) {
        ASSERT_TRUE(reopened.contains(key)) << key;
        EXPECT_EQ(reopened.getString(key), value) << key;
    }
    EXPECT_FALSE(reopened.contains("nul")) << "a NUL inside a key must not cut it short";
}

// Version 1 files must stay readable by later builds: this is one, byte for byte.
TEST_F(SettingsStoreTest, WritesAndReadsTheVersionOneLayout) {
    // Eight magic bytes, version 1, count 1, payload length 0x0d, checksum, then the entry: length
    // 2 and "kA", length 3 and "x\0y". The payload is 4 + 2 + 4 + 3 = 13 bytes, which matches the
    // 0x0d.
    const std::string golden =
        "\x51\x53\x54\x4f\x52\x45\x0d\x0a\x01\x00\x00\x00\x01\x00\x00\x00\x0d\x00\x00\x00"
        "\xa1\x3c\xae\xd8\x02\x00\x00\x00\x6b\x41\x03\x00\x00\x00\x78\x00\x79"s;
    {
        SettingsStore store(dir_.path());
        store.setString("kA", "x\0y"s);
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(readBytes(file()), golden);

    TempDir other;
    // Reading the fixed bytes from a separate directory tests the reader by itself; a writer and
    // reader that changed together would still agree with each other.
    writeBytes(other / SettingsStore::kFileName, golden);
    SettingsStore read(other.path());
    EXPECT_EQ(read.getString("kA"), "x\0y"s);
}

TEST_F(SettingsStoreTest, FlushKeepsThePreviousGenerationAsBackup) {
    writeTwoGenerations();
    // The backup on its own is a valid store holding generation 1.
    TempDir other;
    // Copied under the main file's name into an empty directory, because opening the original
    // directory would load generation 2 from the main file instead.
    fs::copy_file(backup(), other / SettingsStore::kFileName);
    SettingsStore previous(other.path());
    EXPECT_EQ(previous.getString("gen"), "1");
    EXPECT_EQ(previous.getString("only-in-1"), "yes");

    SettingsStore current(dir_.path());
    EXPECT_EQ(current.getString("gen"), "2");
    EXPECT_FALSE(current.contains("only-in-1"));
    EXPECT_FALSE(fs::exists(dir_ / SettingsStore::kTempName));
}

TEST_F(SettingsStoreTest, FlushWithNothingChangedWritesNothing) {
    SettingsStore store(dir_.path());
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(fs::exists(file())) << "an untouched store leaves no file";

    store.setString("a", "1");
    ASSERT_TRUE(store.flush());
    // With the file deleted, any write by the next flush would show up as the file coming back.
    fs::remove(file());
    store.setString("a", "1");  // the same value: nothing to write
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(SettingsStoreTest, StaleTemporaryFileFromACrashIsIgnoredAndReplaced) {
    {
        SettingsStore store(dir_.path());
        store.setString("a", "1");
        ASSERT_TRUE(store.flush());
    }
    writeBytes(dir_ / SettingsStore::kTempName, "half a write from a killed process");
    writeBytes(dir_ / SettingsStore::kBackupTempName, "a backup link that was never renamed");
    LogCapture log;
    // The capture covers both this open and the flush below, so leftover temporary files must
    // cause no log line in either step.
    SettingsStore store(dir_.path());
    EXPECT_EQ(store.getString("a"), "1");
    store.setString("a", "2");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(log.lineCount(), 0) << log.text();
    EXPECT_FALSE(fs::exists(dir_ / SettingsStore::kTempName));
    EXPECT_FALSE(fs::exists(dir_ / SettingsStore::kBackupTempName));
    EXPECT_EQ(SettingsStore(dir_.path()).getString("a"), "2");
    TempDir other;
    // The backup must hold the value from before the last flush, which shows that the leftover
    // backup link did not stop the new one from being put in place.
    fs::copy_file(backup(), other / SettingsStore::kFileName);
    EXPECT_EQ(SettingsStore(other.path()).getString("a"), "1");
}

// How a main file can be damaged, and the reason the log line must give.
struct Damage {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing. It receives
    // the bytes of a good file and returns the damaged ones.
    std::string (*apply)(const std::string& good);
    const char* reason;
};

// The expected reasons also fix the order of the checks. The text garbage is 16 bytes, shorter
// than the 24-byte header, yet must be reported as bad magic, so the magic is examined before the
// header length. The 10-byte cut keeps the magic intact and is therefore a truncated header.
const Damage kDamages[] = {
    {"empty", [](const std::string&) { return std::string(); }, "empty file"},
    {"header cut short", [](const std::string& g) { return g.substr(0, 10); }, "truncated header"},
    {"payload cut short", [](const std::string& g) { return g.substr(0, g.size() - 3); }, "length mismatch"},
    {"bytes appended", [](const std::string& g) { return g + "tail"; }, "length mismatch"},
    {"text garbage", [](const std::string&) { return "gen=2\nkSoXu=100\n"s; }, "bad magic"},
    {"flipped payload byte",
     [](const std::string& g) {
         std::string d = g;
         // The last byte belongs to the last value, so '2' becomes '3': the lengths and layout
         // stay valid and only the checksum can reveal the change.
         d[d.size() - 1] ^= 0x01;
         return d;
     },
     "checksum mismatch"},
    {"future version",
     [](const std::string& g) {
         std::string d = g;
         // Offset 8 is the low byte of the version, right after the magic. The checksum is not
         // recomputed, so the expected reason also requires the version to be checked before the
         // checksum.
         d[8] = 2;
         return d;
     },
     "unknown format version"},
    {"zeroed block", [](const std::string& g) { return std::string(g.size(), '\0'); }, "bad magic"},
};

// Adds a Damage parameter to the fixture, so each TEST_P below runs once for every entry of
// kDamages.
class SettingsStoreDamageTest : public SettingsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SettingsStoreDamageTest, DamagedFileIsSetAsideAndTheBackupUsed) {
    writeTwoGenerations();
    const std::string damaged = GetParam().apply(readBytes(file()));
    writeBytes(file(), damaged);

    LogCapture log;
    SettingsStore store(dir_.path());
    EXPECT_EQ(store.getString("gen"), "1");
    EXPECT_EQ(store.getString("only-in-1"), "yes");
    // Exactly one line is allowed, so the reason and the backup's name checked next must both be
    // in it.
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    EXPECT_TRUE(log.contains(GetParam().reason)) << log.text();
    EXPECT_TRUE(log.contains("settings.qstore.bak")) << log.text();

    const auto aside = asideCopies(dir_.path(), SettingsStore::kFileName);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), damaged) << "the bad file is kept as it was, for inspection";
    // Opening only moves the bad file away. The main file does not exist again until a flush
    // writes it.
    EXPECT_FALSE(fs::exists(file()));

    // The next flush writes a good main file again and keeps the backup it came from.
    store.setString("gen", "3");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(dir_.path()).getString("gen"), "3");
}

TEST_P(SettingsStoreDamageTest, DamagedFileWithoutBackupStartsEmpty) {
    {
        SettingsStore store(dir_.path());
        store.setString("gen", "1");
        // A single flush leaves no backup, so once the main file is damaged there is nothing to
        // fall back on.
        ASSERT_TRUE(store.flush());
    }
    writeBytes(file(), GetParam().apply(readBytes(file())));

    LogCapture log;
    SettingsStore store(dir_.path());
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    EXPECT_TRUE(log.contains(GetParam().reason)) << log.text();
    EXPECT_TRUE(log.contains("starting empty")) << log.text();
    EXPECT_EQ(asideCopies(dir_.path(), SettingsStore::kFileName).size(), 1u);

    store.setString("gen", "fresh");
    EXPECT_TRUE(store.flush());
}

// GoogleTest accepts only letters, digits and underscores in these names, so "header cut short"
// becomes "header_cut_short". Names must stay unique after that replacement.
INSTANTIATE_TEST_SUITE_P(Damages, SettingsStoreDamageTest, ::testing::ValuesIn(kDamages), [](const auto& param) {
    std::string name = param.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// Files whose checksum is right but whose entries are not: a faulty writer, not the disk.
struct BadLayout {
    const char* name;
    // A complete file image, unlike Damage, which alters a file the store wrote.
    std::string bytes;
    const char* reason;
};

TEST_F(SettingsStoreTest, WellSummedButMalformedEntriesAreRefused) {
    // The images pass the magic, length and checksum tests, so apart from the version case it is
    // the entry parser that must refuse them. A value length of 0xFFFFFFFF would slip past a
    // bounds check that added it to a 32-bit offset and wrapped. Duplicates count as out of order
    // because keys must strictly ascend.
    const std::vector<BadLayout> cases = {
        {"count beyond the entries", image(2, field("a") + field("1")), "entry runs past the end"},
        {"key length past the end", image(1, u32(1000) + "a"), "entry runs past the end"},
        {"value length past the end", image(1, field("a") + u32(0xFFFFFFFFu) + "1"), "entry runs past the end"},
        {"length field cut", image(1, "\x01\x00"s), "entry runs past the end"},
        {"duplicate keys", image(2, field("a") + field("1") + field("a") + field("2")), "keys out of order"},
        {"unsorted keys", image(2, field("b") + field("1") + field("a") + field("2")), "keys out of order"},
        {"bytes after the last entry", image(1, field("a") + field("1") + "x"), "bytes after the last entry"},
        {"version zero", image(0, "", 0), "unknown format version"},
    };
    for (const BadLayout& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case keeps a set-aside file or backup from one case out of the
        // next.
        TempDir dir;
        writeBytes(dir / SettingsStore::kFileName, c.bytes);
        LogCapture log;
        SettingsStore store(dir.path());
        EXPECT_EQ(store.size(), 0u);
        EXPECT_EQ(log.lineCount(), 1) << log.text();
        EXPECT_TRUE(log.contains(c.reason)) << log.text();
    }
}

TEST_F(SettingsStoreTest, HandMadeValidImageIsRead) {
    // The counterpart to the refused images: the same helpers with consistent contents must load,
    // so the refusals above come from the planted defects and not from the helpers.
    writeBytes(file(), image(2, field("a") + field("") + field("b\0"s) + field("2\n")));
    LogCapture log;
    SettingsStore store(dir_.path());
    EXPECT_EQ(log.lineCount(), 0) << log.text();
    // The fallback proves that the empty value was really loaded; without it a missing key would
    // give the same result.
    EXPECT_EQ(store.getString("a", "missing"), "");
    EXPECT_EQ(store.getString("b\0"s), "2\n");
}

TEST_F(SettingsStoreTest, RandomDamageNeverCrashesAndNeverHalfLoads) {
    {
        SettingsStore store(dir_.path());
        for (int i = 0; i < 45; ++i) store.setString("key" + std::to_string(i), std::string(60, 'a' + i % 26));
        ASSERT_TRUE(store.flush());
    }
    const std::string good = readBytes(file());
    // The fixed seed produces the same damage on every run, so a round number in a failure message
    // is enough to reproduce it.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 300; ++round) {
        std::string bad = good;
        switch (round % 3) {
            case 0:
                // The new length is between 0 and one less than the original, so the file always
                // loses at least one byte.
                bad.resize(rng() % good.size());
                break;
            case 1:
                // The mask is between 1 and 255, never 0, so the chosen byte always changes.
                bad[rng() % bad.size()] ^= static_cast<char>(1 + rng() % 255);
                break;
            default:
                for (int n = 0; n < 8; ++n) bad[rng() % bad.size()] = static_cast<char>(rng());
                break;
        }
        TempDir dir;
        writeBytes(dir / SettingsStore::kFileName, bad);
        LogCapture log;
        SettingsStore store(dir.path());
        // The directory has no backup, so the store must be empty. Entries that would still parse
        // before the damaged spot must not be kept.
        EXPECT_EQ(store.size(), 0u) << "round " << round;
        EXPECT_EQ(log.lineCount(), 1) << "round " << round;
    }
}

TEST_F(SettingsStoreTest, BothFilesDamagedAreBothSetAsideInOneLine) {
    writeTwoGenerations();
    writeBytes(file(), "garbage");
    writeBytes(backup(), "more garbage");
    LogCapture log;
    SettingsStore store(dir_.path());
    EXPECT_EQ(store.size(), 0u);
    // Two files are refused during this open, but the outcome is still reported in a single line.
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    EXPECT_TRUE(log.contains("starting empty")) << log.text();
    EXPECT_EQ(asideCopies(dir_.path(), SettingsStore::kFileName).size(), 1u);
    EXPECT_EQ(asideCopies(dir_.path(), SettingsStore::kBackupName).size(), 1u);
}

TEST_F(SettingsStoreTest, MissingMainFileIsRestoredFromTheBackup) {
    writeTwoGenerations();
    fs::remove(file());
    LogCapture log;
    SettingsStore store(dir_.path());
    EXPECT_EQ(store.getString("gen"), "1");
    // The backup can supply the values, but falling back to it is still logged, because the newer
    // generation 2 is lost.
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    EXPECT_TRUE(log.contains("missing")) << log.text();

    // The restored generation is written back as the main file by the next flush, and the
    // backup it came from stays.
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(fs::exists(file()));
    TempDir other;
    fs::copy_file(backup(), other / SettingsStore::kFileName);
    EXPECT_EQ(SettingsStore(other.path()).getString("gen"), "1");
    LogCapture quiet;
    EXPECT_EQ(SettingsStore(dir_.path()).getString("gen"), "1");
    EXPECT_EQ(quiet.lineCount(), 0) << quiet.text();
}

TEST_F(SettingsStoreTest, SecondBadFileInTheSameSecondGetsItsOwnName) {
    for (int i = 0; i < 2; ++i) {
        writeBytes(file(), "garbage " + std::to_string(i));
        LogCapture log;
        // The variable is not used afterwards; constructing it is what sets the bad file aside.
        // Two copies at the end mean the second did not overwrite the first.
        SettingsStore store(dir_.path());
    }
    EXPECT_EQ(asideCopies(dir_.path(), SettingsStore::kFileName).size(), 2u);
}

TEST_F(SettingsStoreTest, MissingDataDirectoryIsCreated) {
    const fs::path nested = dir_ / "user" / "data" / "quillo";
    // None of the three levels exists yet. The constructor creates them all, before anything is
    // flushed.
    SettingsStore store(nested);
    EXPECT_TRUE(fs::is_directory(nested));
    store.setString("a", "1");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(nested).getString("a"), "1");
}

TEST_F(SettingsStoreTest, UnwritableDataDirectoryFailsTheFlushAndKeepsTheValues) {
    // Permission bits do not stop root; /proc/self is a directory nobody can create files in.
    fs::path readOnly = dir_ / "read-only";
    fs::create_directory(readOnly);
    ::chmod(readOnly.c_str(), 0555);
    if (::geteuid() == 0) readOnly = "/proc/self";

    LogCapture log;
    SettingsStore store(readOnly);
    store.setString("a", "1");
    EXPECT_FALSE(store.flush());
    // The count includes the open as well as the flush, so opening a directory that cannot be
    // written must not log by itself.
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    EXPECT_TRUE(log.contains("flush failed")) << log.text();
    EXPECT_EQ(store.getString("a"), "1");
    EXPECT_FALSE(store.flush()) << "still dirty: the next flush tries again";
    ::chmod((dir_ / "read-only").c_str(), 0755);
}

TEST_F(SettingsStoreTest, DataDirectoryThatCannotBeMadeFailsQuietly) {
    const fs::path blocker = dir_ / "a-file";
    writeBytes(blocker, "not a directory");
    LogCapture log;
    // The parent of this path is a plain file, so the directory cannot be created. The constructor
    // reports that with one line and still gives a store that works in memory; the failed flush
    // adds the second line.
    SettingsStore store(blocker / "data");
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    store.setString("a", "1");
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(log.lineCount(), 2) << log.text();
    EXPECT_EQ(store.getString("a"), "1");
}

TEST_F(SettingsStoreTest, FlushRecoversOnceTheDirectoryIsBack) {
    const fs::path data = dir_ / "data";
    SettingsStore store(data);
    store.setString("a", "1");
    ASSERT_TRUE(store.flush());

    // The data directory is replaced by a plain file: nothing can be written there.
    fs::remove_all(data);
    writeBytes(data, "in the way");
    // Set while nothing can be written, so this value exists only in memory until a later flush
    // succeeds.
    store.setString("b", "2");
    {
        LogCapture log;
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(log.lineCount(), 1) << log.text();
    }
    fs::remove(data);
    // Gone altogether: the flush makes the directory again instead of losing the write.
    EXPECT_TRUE(store.flush());
    SettingsStore reopened(data);
    // "a" had already been flushed once, but its file was deleted. Finding it again shows that a
    // flush writes the full contents and not only the keys changed since the last one.
    EXPECT_EQ(reopened.getString("a"), "1");
    EXPECT_EQ(reopened.getString("b"), "2");
}

TEST(SettingsStoreShared, WorksBeforeOpenAndNeverInTheWorkingDirectory) {
    // The shared store outlives a single test, so any instance left by an earlier one is dropped
    // first. The next call then has to create its own scratch store.
    SettingsStore::closeShared();
    SettingsStore& store = SettingsStore::shared();
    EXPECT_NE(fs::absolute(store.dataDirectory()), fs::current_path());
    EXPECT_TRUE(fs::is_directory(store.dataDirectory()));
    store.setString("a", "1");
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(&SettingsStore::shared(), &store);
    // The path is copied because closing destroys the store; after the next line the reference
    // must not be used.
    const fs::path scratch = store.dataDirectory();
    SettingsStore::closeShared();
    EXPECT_FALSE(fs::exists(scratch)) << "the scratch directory goes with the store";
}

TEST(SettingsStoreShared, OpenInstallsAndCloseDropsWithoutFlushing) {
    TempDir dir;
    SettingsStore::openShared(dir.path());
    SettingsStore::shared().setString("flushed", "yes");
    ASSERT_TRUE(SettingsStore::shared().flush());
    // Closing drops this value, so a caller that wants to keep its changes has to flush first.
    SettingsStore::shared().setString("unflushed", "yes");
    EXPECT_EQ(SettingsStore::shared().dataDirectory(), dir.path());
    SettingsStore::closeShared();

    SettingsStore::openShared(dir.path());
    EXPECT_EQ(SettingsStore::shared().getString("flushed"), "yes");
    EXPECT_FALSE(SettingsStore::shared().contains("unflushed"));
    // Closed before the test ends, so that no later test finds a shared store pointing at this
    // test's directory.
    SettingsStore::closeShared();
}

}  // namespace
