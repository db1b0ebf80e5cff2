#include "engine/asset/FileUtils.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace qe {

namespace fs = std::filesystem;

FileUtils& FileUtils::getInstance() {
    static FileUtils* utils = new FileUtils;
    return *utils;
}

FileUtils::FileUtils() : root_(fs::current_path()) {}

void FileUtils::setResourceRoot(fs::path root) { root_ = std::move(root); }

void FileUtils::setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }

void FileUtils::addSearchPath(std::string path, bool front) {
    if (front)
        searchPaths_.insert(searchPaths_.begin(), std::move(path));
    else
        searchPaths_.push_back(std::move(path));
}

std::string FileUtils::fullPathForFilename(std::string_view filename) const {
    if (filename.empty()) return {};
    fs::path name{std::string(filename)};
    std::error_code ec;
    if (name.is_absolute()) return fs::is_regular_file(name, ec) ? name.string() : std::string{};
    for (const std::string& dir : searchPaths_) {
        fs::path candidate = root_ / dir / name;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    fs::path plain = root_ / name;
    if (fs::is_regular_file(plain, ec)) return plain.string();
    if (popupNotify_) logWarning("file not found: %s", std::string(filename).c_str());
    return {};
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
