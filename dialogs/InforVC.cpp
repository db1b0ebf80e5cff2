/*
 * Fills the profile labels from the stored pet name and level and turns button presses into
 * sharing, renaming or closing. The base class asks for the nodes and for handlers by name;
 * entering then writes the labels, skipping those that were not found. A share press raises two
 * KyLib flags that stay up until goClose lowers them, so the close path has to go through goClose.
 */
#include "dialogs/InforVC.h"

#include <string>

#include "dialogs/EditName.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "host/ShareManagerHelper.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace {

constexpr DialogVC::Definition kDefinition{
    .layoutFile = InforVC::kLayoutFile,
    .screenName = "Infor VC",
};

constexpr std::string_view kEditNameFile = "EditName.csb";
constexpr std::string_view kEditNameAtlas = "AddNameVC.plist";
constexpr int kEditNameZOrder = 1000;

}  // namespace

InforVC::InforVC() : DialogVC(kDefinition) {}

InforVC* InforVC::create() { return catalogue::create<InforVC>(); }

std::string_view InforVC::sizeNameForLevel(int level) {
    // The rows must stay in ascending order, because the first bound that is not below the level
    // wins: 5 gives "TODDLER", 6 fails that row and gives "PRESHOOLER". Zero and negative levels
    // land in the first row.
    for (const SizeClass& row : kSizeClasses)
        if (level <= row.lastLevel) return row.name;
    return kSizeClasses.back().name;
}

std::string_view InforVC::returnSizeOfPet() const {
    return sizeNameForLevel(DataManager::getInstance()->getIntergerWithKey(keys::kLevelPet));
}

void InforVC::lookUpNodes() {
    const std::string_view file = kLayoutFile;
    bg_ = toolkit::lookUp<qe::Node>(this, "BG", file, toolkit::Search::Direct);
    // The labels are searched for under BG, so bg_ has to be set first.
    nameLabel_ = toolkit::lookUp<qe::ui::Text>(bg_, "name_lb", file);
    levelLabel_ = toolkit::lookUp<qe::ui::Text>(bg_, "level_lb", file);
    sizeLabel_ = toolkit::lookUp<qe::ui::Text>(bg_, "size_lb", file);
}

qe::ui::Widget::ClickCallback InforVC::handlerFor(std::string_view name) {
    static constexpr std::array<HandlerEntry<InforVC>, 3> kHandlers{{
        {"goClose", &InforVC::goClose},
        {"onShare", &InforVC::onShare},
        {"onEdit", &InforVC::onEdit},
    }};
    return bind(this, kHandlers, name);
}

void InforVC::onDialogEnter() {
    setNameString();
    if (sizeLabel_) sizeLabel_->setString(std::string(returnSizeOfPet()));
    if (levelLabel_)
        levelLabel_->setString(std::to_string(DataManager::getInstance()->getIntergerWithKey(keys::kLevelPet)));
}

void InforVC::setNameString() {
    if (nameLabel_) nameLabel_->setString(DataManager::getInstance()->getStringWithKey(keys::kNamePet));
}

void InforVC::onShare(qe::Ref* sender) {
    auto* button = dynamic_cast<qe::Node*>(sender);
    if (!button) return;
    // Sharing hands the screen to the host; coming back from it must not refresh the room.
    KyLib::isCancelRefreshRoom = true;
    KyLib::isCancelPush = true;
    // The tag carries the channel: a button tagged 502 shares through channel 2.
    ShareManagerHelper::getInstance()->onShare(button->getTag() - kShareTagBase);
}

void InforVC::onEdit(qe::Ref*) {
    // The renaming dialog covers this one, but two taps can land in one frame.
    for (qe::Node* child : getChildren())
        if (dynamic_cast<EditName*>(child)) return;
    playButtonSound();
    // The atlas is loaded before the layout is built, so its frames are already in the cache for
    // the nodes that name them.
    qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kEditNameAtlas);
    if (qe::Node* editor = toolkit::createNode(kEditNameFile)) addChild(editor, kEditNameZOrder);
}

void InforVC::goClose(qe::Ref*) {
    if (isBusy()) return;
    // Lowered on every accepted close, whether or not anything was shared.
    KyLib::isCancelRefreshRoom = false;
    KyLib::isCancelPush = false;
    close([] {
        qe::Director::getInstance().getEventDispatcher().dispatchCustomEvent(
            KyLib::roomEventName(KyLib::RoomEvent::TalkingAgain, KyLib::roomID));
    });
}
