#pragma once

// File look-up through an ordered list of search directories under a resource root. A name is
// tried in each directory in turn (first directory wins), then as given. Absolute paths are used
// as they are. Found paths are remembered until the search paths or the root change (assets do
// not move while the game runs); the picture-decoding worker may look names up too, so look-ups
// are thread-safe.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qe {

class FileUtils {
public:
    static FileUtils& getInstance();

    // The folder that search directories are relative to (the built assets).
    void setResourceRoot(std::filesystem::path root);
    const std::filesystem::path& resourceRoot() const { return root_; }

    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(std::string path, bool front = false);

    // The full path of the first match, or empty when the file is nowhere. A miss is logged once
    // per name unless the pop-up notice is off (the name is just the engine's legacy term).
    std::string fullPathForFilename(std::string_view filename) const;
    // The same look-up without the log line, for callers that report a miss in their own words.
    std::string findFullPath(std::string_view filename) const;
    // Forgets the remembered look-ups (for a file that appeared or moved while running).
    void purgeCachedEntries();
    bool isFileExist(std::string_view filename) const { return !fullPathForFilename(filename).empty(); }

    std::optional<std::string> getStringFromFile(std::string_view filename) const;

    // Whether a missing file is reported. The game turns it off at launch and logs its own lines.
    void setPopupNotify(bool notify) { popupNotify_ = notify; }
    bool isPopupNotify() const { return popupNotify_; }

    // Where files of the game's own may be written (the store lives there).
    void setWritablePath(std::filesystem::path path) { writable_ = std::move(path); }
    const std::filesystem::path& getWritablePath() const { return writable_; }

private:
    FileUtils();

    std::string lookUp(const std::string& filename) const;

    std::filesystem::path root_;
    std::filesystem::path writable_;
    std::vector<std::string> searchPaths_;
    bool popupNotify_ = true;
    mutable std::mutex cacheMutex_;
    mutable std::unordered_map<std::string, std::string> found_;
    mutable std::unordered_set<std::string> reportedMissing_;
};

}  // namespace qe
