#include "minigames/flappy/FlappyBirdManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

FlappyBirdManager* FlappyBirdManager::shareInstance() {
    static FlappyBirdManager* instance = new FlappyBirdManager();
    return instance;
}

FlappyBirdManager::FlappyBirdManager() {
    size = qe::Director::getInstance().getVisibleSize();
    scale = size.width > 0 ? size.width / 640.0f : 1.0f;
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    for (const char* effect : {"andiem.mp3", "camdau.mp3", "vacham.mp3", "chamdat.mp3"}) audio.preloadEffect(effect);
    audio.setBackgroundMusicVolume(0.3f);
}
