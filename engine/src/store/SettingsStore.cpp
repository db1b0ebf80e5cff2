#include "engine/store/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "store/StoreFormat.h"

namespace qe {

namespace fs = std::filesystem;

namespace {

enum class ReadStatus { Ok, Missing, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
    const char* reason = nullptr;  // when Failed
};

ReadResult readWholeFile(const fs::path& path) {
    ReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            result.status = ReadStatus::Missing;
        } else {
            result.reason = std::strerror(errno);
        }
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.reason = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        result.reason = "not a regular file";
    } else if (static_cast<std::uint64_t>(st.st_size) > storefile::kMaxFileSize) {
        result.reason = "file too large";
    } else {
        result.bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < result.bytes.size()) {
            const ssize_t n = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.reason = std::strerror(errno);
                break;
            }
            if (n == 0) break;  // shrank while we read: the decoder sees the short image
            done += static_cast<std::size_t>(n);
        }
        result.bytes.resize(done);
        if (result.reason == nullptr) result.status = ReadStatus::Ok;
    }
    ::close(fd);
    return result;
}

// Reads and decodes one store file. Returns null when `out` holds its entries (or it is missing,
// then `missing` is set), else the reason it does not validate.
const char* loadFile(const fs::path& path, storefile::Entries& out, bool& missing) {
    missing = false;
    ReadResult read = readWholeFile(path);
    if (read.status == ReadStatus::Missing) {
        missing = true;
        return nullptr;
    }
    if (read.status == ReadStatus::Failed) return read.reason;
    return storefile::decode(read.bytes, out);
}

// Renames a file that does not validate out of the way, keeping it for inspection. Returns the
// new name, or empty when even the rename failed (then the file is left where it is and will be
// replaced by the next flush).
std::string setAside(const fs::path& path) {
    const std::tm local = Clock::toLocal(Clock::shared().now());
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    const std::string base = path.string() + SettingsStore::kCorruptSuffix + stamp;
    std::string target = base;
    // Two bad files within one second (or a clock that does not move) get a counter.
    for (int n = 2; n < 1000; ++n) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 && errno == ENOENT) break;
        target = base + "." + std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) return {};
    return fs::path(target).filename().string();
}

bool writeAll(int fd, const std::string& buffer) {
    const char* p = buffer.data();
    std::size_t left = buffer.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool syncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot sync a directory and say EINVAL; the file itself is on disk by
    // then, so that is not a failed flush.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

// The shared store, and the temporary directory made for it when nobody opened one.
SettingsStore*& sharedSlot() {
    static SettingsStore* store = nullptr;
    return store;
}

std::string& scratchDirectory() {
    static auto* path = new std::string;
    return *path;
}

void removeScratchDirectory() {
    std::string& dir = scratchDirectory();
    if (dir.empty()) return;
    std::error_code ec;
    fs::remove_all(dir, ec);
    dir.clear();
}

}  // namespace

SettingsStore::SettingsStore(fs::path dataDirectory)
    : directory_(std::move(dataDirectory)),
      file_(directory_ / kFileName),
      backup_(directory_ / kBackupName),
      backupTemp_(directory_ / kBackupTempName),
      temp_(directory_ / kTempName) {
    std::error_code ec;
    fs::create_directories(directory_, ec);
    if (ec) {
        logError("settings store: cannot create data directory %s: %s", directory_.c_str(), ec.message().c_str());
        return;  // empty store; every flush will report its own failure
    }
    load();
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::load() {
    values_.clear();
    dirty_ = false;

    bool mainMissing = false;
    const char* mainProblem = loadFile(file_, values_, mainMissing);
    if (mainProblem == nullptr && !mainMissing) return;

    // The main file is missing or bad: the previous generation is the best we have.
    std::string mainAside;
    if (mainProblem != nullptr) mainAside = setAside(file_);

    bool backupMissing = false;
    const char* backupProblem = loadFile(backup_, values_, backupMissing);
    std::string backupAside;
    if (backupProblem != nullptr) backupAside = setAside(backup_);
    const bool restored = backupProblem == nullptr && !backupMissing;
    // The restored values live only in the backup now; the next flush writes a main file again
    // even when nothing else changed.
    if (restored) dirty_ = true;

    if (mainMissing && backupMissing) return;  // a first launch: nothing to report

    // One line says what was wrong and what the store starts from.
    std::string line = "settings store: ";
    if (mainMissing) {
        line += kFileName;
        line += " is missing";
    } else {
        line += kFileName;
        line += " does not validate (";
        line += mainProblem;
        line += ")";
        line += mainAside.empty() ? ", could not be moved aside" : ", moved aside to " + mainAside;
    }
    if (restored) {
        line += "; restored " + std::to_string(values_.size()) + " entries from ";
        line += kBackupName;
    } else if (backupProblem != nullptr) {
        line += "; ";
        line += kBackupName;
        line += mainMissing ? " does not validate (" : " does not validate either (";
        line += backupProblem;
        line += ")";
        line += backupAside.empty() ? "" : ", moved aside to " + backupAside;
        line += "; starting empty";
    } else {
        line += "; no backup, starting empty";
    }
    logLine(restored ? LogLevel::Warning : LogLevel::Error, line);
}

SettingsStore& SettingsStore::shared() {
    SettingsStore*& store = sharedSlot();
    if (store == nullptr) {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "quillo-store-XXXXXX").string();
        if (ec) pattern = "/tmp/quillo-store-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            logError("settings store: cannot make a temporary data directory: %s", std::strerror(errno));
        } else {
            static const bool registered = std::atexit(removeScratchDirectory) == 0;
            (void)registered;
            scratchDirectory() = pattern;
        }
        store = new SettingsStore(pattern);
    }
    return *store;
}

void SettingsStore::openShared(const fs::path& dataDirectory) {
    closeShared();
    sharedSlot() = new SettingsStore(dataDirectory);
}

void SettingsStore::closeShared() {
    delete sharedSlot();
    sharedSlot() = nullptr;
    removeScratchDirectory();
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it != values_.end() ? it->second : std::string(fallback);
}

bool SettingsStore::contains(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::setString(std::string_view key, std::string_view value) {
    auto it = values_.lower_bound(key);
    if (it != values_.end() && it->first == key) {
        if (it->second == value) return;
        it->second.assign(value);
    } else {
        values_.emplace_hint(it, std::string(key), std::string(value));
    }
    dirty_ = true;
}

void SettingsStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

std::vector<std::pair<std::string, std::string>> SettingsStore::entries() const {
    return {values_.begin(), values_.end()};
}

bool SettingsStore::flush() {
    if (!dirty_) return true;
    if (!storefile::encode(values_, buffer_)) {
        logError("settings store: flush refused, %zu entries exceed the file size limit", values_.size());
        return false;
    }

    // Each step leaves a valid store file under kFileName: the old one until the rename, the new
    // one after it. The backup link is replaced before the rename so that it always holds the
    // generation that was current before this flush.
    const char* step = "create temporary file";
    int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 && errno == ENOENT) {
        // The data directory went away under us; make it again rather than lose the write.
        std::error_code ec;
        fs::create_directories(directory_, ec);
        fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    bool ok = fd >= 0;
    if (ok) {
        step = "write temporary file";
        ok = writeAll(fd, buffer_);
        if (ok) {
            step = "sync temporary file";
            ok = ::fsync(fd) == 0;
        }
        const int saved = errno;
        if (::close(fd) != 0 && ok) {
            step = "close temporary file";
            ok = false;
        } else {
            errno = saved;
        }
    }
    if (ok) {
        // The backup becomes a second name of the current main file: linked under a scratch name
        // first and renamed over the old backup, so there is always a whole backup. No main file
        // yet (first flush, or it was set aside) leaves the old backup as it is.
        int linked = ::link(file_.c_str(), backupTemp_.c_str());
        if (linked != 0 && errno == EEXIST) {  // left by a crash between these two steps
            ::unlink(backupTemp_.c_str());
            linked = ::link(file_.c_str(), backupTemp_.c_str());
        }
        if (linked == 0) {
            if (::rename(backupTemp_.c_str(), backup_.c_str()) != 0)
                logWarning("settings store: cannot keep %s: %s", kBackupName, std::strerror(errno));
        } else if (errno != ENOENT) {
            // A file system without hard links: move the old file instead. Until the rename below
            // there is then no main file, which the loader answers by reading the backup.
            if (::rename(file_.c_str(), backup_.c_str()) != 0 && errno != ENOENT)
                logWarning("settings store: cannot keep %s: %s", kBackupName, std::strerror(errno));
        }
        step = "rename temporary file";
        ok = ::rename(temp_.c_str(), file_.c_str()) == 0;
    }
    if (ok) {
        step = "sync data directory";
        ok = syncDirectory(directory_);
    }
    if (!ok) {
        const int saved = errno;
        ::unlink(temp_.c_str());
        logError("settings store: flush failed (%s in %s): %s", step, directory_.c_str(), std::strerror(saved));
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace qe
