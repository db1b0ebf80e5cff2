#pragma once

// An application for the simulator's runner that starts straight in Ninja Jump, as the mini-game
// menu leaves it: the game's screen configuration and search paths, the game's atlases loaded, the
// readers registered, a stand-in room running and the game's scene pushed over it. Background and
// foreground do what the game's own application does to the frame loop and the music.

#include "app/SceneCatalogue.h"
#include "engine/app/Application.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/GameTestSupport.h"

namespace ninjatest {

class NinjaSimApp : public qe::Application {
public:
    bool applicationDidFinishLaunching() override {
        qe::Director& director = qe::Director::getInstance();
        director.setDesignResolutionSize(640, 1136, qe::ResolutionPolicy::FixedHeight);
        director.setAnimationInterval(1.0 / 120.0);
        gametest::useBuiltAssets();
        for (const char* atlas : {"pigJump1.plist", "pigJump2.plist", "asset.plist"})
            if (!qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas)) return false;
        SceneCatalogue::registerReaders();
        director.runWithScene(qe::Scene::create());
        qe::Scene* game = SceneCatalogue::createScene("PlayScene.csb");
        if (!game) return false;
        director.pushScene(game);
        return true;
    }
    void applicationDidEnterBackground() override {
        qe::Director::getInstance().stopAnimation();
        qe::AudioEngine::getInstance().pauseBackgroundMusic();
    }
    void applicationWillEnterForeground() override {
        qe::Director::getInstance().startAnimation();
        qe::AudioEngine::getInstance().resumeBackgroundMusic();
    }
};

}  // namespace ninjatest
