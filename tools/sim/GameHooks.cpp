#include "tools/sim/GameHooks.h"

#include <memory>

#include "engine/backend/sdl/OffscreenRenderer.h"
#include "host/HostBridge.h"
#include "host/HostCallbacks.h"
#include "host/RecordingHost.h"
#include "state/DataManager.h"

namespace quillo::sim {

void addGameHooks(SimulatorOptions& options) {
    options.decodeStoreValue = [](std::string_view key, std::string_view stored) -> std::optional<std::string> {
        std::string plain;
        if (!DataManager::decodeValue(key, stored, plain)) return std::nullopt;
        return plain;
    };

    // There is no host application behind the simulator: every call into the host is recorded
    // (and answered "no"), and the script plays the host's part with `host NAME [INT]`.
    auto recorder = std::make_shared<RecordingHost>();
    HostBridge::install(recorder);
    options.takeHostCalls = [recorder] {
        std::vector<std::string> lines;
        for (const HostCall& call : recorder->takeCalls()) lines.push_back(call.toJson());
        return lines;
    };
    options.callHost = [](std::string_view name, std::optional<int> value, std::string& error) {
        const HostCallback* callback = HostCallbacks::find(name);
        if (!callback) {
            error = "no host callback \"" + std::string(name) + "\"";
            return false;
        }
        if (callback->takesInt && !value) {
            error = std::string(callback->name) + " needs INT";
            return false;
        }
        if (!callback->takesInt && value) {
            error = std::string(callback->name) + " takes no INT";
            return false;
        }
        return HostCallbacks::invoke(name, value);
    };
    // The running scene through the SDL renderer on a memory surface: no window, no display.
    options.screenshot = [](const std::string& file, std::string& error) {
        return qe::sdl::saveScreenshot(file, error);
    };
}

}  // namespace quillo::sim
