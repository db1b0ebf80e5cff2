/*
 * Drives the daily-missions dialog from two stored integers: kDailyState, the mission now in
 * progress (4 or more once all three are done), and kDailyNumClaim, the next mission to be paid.
 * setData turns the pair into icon, texts, markers and claim button; it keeps no copy, so it must
 * run again after either value changes. onClaim pays one mission and moves the claim step on,
 * while onDaily hands the current mission's game number to goGame. Nodes found by lookUpNodes may
 * be null, so the code that shows or claims tests them first.
 */
#include "dialogs/DailyVC.h"

#include <cstdio>
#include <string>

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/KySoundManager.h"
#include "state/PayManager.h"
#include "toolkit/GameStart.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/RoomInterface.h"
#include "toolkit/Screens.h"

namespace {

constexpr DialogVC::Definition kDefinition{
    .layoutFile = DailyVC::kLayoutFile,
    .screenName = "Daily VC",
};

constexpr int kPanelZ = 1;
constexpr int kBgZ = 3;
constexpr int kHitEffects = 7;  // "Daily_Hit1.plist" to "Daily_Hit7.plist"
constexpr float kHitSeconds = 1.0f;
constexpr qe::Color3B kDarkMarker{96, 96, 110};

DataManager& data() { return *DataManager::getInstance(); }

}  // namespace

DailyVC::DailyVC() : DialogVC(kDefinition) {}

DailyVC* DailyVC::create() { return catalogue::create<DailyVC>(); }

void DailyVC::lookUpNodes() {
    const std::string_view file = kLayoutFile;
    bg_ = toolkit::lookUp<qe::Node>(this, "BG", file, toolkit::Search::Direct);
    panel_ = toolkit::lookUp<qe::Node>(this, "Panel", file, toolkit::Search::Direct);
    iconButton_ = toolkit::lookUp<qe::ui::Button>(bg_, "btIcon", file);
    claimButton_ = toolkit::lookUp<qe::ui::Button>(bg_, "btClaim", file);
    goalLabel_ = toolkit::lookUp<qe::ui::Text>(bg_, "muctieu_lb", file);
    rewardLabel_ = toolkit::lookUp<qe::ui::Text>(bg_, "phanthuong_lb", file);
    for (int i = 1; i <= 3; ++i) {
        // Markers are fetched by tag and stored from index 0, so mission 2 is tag 602 in slot 1. A
        // child that is missing or is no widget leaves its slot null, which setData and onClaim
        // allow for.
        qe::Node* marker = bg_ ? bg_->getChildByTag(kMarkerTagBase + i) : nullptr;
        markers_[static_cast<std::size_t>(i - 1)] = dynamic_cast<qe::ui::Widget*>(marker);
        if (!markers_[static_cast<std::size_t>(i - 1)])
            toolkit::logMissingNode(file, "marker " + std::to_string(kMarkerTagBase + i), marker);
    }
}

qe::ui::Widget::ClickCallback DailyVC::handlerFor(std::string_view name) {
    static constexpr std::array<HandlerEntry<DailyVC>, 3> kHandlers{{
        {"goClose", &DailyVC::goClose},
        {"onClaim", &DailyVC::onClaim},
        {"onDaily", &DailyVC::onDaily},
    }};
    return bind(this, kHandlers, name);
}

void DailyVC::onDialogEnter() {
    // Panel goes below BG (1 against 3), so the buttons and labels, which live under BG, are drawn
    // over it.
    if (panel_) panel_->setLocalZOrder(kPanelZ);
    if (bg_) bg_->setLocalZOrder(kBgZ);
    setData();
    gameStarted_ = false;
}

void DailyVC::setData() {
    const int state = data().getIntergerWithKey(keys::kDailyState);
    const int claim = data().getIntergerWithKey(keys::kDailyNumClaim);
    if (state >= 4) {
        if (iconButton_) iconButton_->setVisible(false);
        if (rewardLabel_) rewardLabel_->setVisible(false);
        if (goalLabel_) goalLabel_->setString("Mission accomplished!");
    } else if (state >= 1) {
        // States 1 to 3 index the table from 0: state 2 gives kMissions[1], a goal of 10 and a
        // reward of 50.
        const Mission& mission = kMissions[static_cast<std::size_t>(state - 1)];
        char text[48];
        if (iconButton_) {
            // The icon number is the game number stored for this mission, the same value onDaily
            // passes on, so picture and game agree.
            std::snprintf(text, sizeof text, "DailyVC_Icon%d.png",
                          data().getIntergerWithKey(keys::numbered(keys::kDailyNum, state)));
            iconButton_->loadTextureNormal(text);
            // Shown explicitly, since an earlier call in another state may have hidden it.
            iconButton_->setVisible(true);
        }
        if (goalLabel_) {
            std::snprintf(text, sizeof text, "Score: %d", mission.goal);
            goalLabel_->setString(text);
        }
        if (rewardLabel_) {
            std::snprintf(text, sizeof text, "Rewards: %d coins", mission.reward);
            rewardLabel_->setString(text);
            rewardLabel_->setVisible(true);
        }
    } else {
        // A state below 1 is a damaged save: there is no mission to show until the next draw.
        qe::logWarning("daily missions: \"kDailyState\" holds %d; no mission is shown", state);
        if (iconButton_) iconButton_->setVisible(false);
        if (rewardLabel_) rewardLabel_->setVisible(false);
        if (goalLabel_) goalLabel_->setString("");
    }
    for (int i = 1; i <= 3; ++i) {
        qe::ui::Widget* marker = markers_[static_cast<std::size_t>(i - 1)];
        if (!marker) continue;
        // Lit means finished but unpaid. With claim 2 and state 4, markers 2 and 3 are lit and
        // marker 1, already paid, is dark; with claim 1 and state 1 none is lit.
        const bool done = claim <= i && i < state;
        marker->setEnabled(done);
        marker->setBright(done);
        // A picture widget has no dark picture of its own: the tint is its dark look.
        marker->setColor(done ? qe::Color3B::WHITE : kDarkMarker);
    }
    // A claim waits while the claim step is behind the state: claim 3 with state 4 shows the
    // button, and paying makes it 4 against 4, which hides it.
    if (claimButton_) claimButton_->setVisible(claim < state && claim < 5);
}

void DailyVC::onDaily(qe::Ref*) {
    const int state = data().getIntergerWithKey(keys::kDailyState);
    // A state outside 1 to 3 has no mission, so 0 is passed instead of reading a numbered key that
    // belongs to none.
    goGame(state >= 1 && state <= 3 ? data().getIntergerWithKey(keys::numbered(keys::kDailyNum, state)) : 0);
}

void DailyVC::goGame(int game) {
    if (gameStarted_) return;
    // A game that does not start (not built yet, or no such game) has logged its one line and
    // leaves the shortcut usable.
    gameStarted_ = toolkit::startGame(game);
}

void DailyVC::onClaim(qe::Ref*) {
    const int state = data().getIntergerWithKey(keys::kDailyState);
    // The mission to pay, 1 to 3. The bounds below also keep m - 1 inside kMissions; after the
    // last payment m is 4 and is refused.
    const int m = data().getIntergerWithKey(keys::kDailyNumClaim);
    // Only a finished mission that is not paid yet: the button is hidden otherwise, but a second
    // tap can arrive in the frame of the first.
    if (m < 1 || m > static_cast<int>(kMissions.size()) || m >= state) {
        qe::logInfo("daily missions: nothing to claim (claim %d, state %d)", m, state);
        return;
    }
    KySoundManager::getInstance()->playEffect("eff_quest.mp3");
    if (bg_) {
        char file[32];
        std::snprintf(file, sizeof file, "Daily_Hit%d.plist", qe::Random::shared().nextInt(1, kHitEffects));
        if (qe::ParticleSystemQuad* hit = qe::ParticleSystemQuad::create(file)) {
            // Markers are children of BG and so is the effect, so the position carries over
            // unchanged. Without a marker the effect still plays, at its default position.
            if (qe::ui::Widget* marker = markers_[static_cast<std::size_t>(m - 1)])
                hit->setPosition(marker->getPosition());
            bg_->addChild(hit, 10);
            // The effect removes itself after a second, so repeated claims do not pile up emitters
            // under BG.
            hit->runAction(qe::Sequence::create(qe::DelayTime::create(kHitSeconds), qe::RemoveSelf::create()));
        }
    }
    {
        // The reward and its claim step reach the disk together.
        DataManager::Transaction claim = data().beginTransaction();
        // Claim 2 with state 3 pays kMissions[1], 50 coins, and stores 3; a second tap then finds
        // 3 against 3 and pays nothing.
        PayManager::getInstance()->congXu(kMissions[static_cast<std::size_t>(m - 1)].reward);
        data().setIntergerWithKey(keys::kDailyNumClaim, m + 1);
        claim.commit();
    }
    // Must follow the transaction: it reads the new claim step, darkens the paid marker and hides
    // the button when nothing else waits.
    setData();
    if (toolkit::RoomInterface* room = toolkit::roomBelow(this)) room->setCoinLB();
}

void DailyVC::goClose(qe::Ref*) {
    // The event goes out when the hide sequence ends, not on the press, and the room number is
    // read at that moment.
    close([] {
        qe::Director::getInstance().getEventDispatcher().dispatchCustomEvent(
            KyLib::roomEventName(KyLib::RoomEvent::TalkingAgain, KyLib::roomID));
    });
}
