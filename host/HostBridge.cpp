/*
 * Holds the process's one installed bridge and the do-nothing bridge that answers while there is
 * none. After install, current returns the new bridge at once; a reference obtained earlier stays
 * valid only while someone still owns the old one.
 */
#include "host/HostBridge.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace {

struct Installed {
    std::shared_ptr<HostBridge> bridge;
    NullHostBridge none;
};

Installed& installedBridge() {
    // Never destroyed: helpers may be called from static destructors of other objects.
    static Installed* state = new Installed();
    return *state;
}

}  // namespace

HostBridge& HostBridge::current() {
    Installed& state = installedBridge();
    if (state.bridge) return *state.bridge;
    return state.none;
}

std::shared_ptr<HostBridge> HostBridge::install(std::shared_ptr<HostBridge> bridge) {
    return std::exchange(installedBridge().bridge, std::move(bridge));
}

std::shared_ptr<HostBridge> HostBridge::installed() { return installedBridge().bridge; }

bool NullHostBridge::ignored(HostMethodId id) {
    // One flag per method id: repeated calls stay silent, while another method's first call still
    // logs.
    auto& seen = logged_[static_cast<std::size_t>(id)];
    if (!seen) {
        seen = true;
        const HostMethod& m = hostMethod(id);
        qe::logInfo("host: no host application; %s.%s does nothing", std::string(m.classPath).c_str(),
                    std::string(m.name).c_str());
    }
    return false;
}
