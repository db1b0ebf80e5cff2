#include "rooms/Room2.h"

#include "state/KySoundManager.h"

void KitchenActivity::stopSounds() { KySoundManager::getInstance()->stopEffect(kEatSound); }
