/*
 * Passes analytics texts unchanged to whichever HostBridge is in force when the call is made.
 */
#include "host/GAHelper.h"

#include "host/HostBridge.h"

GAHelper* GAHelper::getInstance() {
    static GAHelper* instance = new GAHelper();
    return instance;
}

void GAHelper::report(std::string_view category, std::string_view action, std::string_view label) {
    HostBridge::current().trackEvent(category, action, label);
}
