#include "tools/sim/GameHooks.h"

#if __has_include("state/DataManager.h")
#include "state/DataManager.h"
#define QUILLO_SIM_HAS_DATA_MANAGER 1
#endif

namespace quillo::sim {

void addGameHooks(SimulatorOptions& options) {
#ifdef QUILLO_SIM_HAS_DATA_MANAGER
    options.decodeStoreValue = [](std::string_view key, std::string_view stored) -> std::optional<std::string> {
        std::string plain;
        if (!DataManager::decodeValue(key, stored, plain)) return std::nullopt;
        return plain;
    };
#endif
    // FIXME: host NAME [INT] and dump host wait for the host bridge's callback table and recording
    // bridge (host/): set options.callHost and options.takeHostCalls here.
    // FIXME: press by handler name waits for the button widget: set options.handlerName here.
    // FIXME: shot waits for the offscreen renderer: set options.screenshot here.
    (void)options;
}

}  // namespace quillo::sim
