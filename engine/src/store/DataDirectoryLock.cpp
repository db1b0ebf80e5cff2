#include "engine/store/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace qe {

namespace fs = std::filesystem;

DataDirectoryLock::DataDirectoryLock(const fs::path& dataDirectory) {
    const std::string where = dataDirectory.string();
    std::error_code ec;
    fs::create_directories(dataDirectory, ec);
    const int directory = ::open(dataDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) {
        error_ = "cannot open the data directory " + where + ": " + std::strerror(errno);
        return;
    }
    // Made or opened by name inside the directory, never through a link and never blocking (a
    // FIFO planted there would hang a plain open); what is not a regular file is not opened at all.
    struct stat st {};
    int fd = -1;
    if (::fstatat(directory, kFileName, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
        errno = EINVAL;
    else
        fd = ::openat(directory, kFileName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
        errno = EINVAL;
    }
    if (fd < 0 && (errno == ELOOP || errno == EINVAL || errno == EISDIR || errno == ENXIO)) {
        // Something that is not a lock file stands at the name: out of the way with it, and a
        // fresh one in its place.
        const std::string aside = std::string(kFileName) + ".aside-" + std::to_string(::getpid());
        if (::renameat(directory, kFileName, directory, aside.c_str()) == 0) {
            logWarning("data directory: %s in %s was not a regular file; moved aside to %s", kFileName, where.c_str(),
                       aside.c_str());
            fd = ::openat(directory, kFileName,
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        }
    }
    const int openError = errno;
    ::close(directory);
    if (fd < 0) {
        error_ =
            "cannot make the lock file " + std::string(kFileName) + " in " + where + ": " + std::strerror(openError);
        return;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        busy_ = errno == EWOULDBLOCK;
        error_ = busy_ ? "Quillo is already running on " + where : "cannot lock " + where + ": " + std::strerror(errno);
        ::close(fd);
        return;
    }
    fd_ = fd;
}

DataDirectoryLock::~DataDirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace qe
