#pragma once

// The program's application object. The game defines this function; the programs that run it (the
// simulator, the desktop build) call it once, before the launch sequence. The simulator carries a
// fallback definition that shows an empty scene, so that it links and runs before the game
// provides its own; the game's definition takes its place when the game library is linked in.

#include <memory>

#include "engine/app/Application.h"

std::unique_ptr<qe::Application> createQuilloApplication();
