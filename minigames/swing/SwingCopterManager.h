#pragma once

// What Swing chicken keeps for the whole process: the visible size when it was first asked for and
// the horizontal scale of the pictures drawn for a 640-point-wide screen. Made ready (with its
// sounds preloaded) before the game's scene is built.

#include "engine/core/Types.h"

class SwingCopterManager {
public:
    static SwingCopterManager* shareInstance();

    qe::Size size;
    float scale = 1.0f;  // size.width / 640

private:
    SwingCopterManager();
};
