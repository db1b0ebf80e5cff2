/*
 * Passes a pressed share button's channel on to the host and closes the dialog again. A share
 * press raises two KyLib flags, which stay up while the dialog is open and are lowered by goClose.
 */
#include "dialogs/ShareVC.h"

#include "host/ShareManagerHelper.h"
#include "state/KyLib.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace {

constexpr DialogVC::Definition kDefinition{
    .layoutFile = ShareVC::kLayoutFile,
    .screenName = "Share VC",
};

}  // namespace

ShareVC::ShareVC() : DialogVC(kDefinition) {}

ShareVC* ShareVC::create() { return catalogue::create<ShareVC>(); }

void ShareVC::lookUpNodes() { bg_ = toolkit::lookUp<qe::Node>(this, "BG", kLayoutFile, toolkit::Search::Direct); }

qe::ui::Widget::ClickCallback ShareVC::handlerFor(std::string_view name) {
    static constexpr std::array<HandlerEntry<ShareVC>, 2> kHandlers{{
        {"goClose", &ShareVC::goClose},
        {"onShare", &ShareVC::onShare},
    }};
    return bind(this, kHandlers, name);
}

void ShareVC::onShare(qe::Ref* sender) {
    auto* button = dynamic_cast<qe::Node*>(sender);
    if (!button) return;
    // Sharing hands the screen to the host; coming back from it must not refresh the room.
    KyLib::isCancelRefreshRoom = true;
    KyLib::isCancelPush = true;
    playButtonSound();
    // The channel is the tag's distance from the base, so a tag of kShareTagBase + 2 shares
    // through channel 2.
    ShareManagerHelper::getInstance()->onShare(button->getTag() - kShareTagBase);
}

void ShareVC::goClose(qe::Ref*) {
    // A close request that arrives while the dialog is busy is dropped before it touches the
    // flags.
    if (isBusy()) return;
    KyLib::isCancelRefreshRoom = false;
    KyLib::isCancelPush = false;
    close({});
}
