/*
 * Runs the store scene: picks the first page from the room the player came from, swaps pages as
 * tabs are pressed, and builds that room again on closing. Both tab handlers end in changePage,
 * which lowers isMoveDone, starts the slide, and has the flag raised again when the slide is over.
 * currentTag_ tells the next change which page to slide out, and closing_ stops further presses
 * once the room is on its way.
 */
#include "shop/StoreVC.h"

#include <array>
#include <cstdio>

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/TransformActions.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transitions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "host/GAHelper.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/PayManager.h"
#include "toolkit/ButtonSound.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

// Being static, a value left false by a store closed in mid-slide outlives that store; onEnter
// raises it again for the next one.
bool StoreVC::isMoveDone = true;

namespace {

// The tab of the page shown takes no presses and looks dark; the other one is bright.
void setTabShown(qe::ui::Button* tab, bool shown) {
    if (!tab) return;
    tab->setEnabled(!shown);
    tab->setBright(!shown);
}

// Half a turn about the horizontal axis: the tab shrinks to a line, changes state, and grows back.
void flipTab(qe::ui::Button* tab, bool shown) {
    if (!tab) return;
    // Each half takes kFlipSeconds, so the whole flip lasts 0.5 seconds, as long as the slide. The
    // state changes at zero height, where the switch cannot be seen.
    tab->runAction(qe::Sequence::create(qe::ScaleTo::create(StoreVC::kFlipSeconds, 1, 0),
                                        qe::CallFunc::create([tab, shown] { setTabShown(tab, shown); }),
                                        qe::ScaleTo::create(StoreVC::kFlipSeconds, 1, 1)));
}

}  // namespace

StoreVC::StoreVC() = default;

StoreVC* StoreVC::create() { return catalogue::create<StoreVC>(); }

void StoreVC::didLoadFromCSB() {
    const std::string_view file = kLayoutFile;
    btFood_ = toolkit::lookUp<qe::ui::Button>(this, "bt_Food", file);
    btQuanao_ = toolkit::lookUp<qe::ui::Button>(this, "bt_Quanao", file);
    coinLb_ = toolkit::lookUp<qe::ui::Text>(this, "coinLb", file);
    GAHelper::report("Store", "", "");
}

qe::ui::Widget::ClickCallback StoreVC::onLocateClickCallback(const std::string& name) {
    using Handler = void (StoreVC::*)(qe::Ref*);
    struct Entry {
        std::string_view name;
        Handler handler;
    };
    static constexpr std::array<Entry, 3> kHandlers{{
        {"onFood", &StoreVC::onFood},
        {"onQuanao", &StoreVC::onQuanao},
        {"close", &StoreVC::close},
    }};
    for (const Entry& e : kHandlers)
        if (e.name == name) return [this, h = e.handler](qe::Ref* sender) { (this->*h)(sender); };
    // A name outside the table gets an empty callback.
    return {};
}

void StoreVC::onEnter() {
    qe::Scene::onEnter();
    setContentSize(qe::Director::getInstance().getVisibleSize());
    qe::ui::Helper::doLayout(this);
    // A scene enters once; a second enter (none happens today) must not add a second page.
    if (entered_) return;
    entered_ = true;
    if (!DataManager::getInstance()->getBoolWithKey(keys::kSoundMute))
        qe::AudioEngine::getInstance().playBackgroundMusic(kMusic, true);
    isMoveDone = true;
    setLabelCoin();
    addFoodVC();
    // Must follow addFoodVC, which still needs the old value to recognise a visit from the
    // level-up dialog.
    KyLib::numCall_Clothes_ID = kInStore;
}

void StoreVC::setLabelCoin() {
    if (!coinLb_) return;
    const int coins = PayManager::getInstance()->getXu();
    coinLb_->setString(KyLib::formatNumber(coins));
    if (coins > kBigBalance) coinLb_->setFontSize(kBigBalanceFontSize);
}

qe::ui::Button* StoreVC::tabOf(Page page) const { return page == Page::Food ? btFood_ : btQuanao_; }

void StoreVC::addFoodVC() {
    const int room = KyLib::roomID;
    // Room 4 opens on food, room 2 on food unless the level-up dialog led here, and other rooms on
    // clothes.
    Page first = Page::Clothes;
    if (room == 2)
        first = KyLib::numCall_Clothes_ID == kFromLevelUp ? Page::Clothes : Page::Food;
    else if (room == 4)
        first = Page::Food;
    setTabShown(tabOf(first), true);
    setTabShown(tabOf(first == Page::Food ? Page::Clothes : Page::Food), false);
    // Used for a first page of either kind, and set before the load is checked. If the load fails,
    // changePage finds no child with this tag and takes its timed branch.
    currentTag_ = kFirstOrFoodTag;
    qe::Node* page = toolkit::createNode(first == Page::Food ? kFoodLayout : kClothesLayout);
    if (!page) return;  // logged by the loader; the store shows its tabs and coins
    addChild(page, kPageZOrder, kFirstOrFoodTag);
}

qe::Node* StoreVC::currentPage() const {
    qe::Node* found = nullptr;
    // The last match wins: while a food page replaces the first page both carry tag 12, and the
    // later child is the new one.
    for (qe::Node* child : getChildren())
        if (child->getTag() == currentTag_) found = child;
    return found;
}

void StoreVC::onFood(qe::Ref*) { changePage(Page::Food); }
void StoreVC::onQuanao(qe::Ref*) { changePage(Page::Clothes); }

void StoreVC::changePage(Page page) {
    if (!isMoveDone || closing_) return;
    // Stays down until slideDone runs, so each path below has to lead there, or tab presses and
    // food sales remain blocked.
    isMoveDone = false;
    toolkit::playButtonSound();

    qe::ui::Button* pressed = tabOf(page);
    qe::ui::Button* other = tabOf(page == Page::Food ? Page::Clothes : Page::Food);
    flipTab(pressed, true);
    // Only the tab of the page being left is disabled; an enabled one already looks as it should
    // and needs no flip.
    if (other && !other->isEnabled()) flipTab(other, false);

    const float width = qe::Director::getInstance().getVisibleSize().width;
    const int tag = page == Page::Food ? kFirstOrFoodTag : kClothesTag;
    // The older page is the first child with the current tag: a food page opened by its tab has
    // the same tag as the first page it replaces.
    qe::Node* old = getChildByTag(currentTag_);
    if (qe::Node* next = toolkit::createNode(page == Page::Food ? kFoodLayout : kClothesLayout)) {
        addChild(next, kPageZOrder, tag);
        // Starting one width to the left and moving by one width brings the page back to its
        // layout position: on a screen 640 wide, a page at 0 goes from -640 to 0 while the old one
        // goes from 0 to -640.
        next->setPositionX(next->getPositionX() - width);
        next->runAction(qe::MoveBy::create(kSlideSeconds, {width, 0}));
    }
    currentTag_ = tag;
    auto slideDone = [](qe::Node* node) {
        isMoveDone = true;
        if (node) node->removeFromParent();
    };
    if (old) {
        old->runAction(qe::Sequence::create(qe::MoveBy::create(kSlideSeconds, {-width, 0}),
                                            qe::CallFunc::create([old, slideDone] { slideDone(old); })));
    } else {
        // No page to slide out (its file did not load): the store still waits out the slide.
        scheduleOnce([slideDone](float) { slideDone(nullptr); }, kSlideSeconds, "store.slide");
    }
}

void StoreVC::close(qe::Ref*) {
    if (closing_) return;
    toolkit::playButtonSound();
    char file[32];
    std::snprintf(file, sizeof file, "Room%d.csb", KyLib::roomID);
    // Built before closing_ is set, so after a failure the tabs still work and close can be
    // pressed again.
    qe::Scene* room = toolkit::createScene(file);
    if (!room) {
        qe::logWarning("store: \"%s\" could not be built; the store stays", file);
        return;
    }
    closing_ = true;
    qe::Director::getInstance().replaceScene(qe::TransitionProgressVertical::create(kCloseSeconds, room));
    qe::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kFoodAtlas);
    qe::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kClothesAtlas);
}

namespace shop {

StoreVC* storeOf(const qe::Node* page) {
    // The climb starts at the parent, so the page may sit at any depth below the store. A null
    // page gives null.
    for (qe::Node* n = page ? page->getParent() : nullptr; n; n = n->getParent())
        if (auto* store = dynamic_cast<StoreVC*>(n)) return store;
    return nullptr;
}

}  // namespace shop
