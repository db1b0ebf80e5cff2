#pragma once

// Keeps a second game process off a data directory. Two processes on one store each keep their
// own copy of the values and the last flush wins, so one of them loses what it earned.
//
// The desktop game and the simulator take the lock before they open the store and hold it for
// their life; the store itself takes none (tests reopen stores within one process). The lock is
// an exclusive flock on kFileName in the directory, which the system drops when the process ends
// however it ends, so a killed game never leaves a stale lock behind.

#include <filesystem>
#include <string>

namespace qe {

class DataDirectoryLock {
public:
    static constexpr const char* kFileName = "quillo.lock";

    // Takes the lock on `dataDirectory` (made when missing) without waiting. Check held().
    explicit DataDirectoryLock(const std::filesystem::path& dataDirectory);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Another process holds the lock (error() is then "Quillo is already running on DIR").
    bool busy() const { return busy_; }
    // Why the lock is not held, one line for the player.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    bool busy_ = false;
    std::string error_;
};

}  // namespace qe
