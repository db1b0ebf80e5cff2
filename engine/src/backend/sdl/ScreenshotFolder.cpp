#include "engine/backend/sdl/ScreenshotFolder.h"

#include <SDL_image.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>

namespace qe::sdl {
namespace {

constexpr int kNameAttempts = 64;
// Numbers tried past the highest one found, for names taken between the look and the move.
constexpr int kNumberAttempts = 1000;

std::string systemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The number of a "quillo-NNNN.png" name, or 0.
int numberOf(std::string_view name) {
    const std::string_view prefix = ScreenshotFolder::kPrefix, suffix = ScreenshotFolder::kSuffix;
    if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix)
        return 0;
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9' || n > 100000000) return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The highest number in the folder (0 when there is none). The folder's descriptor stays open.
int highestNumber(int folder) {
    const int copy = ::dup(folder);
    if (copy < 0) return 0;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return 0;
    }
    int highest = 0;
    while (const dirent* entry = ::readdir(dir)) highest = std::max(highest, numberOf(entry->d_name));
    ::closedir(dir);
    return highest;
}

// Moves `from` to `to` in the folder unless something stands at `to`. 0, or the errno.
int moveWithoutReplacing(int folder, const char* from, const char* to) {
    if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // No such rename on this file system: a hard link fails on an existing name as well.
    if (::linkat(folder, from, folder, to, 0) != 0) return errno;
    ::unlinkat(folder, from, 0);
    return 0;
}

}  // namespace

std::string ScreenshotFolder::fileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%04d%s", kPrefix, number, kSuffix);
    return name;
}

std::optional<std::filesystem::path> ScreenshotFolder::save(SDL_Surface* picture, std::string& error) {
    if (!picture) {
        error = "no picture";
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        error = systemError(("cannot open the folder " + folder_.string()).c_str());
        return std::nullopt;
    }

    // A fresh name of our own, made exclusively: whatever stands at a name already is left alone.
    std::random_device entropy;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, ".quillo-shot-%08x%08x.tmp", entropy(), entropy());
        temporary = name;
        fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = systemError("cannot create a file in the folder");
        ::close(folder);
        return std::nullopt;
    }

    FILE* file = ::fdopen(fd, "wb");
    SDL_RWops* out = file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
    bool written = false;
    if (!out) {
        error = file ? std::string("cannot write the picture: ") + SDL_GetError() : systemError("cannot write");
        if (file) {
            std::fclose(file);
        } else {
            ::close(fd);
        }
    } else {
        // IMG_SavePNG_RW closes `out` (and with it the file) when asked to.
        written = IMG_SavePNG_RW(picture, out, 1) == 0;
        if (!written) error = std::string("cannot write the picture: ") + IMG_GetError();
    }

    std::optional<std::filesystem::path> saved;
    if (written) {
        const int first = highestNumber(folder) + 1;
        int result = EEXIST;
        for (int n = first; n < first + kNumberAttempts && result == EEXIST; ++n) {
            const std::string name = fileName(n);
            result = moveWithoutReplacing(folder, temporary.c_str(), name.c_str());
            if (result == 0) saved = folder_ / name;
        }
        if (!saved) error = std::string("cannot give the picture a number: ") + std::strerror(result);
    }
    if (!saved) ::unlinkat(folder, temporary.c_str(), 0);
    ::close(folder);
    return saved;
}

}  // namespace qe::sdl
