#include "state/KySoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"

KySoundManager* KySoundManager::getInstance() {
    static KySoundManager* instance = new KySoundManager;
    return instance;
}

int KySoundManager::playEffect(std::string_view name, bool loop) {
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    // Muting is the engine volume at 0 (set by the sound button and at launch); this only makes
    // sure of it, so an effect can never sound while the player has the sound off.
    if (DataManager::getInstance()->getBoolWithKey(keys::kSoundMute) && audio.effectsVolume() != 0.0f) {
        audio.setEffectsVolume(0.0f);
    }
    int id = audio.playEffect(name, loop, 1.0f, 0.0f, 1.0f);
    if (id == 0) return 0;
    names_.emplace_back(name);
    ids_.push_back(id);
    return id;
}

void KySoundManager::stopEffect(std::string_view name) {
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) {
            audio.stopEffect(ids_[i]);
            continue;
        }
        if (kept != i) {
            names_[kept] = std::move(names_[i]);
            ids_[kept] = ids_[i];
        }
        ++kept;
    }
    names_.resize(kept);
    ids_.resize(kept);
}

void KySoundManager::stopAllKySound() {
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    for (int id : ids_) audio.stopEffect(id);
    names_.clear();
    ids_.clear();
}

void KySoundManager::stopAllEffect() {
    qe::AudioEngine::getInstance().stopAllEffects();
    names_.clear();
    ids_.clear();
}
