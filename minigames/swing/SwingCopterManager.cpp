/*
 * Builds one process-wide instance on first request, measuring the screen and preloading the
 * sounds once.
 */
#include "minigames/swing/SwingCopterManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

SwingCopterManager* SwingCopterManager::shareInstance() {
    static SwingCopterManager* instance = new SwingCopterManager();
    return instance;
}

SwingCopterManager::SwingCopterManager() {
    size = qe::Director::getInstance().getVisibleSize();
    // A width of 960 gives 1.5; a width of zero keeps the scale at 1.
    scale = size.width > 0 ? size.width / 640.0f : 1.0f;
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    for (const char* effect : {"sw_andiem.mp3", "sw_camdau.mp3", "sw_chamdat.mp3", "sw_vocanh.mp3", "sw_canhquat.mp3"})
        audio.preloadEffect(effect);
}
