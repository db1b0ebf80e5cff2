#pragma once

// What Flappy chicken keeps for the whole process: the visible size when it was first asked for and
// the horizontal scale of the pictures drawn for a 640-point-wide screen. Made ready (with its
// sounds preloaded and, unless the sound is off, the music volume at 0.3) before the game's scene is built.

#include "engine/core/Types.h"

class FlappyBirdManager {
public:
    static FlappyBirdManager* shareInstance();

    qe::Size size;
    float scale = 1.0f;  // size.width / 640

    // Preloads the effects and sets the music's volume (done once, on creation).
    void prepareSound();

private:
    FlappyBirdManager();
};
