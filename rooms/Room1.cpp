/*
 * Resets a global flag on entering; on leaving it stores false only while the saved flag is true.
 */
#include "rooms/Room1.h"

#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"

void LivingRoomActivity::onEnter() { KyLib::isCancelPush = false; }

void LivingRoomActivity::onLeave() {
    DataManager& data = *DataManager::getInstance();
    if (data.getBoolWithKey(keys::kIsRoom1)) data.setBoolWithKey(keys::kIsRoom1, false);
}
