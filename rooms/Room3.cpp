#include "rooms/Room3.h"

#include "engine/core/Log.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"

namespace {

bool bathOpen() { return DataManager::getInstance()->getBoolWithKey(keys::isGoTam); }

}  // namespace

qe::ui::Widget::ClickCallback BathroomActivity::handlerFor(std::string_view name) {
    if (name == "goTam") return [this](qe::Ref* sender) { goTam(sender); };
    return {};
}

void BathroomActivity::goTam(qe::Ref*) {
    qe::logInfo("room 3: goTam: the bath is not in this build yet; nothing happens");
}

bool BathroomActivity::canListen() const { return !bathOpen(); }

bool BathroomActivity::mayOpenDialog() const { return !bathOpen(); }

void BathroomActivity::beforeLeavingForRoom() { DataManager::getInstance()->setBoolWithKey(keys::isGoTam, false); }
