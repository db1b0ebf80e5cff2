#include "minigames/flappy/FlappyBirdManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"

FlappyBirdManager* FlappyBirdManager::shareInstance() {
    static FlappyBirdManager* instance = new FlappyBirdManager();
    return instance;
}

FlappyBirdManager::FlappyBirdManager() {
    size = qe::Director::getInstance().getVisibleSize();
    scale = size.width > 0 ? size.width / 640.0f : 1.0f;
    prepareSound();
}

void FlappyBirdManager::prepareSound() {
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    for (const char* effect : {"andiem.mp3", "camdau.mp3", "vacham.mp3", "chamdat.mp3"}) audio.preloadEffect(effect);
    // While the sound is off the music's volume stays at 0: the game's own volume would unmute it.
    if (!DataManager::getInstance()->getBoolWithKey(keys::kSoundMute)) audio.setBackgroundMusicVolume(0.3f);
}
