/*
 * Resolves resource names to full paths and reads whole files. A name goes through the cache of
 * found paths, then the search paths in order, then the root itself. Changing the root or the
 * search paths clears the cache, since old answers may no longer hold.
 */
#include "engine/asset/FileUtils.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace qe {

namespace fs = std::filesystem;

FileUtils& FileUtils::getInstance() {
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static FileUtils* utils = new FileUtils;
    return *utils;
}

FileUtils::FileUtils() : root_(fs::current_path()) {}

void FileUtils::setResourceRoot(fs::path root) {
    root_ = std::move(root);
    purgeCachedEntries();
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
    purgeCachedEntries();
}

void FileUtils::addSearchPath(std::string path, bool front) {
    if (front)
        searchPaths_.insert(searchPaths_.begin(), std::move(path));
    else
        searchPaths_.push_back(std::move(path));
    purgeCachedEntries();
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard lock(cacheMutex_);
    found_.clear();
    // Forgetting the reported names lets a file that is still missing be logged once more.
    reportedMissing_.clear();
}

std::string FileUtils::lookUp(const std::string& filename) const {
    fs::path name{filename};
    std::error_code ec;
    if (name.is_absolute()) return fs::is_regular_file(name, ec) ? name.string() : std::string{};
    for (const std::string& dir : searchPaths_) {
        // An absolute `dir` replaces the root here, as path joining does.
        fs::path candidate = root_ / dir / name;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    fs::path plain = root_ / name;
    if (fs::is_regular_file(plain, ec)) return plain.string();
    return {};
}

std::string FileUtils::findFullPath(std::string_view filename) const {
    if (filename.empty()) return {};
    std::string key(filename);
    {
        std::lock_guard lock(cacheMutex_);
        if (auto it = found_.find(key); it != found_.end()) return it->second;
    }
    // Runs without the lock, so disk access does not hold up other look-ups. If two threads
    // resolve the same name, emplace keeps the first entry.
    std::string path = lookUp(key);
    // Misses are not cached, so a file created later is found.
    if (!path.empty()) {
        std::lock_guard lock(cacheMutex_);
        found_.emplace(std::move(key), path);
    }
    return path;
}

std::string FileUtils::fullPathForFilename(std::string_view filename) const {
    std::string path = findFullPath(filename);
    if (path.empty() && !filename.empty() && popupNotify_) {
        std::lock_guard lock(cacheMutex_);
        // The insertion succeeds only the first time, giving one warning per name.
        if (reportedMissing_.emplace(filename).second)
            logWarning("file not found: %.*s", static_cast<int>(filename.size()), filename.data());
    }
    return path;
}

std::optional<std::string> FileUtils::getStringFromFile(std::string_view filename) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return std::move(out).str();
}

}  // namespace qe
