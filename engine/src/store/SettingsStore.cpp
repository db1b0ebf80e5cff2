#include "engine/store/SettingsStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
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

SettingsStore::FileFaults& faults() {
    static auto* f = new SettingsStore::FileFaults;
    return *f;
}

int injected(const std::function<int(std::string_view)>& hook, std::string_view name) { return hook ? hook(name) : 0; }

const char* kindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// What stands at one of the store's names.
enum class Found {
    Missing,
    Read,        // a regular file, read whole into `bytes`
    Damaged,     // something that cannot be a store file (not regular, too large); `reason` says
    Unreadable,  // a regular file (or a name) that could not be read; `reason` says why
};

struct FileRead {
    Found found = Found::Missing;
    std::string bytes;
    std::string reason;
};

FileRead readAt(int directoryFd, const char* name) {
    FileRead result;
    auto unreadable = [&](int error) {
        result.found = Found::Unreadable;
        result.reason = std::strerror(error);
        return result;
    };
    // Decided by what stands at the name before anything is opened: opening a FIFO blocks, opening
    // a device may do things, and a link may lead anywhere.
    struct stat st {};
    if (::fstatat(directoryFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return result;
        return unreadable(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        result.found = Found::Damaged;
        result.reason = kindOf(st.st_mode);
        return result;
    }
    const int fd = ::openat(directoryFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return result;  // gone since the look: as if it was never there
        if (errno == ELOOP) {                // replaced by a link since the look
            result.found = Found::Damaged;
            result.reason = kindOf(S_IFLNK);
            return result;
        }
        return unreadable(errno);
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) return unreadable(errno);
    if (!S_ISREG(st.st_mode)) {
        result.found = Found::Damaged;
        result.reason = kindOf(st.st_mode);
        return result;
    }
    if (static_cast<std::uint64_t>(st.st_size) > storefile::kMaxFileSize) {
        result.found = Found::Damaged;
        result.reason = "file too large";
        return result;
    }
    if (const int error = injected(faults().read, name)) return unreadable(error);
    result.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < result.bytes.size()) {
        const ssize_t n = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return unreadable(errno);
        if (n == 0) break;  // shrank while we read: the decoder sees the short image
        done += static_cast<std::size_t>(n);
    }
    result.bytes.resize(done);
    result.found = Found::Read;
    return result;
}

// Renames something that cannot be used out of the way, keeping it for inspection (a link is
// renamed itself, never what it points to). Returns the new name, or empty when even the rename
// failed (then it is left where it is and the next flush replaces it).
std::string setAside(int directoryFd, const char* name) {
    const std::tm local = Clock::toLocal(Clock::shared().now());
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    const std::string base = std::string(name) + SettingsStore::kCorruptSuffix + stamp;
    std::string target = base;
    // Two bad files within one second (or a clock that does not move) get a counter.
    for (int n = 2; n < 1000; ++n) {
        struct stat st {};
        if (::fstatat(directoryFd, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) break;
        target = base + "." + std::to_string(n);
    }
    if (::renameat(directoryFd, name, directoryFd, target.c_str()) != 0) return {};
    return target;
}

// A fresh name "<prefix>.<8 random letters>". The random part comes from the system, never from
// the game's own generator, whose sequence a simulator seed fixes.
std::string uniqueName(const char* prefix) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[8] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        static std::uint64_t counter = 0;
        const std::uint64_t mix = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
                                  static_cast<std::uint64_t>(std::clock()) ^ ++counter * 0xBF58476D1CE4E5B9ull;
        std::memcpy(random, &mix, sizeof random);
    }
    std::string name = std::string(prefix) + ".";
    for (unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
    return name;
}

// A leftover of an interrupted flush: a temporary or backup-link name, bare (older builds) or with
// a random part.
bool isLeftoverName(std::string_view name) {
    for (std::string_view prefix :
         {std::string_view(SettingsStore::kTempName), std::string_view(SettingsStore::kBackupTempName)}) {
        if (name == prefix) return true;
        if (name.size() > prefix.size() + 1 && name.substr(0, prefix.size()) == prefix && name[prefix.size()] == '.')
            return true;
    }
    return false;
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
    : directory_(std::move(dataDirectory)), file_(directory_ / kFileName) {
    std::error_code ec;
    fs::create_directories(directory_, ec);
    if (ec) {
        logError("settings store: cannot create data directory %s: %s", directory_.c_str(), ec.message().c_str());
        return;  // empty store; every flush will report its own failure
    }
    if (!openDirectory()) {
        logError("settings store: cannot open data directory %s: %s", directory_.c_str(), std::strerror(errno));
        return;
    }
    load();
    if (readable()) removeLeftovers();
}

SettingsStore::~SettingsStore() {
    *alive_ = false;
    if (depth_ > 0)
        logWarning("settings store: closed inside a transaction; its writes since the last flush are dropped");
    if (directoryFd_ >= 0) ::close(directoryFd_);
}

bool SettingsStore::openDirectory() {
    // The directory's own path may be a link (a moved home folder); only the names inside it are
    // never followed.
    const int fd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    if (directoryFd_ >= 0) ::close(directoryFd_);
    directoryFd_ = fd;
    return true;
}

void SettingsStore::setFileFaults(FileFaults f) { faults() = std::move(f); }

void SettingsStore::load() {
    values_.clear();
    dirty_ = false;

    // Nothing is moved before both files have been looked at: a file that cannot be read may hold
    // the player's game, and a moved or replaced one could not be put back.
    FileRead main = readAt(directoryFd_, kFileName);
    if (main.found == Found::Unreadable) {
        unreadable_ = std::string(kFileName) + " could not be read: " + main.reason;
        logError("settings store: %s in %s; nothing in it is moved or written", unreadable_.c_str(),
                 directory_.c_str());
        return;
    }
    const bool mainMissing = main.found == Found::Missing;
    std::string mainProblem = main.reason;
    if (main.found == Found::Read) {
        Result<storefile::Entries> decoded = storefile::decode(main.bytes);
        if (decoded)
            values_ = std::move(*decoded);
        else
            mainProblem = decoded.error().describe();
        if (mainProblem.empty()) return;
    }

    // The main file is missing or bad: the previous generation is the best we have.
    FileRead backup = readAt(directoryFd_, kBackupName);
    if (backup.found == Found::Unreadable) {
        unreadable_ = std::string(kBackupName) + " could not be read: " + backup.reason;
        logError("settings store: %s %s, and %s in %s; nothing in it is moved or written", kFileName,
                 mainMissing ? "is missing" : ("does not validate (" + mainProblem + ")").c_str(), unreadable_.c_str(),
                 directory_.c_str());
        return;
    }
    const bool backupMissing = backup.found == Found::Missing;
    std::string backupProblem = backup.reason;
    if (backup.found == Found::Read) {
        Result<storefile::Entries> decoded = storefile::decode(backup.bytes);
        if (decoded)
            values_ = std::move(*decoded);
        else
            backupProblem = decoded.error().describe();
    }

    std::string mainAside;
    if (!mainMissing) mainAside = setAside(directoryFd_, kFileName);
    std::string backupAside;
    if (!backupProblem.empty()) backupAside = setAside(directoryFd_, kBackupName);
    const bool restored = backupProblem.empty() && !backupMissing;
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
        line += " does not validate (" + mainProblem + ")";
        line += mainAside.empty() ? ", could not be moved aside" : ", moved aside to " + mainAside;
    }
    if (restored) {
        line += "; restored " + std::to_string(values_.size()) + " entries from ";
        line += kBackupName;
    } else if (!backupProblem.empty()) {
        line += "; ";
        line += kBackupName;
        line += mainMissing ? " does not validate (" : " does not validate either (";
        line += backupProblem + ")";
        line += backupAside.empty() ? "" : ", moved aside to " + backupAside;
        line += "; starting empty";
    } else {
        line += "; no backup, starting empty";
    }
    logLine(restored ? LogLevel::Warning : LogLevel::Error, line);
}

void SettingsStore::removeLeftovers() {
    const int fd = ::openat(directoryFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return;
    }
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        if (isLeftoverName(entry->d_name)) leftovers.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    // Unlinking a link removes the link, not what it points to. A directory at one of these names
    // is left alone: with fresh names it blocks nothing.
    for (const std::string& name : leftovers) {
        struct stat st {};
        if (::fstatat(directoryFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
            ::unlinkat(directoryFd_, name.c_str(), 0);
    }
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

SettingsStore::Transaction::Transaction(SettingsStore& store) : store_(&store), alive_(store.alive_) { ++store.depth_; }

SettingsStore::Transaction::~Transaction() { commit(); }

SettingsStore::Transaction::Transaction(Transaction&& other) noexcept
    : store_(other.store_), alive_(std::move(other.alive_)) {
    other.store_ = nullptr;
}

bool SettingsStore::Transaction::commit() {
    SettingsStore* store = store_;
    store_ = nullptr;
    if (store == nullptr || !alive_ || !*alive_) return true;
    return store->endTransaction();
}

bool SettingsStore::endTransaction() {
    if (depth_ <= 0) return true;
    if (--depth_ > 0) return true;
    return flush();
}

void SettingsStore::reportFlushFailure(const std::string& line) {
    if (failedFlushes_++ == 0)
        logError(
            "settings store: %s; the values are kept and each later write tries again (logged again only "
            "once a flush succeeds)",
            line.c_str());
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
    if (depth_ > 0) return true;
    if (!unreadable_.empty()) {
        reportFlushFailure("not saving: " + unreadable_);
        return false;
    }
    if (!dirty_) return true;
    if (!storefile::encode(values_, buffer_)) {
        reportFlushFailure("flush refused, " + std::to_string(values_.size()) + " entries exceed the file size limit");
        return false;
    }
    const char* step = "open data directory";
    bool ok = directoryFd_ >= 0 || openDirectory();
    if (!ok && errno == ENOENT) {
        // The data directory went away under us; make it again rather than lose the write.
        std::error_code ec;
        fs::create_directories(directory_, ec);
        ok = openDirectory();
    }
    if (ok) ok = writeGeneration(step);
    if (!ok) {
        reportFlushFailure("flush failed (" + std::string(step) + " in " + directory_.string() +
                           "): " + std::strerror(errno));
        return false;
    }
    if (failedFlushes_ > 0) {
        logInfo("settings store: flush succeeded again after %d failed", failedFlushes_);
        failedFlushes_ = 0;
    }
    dirty_ = false;
    return true;
}

bool SettingsStore::writeGeneration(const char*& step) {
    // A fresh name, created exclusively and never through a link: whatever was planted or left at
    // a temporary name is neither followed nor truncated, and cannot block the write.
    step = "create temporary file";
    std::string temp;
    int fd = -1;
    bool madeDirectory = false;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = uniqueName(kTempName);
        fd = ::openat(directoryFd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno == EEXIST) continue;
        if (errno != ENOENT || madeDirectory) return false;
        // The directory was removed since it was opened: make it again and write there.
        madeDirectory = true;
        std::error_code ec;
        fs::create_directories(directory_, ec);
        if (ec || !openDirectory()) return false;
    }
    if (fd < 0) return false;

    // Each step leaves a valid store file under kFileName: the old one until the rename, the new
    // one after it. The backup link is replaced before the rename so that it always holds the
    // generation that was current before this flush.
    step = "write temporary file";
    bool ok = true;
    if (const int error = injected(faults().write, kFileName)) {
        errno = error;
        ok = false;
    }
    ok = ok && writeAll(fd, buffer_);
    if (ok) {
        step = "sync temporary file";
        ok = ::fsync(fd) == 0;
    }
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        step = "close temporary file";
        ok = false;
    } else {
        errno = saved;
    }
    if (ok) {
        // The backup becomes a second name of the current main file: linked under a fresh name
        // first and renamed over the old backup, so there is always a whole backup. No main file
        // yet (first flush, or it was set aside) leaves the old backup as it is. The link is made
        // to whatever stands at kFileName itself, never through it.
        std::string link;
        int linked = -1;
        for (int attempt = 0; attempt < 8; ++attempt) {
            link = uniqueName(kBackupTempName);
            linked = ::linkat(directoryFd_, kFileName, directoryFd_, link.c_str(), 0);
            if (linked == 0 || errno != EEXIST) break;
        }
        if (linked == 0) {
            if (::renameat(directoryFd_, link.c_str(), directoryFd_, kBackupName) != 0) {
                logWarning("settings store: cannot keep %s: %s", kBackupName, std::strerror(errno));
                ::unlinkat(directoryFd_, link.c_str(), 0);
            }
        } else if (errno != ENOENT) {
            // A file system without hard links: move the old file instead. Until the rename below
            // there is then no main file, which the loader answers by reading the backup.
            if (::renameat(directoryFd_, kFileName, directoryFd_, kBackupName) != 0 && errno != ENOENT)
                logWarning("settings store: cannot keep %s: %s", kBackupName, std::strerror(errno));
        }
        step = "rename temporary file";
        ok = ::renameat(directoryFd_, temp.c_str(), directoryFd_, kFileName) == 0;
    }
    if (ok) {
        step = "sync data directory";
        // Some file systems cannot sync a directory and say EINVAL; the file itself is on disk by
        // then, so that is not a failed flush.
        ok = ::fsync(directoryFd_) == 0 || errno == EINVAL;
        return ok;
    }
    saved = errno;
    ::unlinkat(directoryFd_, temp.c_str(), 0);
    errno = saved;
    return false;
}

}  // namespace qe
