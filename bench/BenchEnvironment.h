#pragma once

// The world the benchmarks (and the tests that draw whole screens) run in: a scratch directory on
// disk, one crash-safe file replacement, and the game's environment (a store in a scratch directory
// with the first-run defaults, a virtual clock, the built assets, the readers). Nothing here needs
// the benchmark library; BenchWorld.h adds what does.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <system_error>

#include "app/SceneCatalogue.h"
#include "assets/SearchPaths.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/scene/Director.h"
#include "engine/store/SettingsStore.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"

namespace benchworld {

inline constexpr float kFrame = 1.0f / 120.0f;

// A fresh directory under the system's temporary one, named "<prefix>-XXXXXX", removed with all it
// holds at the end. The path is empty when the directory could not be made.
struct ScratchDir {
    explicit ScratchDir(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::filesystem::path path;
};

// One crash-safe replacement of `target` by `buffer` and nothing else: write a temporary file,
// flush it, rename it over the old one, flush the directory `dir`. False when a call fails.
inline bool crashSafeReplace(const std::string& temp, const std::string& target, const std::filesystem::path& dir,
                             const std::string& buffer) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok =
        fd >= 0 && ::write(fd, buffer.data(), buffer.size()) == static_cast<ssize_t>(buffer.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && dfd >= 0 && ::fsync(dfd) == 0;
    if (dfd >= 0) ::close(dfd);
    return ok;
}

// The size of the shared store's file once everything is written (4096 bytes while it has none).
inline std::size_t sharedStoreFileSize() {
    DataManager::getInstance()->synchronize();
    const std::filesystem::path file = qe::SettingsStore::shared().filePath();
    return std::filesystem::exists(file) ? static_cast<std::size_t>(std::filesystem::file_size(file)) : 4096;
}

// The game's environment at 640 x 1136, the store in a scratch directory named after `prefix`.
// Nothing runs yet; everything is undone at the end (the director, the caches, the sounds, the
// store and the clock).
class GameEnvironment {
public:
    explicit GameEnvironment(const std::string& prefix) : dir_(prefix) {
        qe::Director::reset();
        qe::Director& director = qe::Director::getInstance();
        director.setFrameSize({640, 1136});
        director.setDesignResolutionSize(640, 1136, qe::ResolutionPolicy::FixedHeight);
        director.setAnimationInterval(kFrame);
        qe::SettingsStore::openShared(dir_.path);
        clock_ = std::make_shared<qe::VirtualClock>(1780000000);
        previousClock_ = qe::Clock::install(clock_);
        DataManager::resetInstance();
        GameKeys::writeFirstRunDefaults();
        KyLib::resetRunTimeFlags();
        qe::FileUtils& files = qe::FileUtils::getInstance();
        files.setResourceRoot(QUILLO_ASSET_ROOT);
        files.setSearchPaths({quillo::assets::kSearchDirectories.begin(), quillo::assets::kSearchDirectories.end()});
        SceneCatalogue::registerReaders();
    }
    ~GameEnvironment() {
        qe::Director::reset();
        qe::AutoreleasePool::shared().clear();
        qe::SpriteFrameCache::getInstance().removeSpriteFrames();
        qe::TextureCache::getInstance().removeAllTextures();
        qe::AudioEngine::getInstance().reset();
        DataManager::resetInstance();
        qe::Clock::install(previousClock_);
        qe::SettingsStore::closeShared();
    }
    GameEnvironment(const GameEnvironment&) = delete;
    GameEnvironment& operator=(const GameEnvironment&) = delete;

    static void loadAtlases(std::initializer_list<const char*> atlases) {
        for (const char* atlas : atlases) qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
    }

    // One frame at the game's interval, the clock moved on by as much.
    void frame() {
        clock_->advance(kFrame);
        qe::Director::getInstance().drawFrame(kFrame, nullptr);
    }
    const std::filesystem::path& dir() const { return dir_.path; }

private:
    ScratchDir dir_;
    std::shared_ptr<qe::VirtualClock> clock_;
    std::shared_ptr<qe::Clock> previousClock_;
};

}  // namespace benchworld
