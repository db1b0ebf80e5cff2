#pragma once

// Connects the simulator's hooks to the parts of the game that provide them, where the game library
// has them: decoding stored values, the host bridge's callbacks and record, button handler names.

#include "tools/sim/Simulator.h"

namespace quillo::sim {

void addGameHooks(SimulatorOptions& options);

}  // namespace quillo::sim
