#pragma once

// Set-up pieces shared by the game's test programs: a store of its own in a fresh temporary
// directory, environment variables and the time zone, a virtual clock and a host bridge put in
// force for a test, the resource paths kept and put back, the director on the design screen, the
// pet's needs stored, and readers of what a test made the game do (custom events posted, sound
// effects started).
//
// Each piece undoes what it did when it goes out of scope. A fixture holds them as members, so
// they are set up before SetUp in the order they are declared and undone after TearDown in the
// reverse order; a fixture that needs one undone at a given point of its TearDown holds it in a
// std::optional and resets that.

#include <stdlib.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assets/SearchPaths.h"
#include "engine/anim/GAFAsset.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/LocalTime.h"
#include "engine/event/EventDispatcher.h"
#include "engine/layout/CSLoader.h"
#include "engine/layout/ReaderRegistry.h"
#include "engine/scene/Director.h"
#include "engine/store/SettingsStore.h"
#include "engine/support/TempDir.h"
#include "host/HostBridge.h"
#include "pet/PetPerCent.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KySoundManager.h"
#include "state/ZoDate.h"

namespace gametest {

// The epoch seconds of a local wall time (month 1 to 12) in the zone in force; the library decides
// whether daylight saving applies.
inline std::time_t localTime(int year, int month1, int day, int hour, int minute = 0, int second = 0) {
    return qe::instantFromLocal({year, month1, day, hour, minute, second});
}

// Sets an environment variable (null: unsets it) for the life of the object and puts the previous
// value (or none) back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Sets TZ for the life of the object and puts the previous zone (or none) back afterwards; the C
// library reads the zone again each time.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : tz_(std::in_place, "TZ", zone) { ::tzset(); }
    ~ScopedTimeZone() {
        tz_.reset();
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<ScopedEnv> tz_;
};

// A settings store of its own in a fresh temporary directory, opened as the shared store, with a
// new DataManager over it. At the end the DataManager goes, the store is closed and the directory
// removed with everything in it.
class FreshStore {
public:
    FreshStore() {
        if (!ok()) return;
        qe::SettingsStore::openShared(dir_.path());
        DataManager::resetInstance();
    }
    ~FreshStore() {
        if (!ok()) return;
        DataManager::resetInstance();
        qe::SettingsStore::closeShared();
    }
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;

    // False when no temporary directory could be made (and no store was opened).
    bool ok() const { return !dir_.path().empty(); }
    const std::filesystem::path& directory() const { return dir_.path(); }

    // What a relaunch sees: the store read back from its file, a new DataManager.
    void reopen() {
        qe::SettingsStore::closeShared();
        qe::SettingsStore::openShared(dir_.path());
        DataManager::resetInstance();
    }

private:
    qe::test::TempDir dir_;
};

// A virtual clock at `start`, in force for the life of the object; the clock in force before comes
// back at the end. The arrow reaches the clock (advance, set).
class ScopedVirtualClock {
public:
    explicit ScopedVirtualClock(std::time_t start)
        : clock_(std::make_shared<qe::VirtualClock>(start)), previous_(qe::Clock::install(clock_)) {}
    ~ScopedVirtualClock() { qe::Clock::install(std::move(previous_)); }
    ScopedVirtualClock(const ScopedVirtualClock&) = delete;
    ScopedVirtualClock& operator=(const ScopedVirtualClock&) = delete;

    qe::VirtualClock* operator->() const { return clock_.get(); }

private:
    std::shared_ptr<qe::VirtualClock> clock_;
    std::shared_ptr<qe::Clock> previous_;
};

// Installs `bridge` as the host (null: the do-nothing bridge) and the bridge installed before back
// at the end.
class ScopedHost {
public:
    explicit ScopedHost(std::shared_ptr<HostBridge> bridge) : previous_(HostBridge::install(std::move(bridge))) {}
    ~ScopedHost() { HostBridge::install(std::move(previous_)); }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    std::shared_ptr<HostBridge> previous_;
};

// Keeps the resource root and the search paths as they are and puts them back at the end.
class ScopedResourcePaths {
public:
    ScopedResourcePaths() : root_(files().resourceRoot()), paths_(files().getSearchPaths()) {}
    ~ScopedResourcePaths() {
        files().setResourceRoot(root_);
        files().setSearchPaths(paths_);
    }
    ScopedResourcePaths(const ScopedResourcePaths&) = delete;
    ScopedResourcePaths& operator=(const ScopedResourcePaths&) = delete;

    // The search paths as they were when the object was made.
    const std::vector<std::string>& savedSearchPaths() const { return paths_; }

private:
    static qe::FileUtils& files() { return qe::FileUtils::getInstance(); }

    std::filesystem::path root_;
    std::vector<std::string> paths_;
};

// A fresh director on the 640 x 1136 design screen (fixed height), `frameInterval` seconds a frame.
inline void resetDirectorToDesignScreen(float frameInterval) {
    qe::Director::reset();
    qe::Director& director = qe::Director::getInstance();
    director.setFrameSize({640, 1136});
    director.setDesignResolutionSize(640, 1136, qe::ResolutionPolicy::FixedHeight);
    director.setAnimationInterval(frameInterval);
}

// The keys of a need's stored percentage and of the date it was stored with.
inline const char* percentKey(PetPerCent::Need n) {
    switch (n) {
        case PetPerCent::Need::Sleep:
            return keys::kPerSleep;
        case PetPerCent::Need::Ban:
            return keys::kPerBan;
        case PetPerCent::Need::Buon:
            return keys::kPerBuon;
        case PetPerCent::Need::Vesinh:
            return keys::kPerVesinh;
        default:
            return keys::kPerNo;
    }
}
inline const char* dateKey(PetPerCent::Need n) {
    switch (n) {
        case PetPerCent::Need::Sleep:
            return keys::kDateSleep;
        case PetPerCent::Need::Ban:
            return keys::kDateBan;
        case PetPerCent::Need::Buon:
            return keys::kDateBuon;
        case PetPerCent::Need::Vesinh:
            return keys::kDateVesinh;
        default:
            return keys::kDateNo;
    }
}
// Stores a need as it is now: the percentage, dated with the present time.
inline void setNeed(PetPerCent::Need n, double value) {
    DataManager& data = *DataManager::getInstance();
    data.setFLoatWithKey(percentKey(n), value);
    data.setDateWithKey(dateKey(n), ZoDate::getCurrentDate());
}

// What a test that showed the game's screens leaves behind, let go: the director and its scenes,
// the sounds, the atlases' frames, the layout readers and cached layouts, the animations, the
// pictures and the audio engine's state.
inline void releaseScreens() {
    qe::Director::reset();
    KySoundManager::getInstance()->stopAllKySound();
    qe::SpriteFrameCache::getInstance().removeSpriteFrames();
    qe::ReaderRegistry::clear();
    qe::CSLoader::purgeCache();
    qe::GAFAsset::purgeCache();
    qe::TextureCache::getInstance().removeAllTextures();
    qe::AudioEngine::getInstance().reset();
}

// The built assets, found through the launch's search directories.
inline void useBuiltAssets() {
    qe::FileUtils& files = qe::FileUtils::getInstance();
    files.setResourceRoot(QUILLO_ASSET_ROOT);
    files.setSearchPaths({quillo::assets::kSearchDirectories.begin(), quillo::assets::kSearchDirectories.end()});
}

// The custom events posted, in order, among the names listened to.
class EventLog {
public:
    void listen(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            qe::Director::getInstance().getEventDispatcher().addCustomEventListener(
                name, [this](qe::EventCustom* e) { posted.push_back(e->getEventName()); });
    }
    std::vector<std::string> posted;
};

// The sound effects started since the last call, by file name.
inline std::vector<std::string> playedEffects() {
    std::vector<std::string> files;
    if (qe::RecordingAudioBackend* rec = qe::AudioEngine::getInstance().recorder())
        for (const qe::AudioRecord& r : rec->take())
            if (r.kind == qe::AudioRecord::Kind::PlayEffect)
                files.push_back(std::filesystem::path(r.file).filename().string());
    return files;
}

}  // namespace gametest
