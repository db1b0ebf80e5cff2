#include "rooms/Room2.h"

#include "state/KySoundManager.h"

void Room2::stopRoomSounds() { KySoundManager::getInstance()->stopEffect(kEatSound); }
