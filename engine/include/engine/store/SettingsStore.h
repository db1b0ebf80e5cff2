#pragma once

// The key-value settings store: one text value per text key, kept in a file in the data
// directory and written only by an explicit flush.
//
// A flush replaces the file atomically (temporary file in the same directory, fsync, rename,
// fsync of the directory), so a process killed at any point leaves the previous or the new content,
// never a torn file. The file carries a small header (format version, length, checksum); a file that
// does not validate is moved aside (kept for inspection) with a log line, and the last good copy is
// used when there is one, else the store starts empty.
//
// Keys and values are arbitrary bytes (NUL and line breaks included). One thread only, no locking.

#include <filesystem>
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
    // The backup's next generation, for the moment between linking it and renaming it into place.
    static constexpr const char* kBackupTempName = "settings.qstore.bak.new";
    // Where a flush writes before the rename; a stale one left by a crash is simply overwritten.
    static constexpr const char* kTempName = "settings.qstore.tmp";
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

    // Writes the whole store to disk. Returns false (and logs one line) when the disk refused; the
    // values stay in memory and the next flush tries again. A flush with nothing changed since the
    // last successful one writes nothing and returns true.
    bool flush();

    // Every entry, sorted by key.
    std::vector<std::pair<std::string, std::string>> entries() const;
    std::size_t size() const { return values_.size(); }

    const std::filesystem::path& filePath() const { return file_; }
    const std::filesystem::path& dataDirectory() const { return directory_; }

private:
    void load();

    std::filesystem::path directory_;
    std::filesystem::path file_;
    std::filesystem::path backup_;
    std::filesystem::path backupTemp_;
    std::filesystem::path temp_;
    std::map<std::string, std::string, std::less<>> values_;
    // The file image of the last flush; kept so that its capacity is reused by the next one.
    std::string buffer_;
    // Something changed since the last successful flush (or since loading).
    bool dirty_ = false;
};

}  // namespace qe
