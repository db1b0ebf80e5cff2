#pragma once

// The environment of a mini-game benchmark: a store in a temporary directory with the first-run
// defaults, a virtual clock, the built assets, the readers, a stand-in room under the game; the
// game started as the menu starts it and left as the result dialog's close leaves it.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/SceneCatalogue.h"
#include "assets/SearchPaths.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/store/SettingsStore.h"
#include "minigames/MiniGames.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"

namespace minigamebench {

inline constexpr float kFrame = 1.0f / 120.0f;

template <typename Game>
class World {
public:
    explicit World(int index) : index_(index) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-game-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        qe::Director::reset();
        qe::Director& director = qe::Director::getInstance();
        director.setFrameSize({640, 1136});
        director.setDesignResolutionSize(640, 1136, qe::ResolutionPolicy::FixedHeight);
        director.setAnimationInterval(kFrame);
        qe::SettingsStore::openShared(dir_);
        clock_ = std::make_shared<qe::VirtualClock>(1780000000);
        previousClock_ = qe::Clock::install(clock_);
        DataManager::resetInstance();
        GameKeys::writeFirstRunDefaults();
        KyLib::resetRunTimeFlags();
        qe::FileUtils& files = qe::FileUtils::getInstance();
        files.setResourceRoot(QUILLO_ASSET_ROOT);
        files.setSearchPaths({quillo::assets::kSearchDirectories.begin(), quillo::assets::kSearchDirectories.end()});
        SceneCatalogue::registerReaders();
        SceneCatalogue::registerScenes();
        director.runWithScene(qe::Scene::create());
        frame();
    }
    ~World() {
        qe::Director::reset();
        qe::AutoreleasePool::shared().clear();
        qe::SpriteFrameCache::getInstance().removeSpriteFrames();
        qe::TextureCache::getInstance().removeAllTextures();
        qe::AudioEngine::getInstance().reset();
        DataManager::resetInstance();
        qe::Clock::install(previousClock_);
        qe::SettingsStore::closeShared();
        std::filesystem::remove_all(dir_);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void frame() {
        clock_->advance(kFrame);
        qe::Director::getInstance().drawFrame(kFrame, nullptr);
    }
    // The game in front: the running scene itself, or the layer of a plain scene that holds it.
    static Game* running() {
        qe::Scene* scene = qe::Director::getInstance().getRunningScene();
        if (auto* game = dynamic_cast<Game*>(scene)) return game;
        if (scene && !dynamic_cast<qe::TransitionScene*>(scene))
            for (qe::Node* child : scene->getChildren())
                if (auto* game = dynamic_cast<Game*>(child)) return game;
        return nullptr;
    }

    // As the menu starts the game: the frames of its transition run until the game is in front.
    // `frames` gets their number.
    Game* startFromMenu(int* frames = nullptr) {
        if (!minigames::startGame(index_, minigames::Opener::Menu)) return nullptr;
        int n = 0;
        for (; n < 240 && !running(); ++n) frame();
        if (frames) *frames = n;
        return running();
    }
    // Back to the room, the game's atlases released.
    void leave() {
        minigames::releaseAtlases(index_);
        qe::Director::getInstance().popScene();
        frame();
    }

private:
    int index_;
    std::filesystem::path dir_;
    std::shared_ptr<qe::VirtualClock> clock_;
    std::shared_ptr<qe::Clock> previousClock_;
};

}  // namespace minigamebench
