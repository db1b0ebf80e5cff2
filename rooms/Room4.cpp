#include "rooms/Room4.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"

void Room4::didLoadFromCSB() {
    ++didLoadCount_;
    setContentSize(KyLib::getSizeScreen());
    auto* name = dynamic_cast<qe::ui::Text*>(getChildByName("lbName"));
    if (!name) {
        qe::logWarning("layout \"%s\": no text \"lbName\"", kLayoutFile.data());
        return;
    }
    name->setString(DataManager::getInstance()->getStringWithKey(keys::kNamePet));
}

void Room4::onEnter() {
    qe::Scene::onEnter();
    KyLib::roomID = kRoomNumber;
    KyLib::numCall_Clothes_ID = 1;
}
