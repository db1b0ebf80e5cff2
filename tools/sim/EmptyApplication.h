#pragma once

// The application the simulator runs while the game provides none of its own: the game's screen
// configuration (640 x 1136 design points, fixed height, 120 frames a second) and an empty scene.

#include "engine/app/Application.h"

namespace quillo::sim {

class EmptyApplication : public qe::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace quillo::sim
