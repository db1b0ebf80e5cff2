#pragma once

// The key-value settings store: one text value per text key, kept in a file in the data
// directory and written only by an explicit flush.
//
// A flush replaces the file atomically (a fresh temporary file in the same directory, fsync,
// rename, fsync of the directory), so a process killed at any point leaves the previous or the new
// content, never a torn file. The file carries a small header (format version, length, checksum); a
// file that does not validate is moved aside (kept for inspection) with a log line, and the last
// good copy is used when there is one, else the store starts empty.
//
// Every file is reached through a descriptor of the data directory, by its name, never following
// a symbolic link at that name and never blocking on it (the directory's own path may be a link).
// Whatever is not a regular file at the store's names (a link, a FIFO, a socket, a device, a
// directory) counts as a damaged file. A regular file that cannot be read is a different matter:
// the store then keeps away from the disk altogether (see readable()).
//
// Writes can be grouped in a transaction: inside one they are visible to reads at once and reach
// the disk together, in one replacement, when the outermost transaction ends.
//
// Keys and values are arbitrary bytes (NUL and line breaks included). One thread only, no locking;
// keeping two processes off one directory is DataDirectoryLock's job.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qe {

class SettingsStore {
public:
    // The store file's name inside the data directory.
    static constexpr const char* kFileName = "settings.qstore";
    // The previous good generation, kept beside it by every flush (a hard link, so no extra write).
    static constexpr const char* kBackupName = "settings.qstore.bak";
    // A flush writes the new generation under this name followed by "." and a fresh random part,
    // created exclusively, and links the backup's next generation under kBackupTempName + "." and
    // a random part. Older builds used the bare names; leftovers of either kind (from a crash) are
    // removed when a store opens.
    static constexpr const char* kTempName = "settings.qstore.tmp";
    static constexpr const char* kBackupTempName = "settings.qstore.bak.new";
    // A file that does not validate is renamed to kFileName (or kBackupName) + this + a local
    // date-time stamp, for example "settings.qstore.corrupt-20240131-154501".
    static constexpr const char* kCorruptSuffix = ".corrupt-";

    // Opens (or starts) the store in `dataDirectory`, creating the directory when it is missing.
    explicit SettingsStore(std::filesystem::path dataDirectory);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The store in use. Opening a data directory installs it; before that a store in a temporary
    // directory is made on first use, so nothing ever writes into the working directory by accident.
    static SettingsStore& shared();
    // Replaces the shared store (the previous one is dropped without a flush).
    static void openShared(const std::filesystem::path& dataDirectory);
    // Drops the shared store without flushing (what a killed process leaves behind).
    static void closeShared();

    // The stored text, or `fallback` when the key is missing.
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    bool contains(std::string_view key) const;
    void setString(std::string_view key, std::string_view value);
    void remove(std::string_view key);

    // Writes the whole store to disk. Returns false when the disk refused; the values stay in
    // memory and the next flush tries again. The first failure of a run is logged (one line), the
    // rest of the run quietly, and the first success after it says so. A flush with nothing
    // changed since the last successful one writes nothing and returns true. Inside a transaction
    // a flush writes nothing and returns true: the transaction's end writes.
    bool flush();

    // False when a store file was there but could not be read (permission, an I/O error): its
    // content is unknown, so the store never moves, renames or replaces anything in the directory
    // and every flush fails. The values start empty. The front ends refuse to run on such a
    // directory; a host that keeps running must not take the empty store for the player's.
    bool readable() const { return unreadable_.empty(); }
    // What could not be read and why, one line ("settings.qstore could not be read: ...").
    const std::string& unreadableReason() const { return unreadable_; }

    // A group of writes that reach the disk together. Begun inside another transaction of the
    // same store it joins it, and only the outermost end flushes. Ending a transaction whose
    // flush fails keeps the values for the next flush, as a failed flush does.
    class Transaction {
    public:
        explicit Transaction(SettingsStore& store);
        // Ends the transaction if commit() has not.
        ~Transaction();
        Transaction(Transaction&& other) noexcept;
        Transaction& operator=(Transaction&&) = delete;
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        // Ends the transaction now. Returns the outermost end's flush result (true for a joined
        // one, which writes nothing). A second call does nothing and returns true.
        bool commit();

    private:
        SettingsStore* store_ = nullptr;
        // Cleared when the store is destroyed first, so a late end touches nothing.
        std::shared_ptr<bool> alive_;
    };
    Transaction beginTransaction() { return Transaction(*this); }
    bool inTransaction() const { return depth_ > 0; }

    // Every entry, sorted by key.
    std::vector<std::pair<std::string, std::string>> entries() const;
    std::size_t size() const { return values_.size(); }

    const std::filesystem::path& filePath() const { return file_; }
    const std::filesystem::path& dataDirectory() const { return directory_; }

    // Test seam: disk faults for the store's own file operations. Each hook gets the file's name
    // inside the data directory and returns an errno value to fail that operation with, or 0.
    struct FileFaults {
        std::function<int(std::string_view name)> read;   // reading a store file
        std::function<int(std::string_view name)> write;  // writing a new generation
    };
    static void setFileFaults(FileFaults faults);

private:
    void load();
    void removeLeftovers();
    bool openDirectory();
    bool endTransaction();
    bool writeGeneration(const char*& step);
    void reportFlushFailure(const std::string& line);

    std::filesystem::path directory_;
    std::filesystem::path file_;
    // The data directory, opened once; -1 when it could not be made or opened.
    int directoryFd_ = -1;
    std::map<std::string, std::string, std::less<>> values_;
    // The file image of the last flush; kept so that its capacity is reused by the next one.
    std::string buffer_;
    // Something changed since the last successful flush (or since loading).
    bool dirty_ = false;
    // Open transactions; flushes wait for the outermost end.
    int depth_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Flushes that failed since the last one that succeeded (only the first is logged).
    int failedFlushes_ = 0;
    std::string unreadable_;
};

}  // namespace qe
