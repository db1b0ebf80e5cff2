#pragma once

// Where the desktop's screenshots go: numbered PNG files "quillo-0001.png", "quillo-0002.png", ...
// in one folder, each number one higher than the highest already there, and never one that exists.
//
// Nothing planted in the folder is followed, opened or truncated: the picture is written into a new
// file with a fresh unique name, created exclusively (never through a symlink) relative to the
// folder's descriptor, and then moved to its number without replacing anything that stands there
// (renameat2 with RENAME_NOREPLACE, or a hard link and an unlink where the file system has no such
// rename). A number that is taken, by a file, a link or anything else, is passed over. The folder's
// own path may be a symlink.

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>

namespace qe::sdl {

class ScreenshotFolder {
public:
    static constexpr const char* kPrefix = "quillo-";
    static constexpr const char* kSuffix = ".png";

    explicit ScreenshotFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& folder() const { return folder_; }

    // Writes `picture` as the next numbered file (the folder is made if missing) and returns its
    // path; nothing and `error` when it could not, with nothing left behind.
    std::optional<std::filesystem::path> save(SDL_Surface* picture, std::string& error);

    // "quillo-0001.png" for 1.
    static std::string fileName(int number);

private:
    std::filesystem::path folder_;
};

}  // namespace qe::sdl
