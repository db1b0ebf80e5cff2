#include "toolkit/ButtonSound.h"

#include "state/KySoundManager.h"

namespace toolkit {

int playButtonSound() { return KySoundManager::getInstance()->playEffect(kButtonSound); }

}  // namespace toolkit
