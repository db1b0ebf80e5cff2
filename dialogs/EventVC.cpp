/*
 * Shows a set of event cells, each with a coin reward that is paid once. Two stored flags per
 * cell, done and paid, decide its look in updateButton and are checked again in onClaim. setData
 * writes the texts on the first entry, while updateButton runs on every entry and whenever
 * "event.updatebt" arrives. Cell 1 can swap its claim button for a video button, and cell 4 for a
 * share button. The reward table is filled on entering and emptied on leaving, so its amounts hold
 * only while the dialog is on stage.
 */
#include "dialogs/EventVC.h"

#include <cstdio>
#include <string>

#include "dialogs/Alert.h"
#include "dialogs/ShareVC.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "host/VideoQCHelper.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/KySoundManager.h"
#include "state/PayManager.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/RoomInterface.h"
#include "toolkit/Screens.h"

namespace {

constexpr DialogVC::Definition kDefinition{
    .layoutFile = EventVC::kLayoutFile,
    .screenName = "Event VC",
};

constexpr qe::Color3B kAvailable{255, 255, 255};
constexpr qe::Color3B kUnavailable{150, 150, 150};

DataManager& data() { return *DataManager::getInstance(); }
// Cells count from 1 in the stored keys, node names and tags, but from 0 in the arrays.
bool claimed(int cell) { return data().getBoolWithKey(keys::numbered(keys::kEventCell, cell)); }
bool ready(int cell) { return data().getBoolWithKey(keys::numbered(keys::kEventDone, cell)); }

void setShown(qe::Node* n, bool shown) {
    if (n) n->setVisible(shown);
}

}  // namespace

EventVC::EventVC() : DialogVC(kDefinition) {}

EventVC* EventVC::create() { return catalogue::create<EventVC>(); }

void EventVC::lookUpNodes() {
    const std::string_view file = kLayoutFile;
    bg_ = toolkit::lookUp<qe::Node>(this, "BG", file, toolkit::Search::Direct);
    panel_ = toolkit::lookUp<qe::Node>(this, "Panel", file, toolkit::Search::Direct);
    for (int i = 1; i <= kCells; ++i)
        cells_[static_cast<std::size_t>(i - 1)] = toolkit::lookUp<qe::Node>(bg_, keys::numbered("cell", i), file);
    btVideo_ = toolkit::lookUp<qe::Node>(cells_[0], "btVideo", file);
    btShare_ = toolkit::lookUp<qe::Node>(cells_[3], "btShare", file);
    name4_ = toolkit::lookUp<qe::ui::Text>(cells_[3], "name4", file);
}

qe::ui::Widget::ClickCallback EventVC::handlerFor(std::string_view name) {
    static constexpr std::array<HandlerEntry<EventVC>, 4> kHandlers{{
        {"goClose", &EventVC::goClose},
        {"onClaim", &EventVC::onClaim},
        {"goShare", &EventVC::goShare},
        {"goVideoQC", &EventVC::goVideoQC},
    }};
    return bind(this, kHandlers, name);
}

// Finds the button by its tag, kClaimTagBase + cell. onClaim takes the cell number back from the
// same tag, so the layout's tags and this base must stay in step. Returns null for a cell out of
// range, a missing cell or a child that is no button.
qe::ui::Button* EventVC::claimButton(int cell) const {
    if (cell < 1 || cell > kCells) return nullptr;
    qe::Node* c = cells_[static_cast<std::size_t>(cell - 1)];
    return c ? dynamic_cast<qe::ui::Button*>(c->getChildByTag(kClaimTagBase + cell)) : nullptr;
}

void EventVC::onDialogEnter() {
    // The rewards are emptied when the dialog leaves the stage; one that enters again (its room
    // came back from a mini-game) must not pay claims from an empty table.
    rewards_ = kRewards;
    titles_ = kTitles;
    // Later entries stop here: the listeners below last as long as the dialog, and registering
    // them again would run each handler twice.
    if (initialised_) {
        updateButton();
        return;
    }
    if (panel_) panel_->setLocalZOrder(1);
    if (bg_) bg_->setLocalZOrder(3);
    initialised_ = true;
    // Reads rewards_ and titles_, so it must come after they are refilled above.
    setData();
    updateButton();
    // Listeners of the scene graph: they live as long as the dialog and rest while it is off stage.
    qe::EventDispatcher& events = qe::Director::getInstance().getEventDispatcher();
    events.addEventListenerWithSceneGraphPriority(
        qe::EventListenerCustom::create("event.updatebt", [this](qe::EventCustom*) { updateButton(); }), this);
    events.addEventListenerWithSceneGraphPriority(
        qe::EventListenerCustom::create("event.setAlert",
                                        [this](qe::EventCustom*) {
                                            // The event only starts a one-shot timer; the alert
                                            // opens when that runs out.
                                            scheduleOnce([this](float dt) { showAlertWhenNoVideo(dt); },
                                                         kNoVideoAlertDelay, "event.noVideo");
                                        }),
        this);
}

void EventVC::onExit() {
    DialogVC::onExit();
    rewards_ = {};
    titles_ = {};
}

void EventVC::setData() {
    for (int i = 1; i <= kCells; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        if (qe::ui::Button* b = claimButton(i)) {
            b->setVisible(true);
            char title[24];
            std::snprintf(title, sizeof title, "   %d", rewards_[k]);
            b->setTitleText(title);
        }
        // Only cells 1 to 3 take a title from the table; cell 4 gets its text from the share
        // channel below.
        if (i <= 3 && cells_[k])
            if (auto* text = dynamic_cast<qe::ui::Text*>(cells_[k]->getChildByTag(kTitleTagBase + i)))
                text->setString(std::string(titles_[k]));
    }
    const int channel = data().getIntergerWithKey(keys::kEventShare);
    // Channels 1 to 3 pick kShareTitles[0] to [2]; any other stored value leaves the label's text
    // as it is.
    if (name4_ && channel >= 1 && channel <= 3)
        name4_->setString(std::string(kShareTitles[static_cast<std::size_t>(channel - 1)]));
}

// The ascending order matters for btShare_: unavailable cells 2 and 3 hide it, and cell 4, coming
// after them, shows it again if its event is not done yet.
void EventVC::updateButton() {
    for (int i = 1; i <= kCells; ++i) {
        qe::ui::Button* b = claimButton(i);
        // Done and not yet paid. Cell 2 done and unpaid gets a white, live button; once paid, or
        // before it is done, the button is grey and disabled.
        const bool available = !claimed(i) && ready(i);
        if (b) {
            b->setVisible(true);
            b->setEnabled(available);
            b->setColor(available ? kAvailable : kUnavailable);
        }
        if (available) {
            if (i == 1) setShown(btVideo_, false);
            if (i == 4) setShown(btShare_, false);
            continue;
        }
        if (i == 1) {
            // Cell 1 never keeps a grey claim button: both before it is done and after it is paid,
            // the video button takes its place.
            setShown(b, false);
            setShown(btVideo_, true);
        } else if (i == 4 && !ready(4)) {
            setShown(b, false);
            setShown(btShare_, true);
        } else {
            // A cell 4 that is done and paid keeps its grey claim button and loses the share
            // button.
            setShown(btShare_, false);
        }
    }
}

void EventVC::onClaim(qe::Ref* sender) {
    auto* b = dynamic_cast<qe::ui::Button*>(sender);
    if (!b) return;
    // The tag names the cell: kClaimTagBase + 3 is cell 3. Buttons with a tag outside the range
    // are ignored.
    const int cell = b->getTag() - kClaimTagBase;
    if (cell < 1 || cell > kCells) return;
    // Two taps can land in one frame, before the first one's grey look takes the button: an event
    // pays once.
    if (claimed(cell) || !ready(cell)) {
        qe::logInfo("events: event %d is not waiting to be claimed; nothing paid", cell);
        return;
    }
    KySoundManager::getInstance()->playEffect("eff_event.mp3");
    // Greyed by hand, because updateButton runs below for cell 1 only.
    b->setEnabled(false);
    b->setColor(kUnavailable);
    {
        DataManager::Transaction claim = data().beginTransaction();
        data().setBoolWithKey(keys::numbered(keys::kEventCell, cell), true);
        PayManager::getInstance()->congXu(rewards_[static_cast<std::size_t>(cell - 1)]);
    }
    // The room below shows the new balance at once; reloading it would release this dialog.
    if (toolkit::RoomInterface* room = toolkit::roomBelow(this)) room->setCoinLB();
    if (cell == 1) {
        // updateButton hides the claim button of cell 1, and a sparkle inside it would vanish too,
        // so the sparkle goes on the cell, at the button's position. The other buttons stay
        // visible and carry the sparkle at their own centre.
        addSparkle(cells_[0], b->getPosition());
        updateButton();
    } else {
        const qe::Size s = b->getContentSize();
        addSparkle(b, {s.width / 2, s.height / 2});
    }
}

void EventVC::addSparkle(qe::Node* parent, qe::Vec2 at) {
    if (!parent) return;
    char file[32];
    std::snprintf(file, sizeof file, "Daily_Hit%d.plist", qe::Random::shared().nextInt(1, kSparkleFiles));
    qe::ParticleSystemQuad* sparkle = qe::ParticleSystemQuad::create(file);
    if (!sparkle) return;
    sparkle->setPosition(at);
    parent->addChild(sparkle);
    // The sparkle removes itself after kSparkleSeconds, so nobody has to keep track of it.
    sparkle->runAction(qe::Sequence::create(qe::DelayTime::create(kSparkleSeconds), qe::RemoveSelf::create()));
}

void EventVC::goVideoQC(qe::Ref*) {
    // The host's video screen takes the game to the background; coming back must not refresh the
    // room.
    KyLib::isCancelRefreshRoom = true;
    playButtonSound();
    VideoQCHelper::onVideoVC();
}

void EventVC::showAlertWhenNoVideo(float) {
    // One such alert at a time. The flag is set once the alert has been built, so a failed build
    // leaves the next event free to try again.
    if (noVideoAlert_) return;
    auto* alert = dynamic_cast<Alert*>(toolkit::createNode(Alert::kLayoutFile));
    if (!alert) return;
    noVideoAlert_ = true;
    alert->setContent("No videos available at the moment.\nPlease try again later!", "Ok", "Close");
    alert->setAlertOneButton();
    // The alert's single button reports to onAlertCancel, which clears the flag; without the
    // delegate no later alert could open.
    alert->setDelegate(this);
    alert->show();
}

void EventVC::onAlertCancel(qe::Ref*) { noVideoAlert_ = false; }

void EventVC::goShare(qe::Ref*) {
    // A share dialog still among the children ends the call, so a second press does not stack
    // another one.
    for (qe::Node* child : getChildren())
        if (dynamic_cast<ShareVC*>(child)) return;
    playButtonSound();
    if (qe::Node* share = toolkit::createNode(ShareVC::kLayoutFile)) addChild(share, ShareVC::kZOrder);
}

void EventVC::goClose(qe::Ref*) {
    // Tested before the flag below is written: close would refuse a repeated press too, but only
    // after the flag had been changed again.
    if (isBusy()) return;
    KyLib::isCancelRefreshRoom = false;
    // The room hears of the closing when the hide sequence ends, just before the dialog is
    // removed.
    close([] {
        char event[40];
        std::snprintf(event, sizeof event, "R%d.start_TalkingAgain", KyLib::roomID);
        qe::Director::getInstance().getEventDispatcher().dispatchCustomEvent(event);
    });
}
