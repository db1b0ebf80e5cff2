// The simulator's fallback application factory. It is a weak definition: when the game library
// defines createQuilloApplication (the real application object), that definition is linked in its
// place (the simulator links the whole game library for this reason).

#include <memory>

#include "engine/app/ApplicationFactory.h"
#include "tools/sim/EmptyApplication.h"

__attribute__((weak)) std::unique_ptr<qe::Application> createQuilloApplication() {
    return std::make_unique<quillo::sim::EmptyApplication>();
}
