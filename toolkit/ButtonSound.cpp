#include "toolkit/ButtonSound.h"

#include "engine/audio/AudioEngine.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"

namespace toolkit {

int playButtonSound() {
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    // Muting is the engine's effect volume at 0 (the sound button and the launch set it); this
    // makes sure of it, as every effect the game starts does.
    if (DataManager::getInstance()->getBoolWithKey(keys::kSoundMute) && audio.effectsVolume() != 0.0f)
        audio.setEffectsVolume(0.0f);
    // Played past KySoundManager on purpose: a scene stops the effects it remembers when it is
    // left (KySoundManager::stopAllKySound), and a click that leaves the scene (a room button,
    // the store) would be stopped in the frame it starts. A click is short and never stopped by
    // name, so nothing else needs to remember it.
    return audio.playEffect(kButtonSound, false, 1.0f, 0.0f, 1.0f);
}

}  // namespace toolkit
