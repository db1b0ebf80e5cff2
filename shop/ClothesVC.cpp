/*
 * Runs the clothes page: a category button opens the tray, the arrows turn through its garments,
 * and buying or wearing writes to the saved data. category_ says which category is browsed, the
 * first number of its carousel is the garment in front, and trayOpen_ marks the open category.
 * setStringLabel turns these and the saved data into what is shown, so it must follow a change of
 * category or garment. A purchase takes two steps: onBuy asks through an alert, and onAlertOK
 * checks again before it takes the coins. Garment and category numbers start at 1, array places at
 * 0.
 */
#include "shop/ClothesVC.h"

#include <algorithm>
#include <sstream>

#include "dialogs/Alert.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "host/GAHelper.h"
#include "shop/ClothesVC_Pet.h"
#include "shop/ShopCatalogue.h"
#include "shop/StoreVC.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/KySoundManager.h"
#include "state/PayManager.h"
#include "toolkit/ButtonSound.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace {

using shop::Category;

DataManager& data() { return *DataManager::getInstance(); }

// The category buttons' pictures: "1" closed, "2" open.
struct CategoryLook {
    const char* closed;
    const char* open;
};
constexpr std::array<CategoryLook, 3> kCategoryLooks = {{
    {"ClothesVC_BtAo1.png", "ClothesVC_BtAo2.png"},
    {"ClothesVC_BtGiay1.png", "ClothesVC_BtGiay2.png"},
    {"ClothesVC_BtKinh1.png", "ClothesVC_BtKinh2.png"},
}};

// The tray and what sits on it; hiding the tray also hides the buttons of a bought garment.
constexpr std::array<std::string_view, 6> kTrayNodes = {"khay", "name_lb", "coin_lb", "btNext", "btBack", "btBuy"};
// Hidden with the tray but not shown with it: which of these appear depends on the garment, and
// setStringLabel decides that.
constexpr std::array<std::string_view, 4> kGarmentStateNodes = {"btOn", "btOff", "lock", "bonus"};

void setShown(qe::Node* n, bool shown) {
    if (n) n->setVisible(shown);
}

}  // namespace

ClothesVC::ClothesVC() = default;

ClothesVC* ClothesVC::create() { return catalogue::create<ClothesVC>(); }

void ClothesVC::didLoadFromCSB() {
    const std::string_view file = kLayoutFile;
    nameLb_ = toolkit::lookUp<qe::ui::Text>(this, "name_lb", file);
    coinLb_ = toolkit::lookUp<qe::ui::Text>(this, "coin_lb", file);
    quillo_ = toolkit::lookUp<ClothesVC_Pet>(this, "quillo", file);
    btAo_ = toolkit::lookUp<qe::ui::Button>(this, "bt_Ao", file);
    btGiay_ = toolkit::lookUp<qe::ui::Button>(this, "bt_Giay", file);
    btKinh_ = toolkit::lookUp<qe::ui::Button>(this, "bt_Kinh", file);
    btOn_ = toolkit::lookUp<qe::Node>(this, "btOn", file);
    btOff_ = toolkit::lookUp<qe::Node>(this, "btOff", file);
    lock_ = toolkit::lookUp<qe::Node>(this, "lock", file);
    // Searched under the lock node, so lock_ has to be found first; the same goes for bonus_ and
    // its label.
    lbLock_ = toolkit::lookUp<qe::ui::Text>(lock_, "lb_lock", file);
    bonus_ = toolkit::lookUp<qe::Node>(this, "bonus", file);
    lbBonus_ = toolkit::lookUp<qe::ui::Text>(bonus_, "lb_bonus", file);
    GAHelper::report("Clothes View", "", "");
}

qe::ui::Widget::ClickCallback ClothesVC::onLocateClickCallback(const std::string& name) {
    using Handler = void (ClothesVC::*)(qe::Ref*);
    struct Entry {
        std::string_view name;
        Handler handler;
    };
    static constexpr std::array<Entry, 7> kHandlers{{
        {"onAo", &ClothesVC::onAo},
        {"onGiay", &ClothesVC::onGiay},
        {"onKinh", &ClothesVC::onKinh},
        {"onBack", &ClothesVC::onBack},
        {"onNext", &ClothesVC::onNext},
        {"onBuy", &ClothesVC::onBuy},
        {"onOffClothes", &ClothesVC::onOffClothes},
    }};
    // An unknown name falls out of the loop and gets an empty callback. A callback that is found
    // holds the bare this pointer, so it must not be called once the page is gone.
    for (const Entry& e : kHandlers)
        if (e.name == name) return [this, h = e.handler](qe::Ref* sender) { (this->*h)(sender); };
    return {};
}

qe::Node* ClothesVC::node(std::string_view name) const { return toolkit::findDescendant(this, name); }

void ClothesVC::onEnter() {
    qe::ui::Layout::onEnter();
    setContentSize(qe::Director::getInstance().getVisibleSize());
    qe::ui::Helper::doLayout(this);
    category_ = 1;
    // Carousels go back to garment 1 and all categories count as closed, so the level-up shortcut
    // below opens its category instead of toggling it shut.
    for (std::vector<int>& c : carousels_) c = {1, 2, 3, 4, 5};
    trayOpen_ = {};
    if (quillo_) {
        quillo_->showAo(data().getIntergerWithKey(keys::kThan));
        quillo_->showKinh(data().getIntergerWithKey(keys::kDau));
        quillo_->showGiay(data().getIntergerWithKey(keys::kChan));
    }
    hideChooseClothesVC();
    if (KyLib::numCall_Clothes_ID == StoreVC::kFromLevelUp) {
        // Tens pick the category and units the garment: 23 gives k = 2 and i = 3, which opens the
        // shoes and then steps twice, to garment 3.
        const int k = KyLib::numLevelCallID / 10, i = KyLib::numLevelCallID % 10;
        if (k == 2) {
            onGiay(nullptr);
        } else if (k == 3) {
            onKinh(nullptr);
        } else if (k == 1) {
            onAo(nullptr);
        } else {
            qe::logWarning("wardrobe: no category in the level-up shortcut %d", KyLib::numLevelCallID);
            return;
        }
        nextWithTime(i);
    }
}

void ClothesVC::onExit() {
    qe::ui::Layout::onExit();
    names_.clear();
    prices_.clear();
    unlockLevels_.clear();
    bonuses_.clear();
    for (std::vector<int>& c : carousels_) c.clear();
}

void ClothesVC::initData() {
    // Emptied first, because the loop appends and would put the new category behind the old one,
    // where the places no longer match the garments.
    names_.clear();
    prices_.clear();
    unlockLevels_.clear();
    bonuses_.clear();
    for (int n = 1; n <= shop::kGarmentsPerCategory; ++n) {
        const shop::GarmentDef& g = shop::garment(static_cast<Category>(category_), n);
        names_.emplace_back(g.name);
        prices_.push_back(g.price);
        unlockLevels_.push_back(g.unlockLevel);
        bonuses_.push_back(g.bonus);
    }
}

int ClothesVC::getIndexOfClothes() const {
    const std::vector<int>& c = carousel(category_);
    // onExit leaves the carousels empty; answering 1 then avoids reading the front of an empty
    // vector.
    return c.empty() ? 1 : c.front();
}

// The bought flag is kept for each garment, so its key ends in the garment number; the worn key
// holds one number for the whole category.
std::string ClothesVC::getKeyBought() const {
    return keys::numbered(shop::keysOf(static_cast<Category>(category_)).boughtStem, getIndexOfClothes());
}

std::string ClothesVC::getKeyNumChoose() const {
    return std::string(shop::keysOf(static_cast<Category>(category_)).wornKey);
}

void ClothesVC::showClothes(int n) {
    if (!quillo_) return;
    switch (static_cast<Category>(category_)) {
        case Category::Ao:
            quillo_->showAo(n);
            break;
        case Category::Giay:
            quillo_->showGiay(n);
            break;
        case Category::Kinh:
            quillo_->showKinh(n);
            break;
    }
}

void ClothesVC::setStringLabel() {
    // Only the size is tested: this refills lists emptied by onExit but does not notice a change
    // of category, for which toggleCategory calls initData itself.
    if (names_.size() != shop::kGarmentsPerCategory) initData();
    const int n = getIndexOfClothes();
    const std::size_t i = static_cast<std::size_t>(n - 1);
    // The garment in front goes on the pig even when it is not bought; showWorn puts the saved one
    // back when the tray closes.
    showClothes(n);
    if (nameLb_) nameLb_->setString(names_[i]);
    if (coinLb_) coinLb_->setString(std::to_string(prices_[i]));
    const bool bought = data().getBoolWithKey(getKeyBought());
    const int worn = data().getIntergerWithKey(getKeyNumChoose());
    // A bought garment shows one button of the two: btOff when its number is the worn one, btOn
    // otherwise.
    if (bought) {
        setShown(btOff_, worn == n);
        setShown(btOn_, worn != n);
        setShown(bonus_, false);
        setShown(lock_, false);
        return;
    }
    setShown(btOn_, false);
    setShown(btOff_, false);
    // With an unlock level of 4, a pet of level 3 sees the lock and no buy button, while a pet of
    // level 4 can buy.
    if (data().getIntergerWithKey(keys::kLevelPet) < unlockLevels_[i]) {
        setShown(lock_, true);
        if (lbLock_) lbLock_->setString(std::to_string(unlockLevels_[i]));
        setShown(node("btBuy"), false);
    } else {
        setShown(node("btBuy"), true);
        setShown(lock_, false);
    }
    if (bonuses_[i] > 0) {
        setShown(bonus_, true);
        // A stream writes 0.1 as "0.1", where std::to_string would give "0.100000".
        std::ostringstream text;
        text << bonuses_[i];
        if (lbBonus_) lbBonus_->setString(text.str());
    } else {
        setShown(bonus_, false);
    }
}

qe::ui::Button* ClothesVC::categoryButton(int category) const {
    return category == 1 ? btAo_ : category == 2 ? btGiay_ : btKinh_;
}

void ClothesVC::enableButton() {
    for (int c = 1; c <= shop::kCategoryCount; ++c) {
        const CategoryLook& look = kCategoryLooks[static_cast<std::size_t>(c - 1)];
        if (qe::ui::Button* b = categoryButton(c))
            b->loadTextureNormal(c == category_ ? look.open : look.closed, qe::ui::TextureResType::Plist);
    }
}

void ClothesVC::showChooseClothesVC() {
    qe::Node* tray = node("khay");
    if (!tray || tray->isVisible()) return;
    for (std::string_view name : kTrayNodes) setShown(node(name), true);
}

void ClothesVC::hideChooseClothesVC() {
    qe::Node* tray = node("khay");
    if (!tray || !tray->isVisible()) return;
    for (std::string_view name : kTrayNodes) setShown(node(name), false);
    for (std::string_view name : kGarmentStateNodes) setShown(node(name), false);
}

void ClothesVC::showWorn(int category) {
    if (!quillo_) return;
    const int worn = data().getIntergerWithKey(shop::keysOf(static_cast<Category>(category)).wornKey);
    if (category == 1) quillo_->showAo(worn);
    if (category == 2) quillo_->showGiay(worn);
    if (category == 3) quillo_->showKinh(worn);
}

void ClothesVC::toggleCategory(int category) {
    toolkit::playButtonSound();
    const std::size_t i = static_cast<std::size_t>(category - 1);
    // A press on the category already open closes it; category_ keeps its value, so the carousel
    // stays where it was.
    if (trayOpen_[i]) {
        trayOpen_[i] = false;
        hideChooseClothesVC();
        if (qe::ui::Button* b = categoryButton(category))
            b->loadTextureNormal(kCategoryLooks[i].closed, qe::ui::TextureResType::Plist);
        showWorn(category);
        return;
    }
    // The order matters: showing the tray also shows the buy button, which setStringLabel hides
    // again for a locked garment, and both initData and setStringLabel read category_.
    showChooseClothesVC();
    category_ = category;
    initData();
    setStringLabel();
    enableButton();
    // Clearing all three before setting one keeps at most one category open.
    trayOpen_ = {};
    trayOpen_[i] = true;
}

void ClothesVC::onAo(qe::Ref*) { toggleCategory(1); }
void ClothesVC::onGiay(qe::Ref*) { toggleCategory(2); }
void ClothesVC::onKinh(qe::Ref*) { toggleCategory(3); }

void ClothesVC::onNext(qe::Ref*) {
    toolkit::playButtonSound();
    std::vector<int>& c = carousels_[static_cast<std::size_t>(category_ - 1)];
    // The front number moves to the back: 1 2 3 4 5 becomes 2 3 4 5 1, so garment 1 follows
    // garment 5.
    if (!c.empty()) std::rotate(c.begin(), c.begin() + 1, c.end());
    setStringLabel();
}

void ClothesVC::onBack(qe::Ref*) {
    toolkit::playButtonSound();
    std::vector<int>& c = carousels_[static_cast<std::size_t>(category_ - 1)];
    // Reverse iterators turn it the other way: 1 2 3 4 5 becomes 5 1 2 3 4, so going back from 1
    // shows 5.
    if (!c.empty()) std::rotate(c.rbegin(), c.rbegin() + 1, c.rend());
    setStringLabel();
}

void ClothesVC::nextWithTime(int times) {
    // Counting starts at 1 because the carousel already stands on garment 1: 3 makes two steps, 0
    // or 1 makes none.
    for (int step = 1; step < times; ++step) onNext(nullptr);
}

void ClothesVC::onOffClothes(qe::Ref* sender) {
    auto* pressed = dynamic_cast<qe::Node*>(sender);
    if (!pressed) return;
    // Both states are read before either is changed; otherwise the second half of the swap would
    // read what the first had just written.
    const bool on = btOn_ && btOn_->isVisible();
    const bool off = btOff_ && btOff_->isVisible();
    setShown(btOn_, off);
    setShown(btOff_, on);
    // The tag of the pressed button tells putting on from taking off, and 0 is saved for nothing
    // worn. The speed gained by the purchase is not touched.
    const int n = pressed->getTag() == kOnTag ? getIndexOfClothes() : 0;
    data().setIntergerWithKey(getKeyNumChoose(), n);
    showClothes(n);
}

void ClothesVC::onBuy(qe::Ref*) {
    toolkit::playButtonSound();
    if (!StoreVC::isMoveDone) return;
    if (data().getBoolWithKey(getKeyBought())) return;
    const shop::GarmentDef& g = shop::garment(static_cast<Category>(category_), getIndexOfClothes());
    if (data().getIntergerWithKey(keys::kLevelPet) < g.unlockLevel) return;  // its buy button is hidden
    auto* alert = dynamic_cast<Alert*>(toolkit::createNode(Alert::kLayoutFile));
    if (!alert) return;
    // Holding exactly the price is enough. The tag set in each branch lets onAlertOK tell the
    // question from the notice, whose OK buys nothing.
    if (PayManager::getInstance()->getXu() < g.price) {
        alert->setContent("You don't have enough coins", "Yes", "Close");
        alert->setAlertOneButton();
        alert->setTag(kNoCoinsAlertTag);
    } else {
        alert->setContent("Do you want to purchase\nthis item?", "Yes", "No");
        alert->setTag(kPurchaseAlertTag);
    }
    alert->setDelegate(this);
    alert->show();
}

void ClothesVC::onAlertOK(qe::Ref* alert) {
    auto* asked = dynamic_cast<qe::Node*>(alert);
    if (!asked || asked->getTag() != kPurchaseAlertTag) return;
    const int n = getIndexOfClothes();
    const shop::GarmentDef& g = shop::garment(static_cast<Category>(category_), n);
    PayManager* wallet = PayManager::getInstance();
    // The question blocked the screen, but the coins may still have gone (a damaged save read
    // again): a garment is never given for less than its price.
    if (data().getBoolWithKey(getKeyBought()) || wallet->getXu() < g.price) {
        qe::logWarning("wardrobe: \"%s\" is bought already or costs more than the coins held; nothing sold",
                       std::string(g.name).c_str());
        return;
    }
    setShown(btOff_, true);
    setShown(btOn_, false);
    {
        // All four values change while the transaction object lives, and the block ends it before
        // the coin label is refreshed. The new garment is worn at once, and its bonus is added to
        // the saved speed: 1.0 with a bonus of 0.1 becomes 1.1.
        DataManager::Transaction purchase = data().beginTransaction();
        data().setBoolWithKey(getKeyBought(), true);
        data().setIntergerWithKey(getKeyNumChoose(), n);
        wallet->congXu(-g.price);
        const float speed = static_cast<float>(data().getFloatWithKey(keys::kSpeed)) + g.bonus;
        data().setFLoatWithKey(keys::kSpeed, speed);
    }
    if (StoreVC* store = shop::storeOf(this)) store->setLabelCoin();
    KySoundManager::getInstance()->playEffect("eff_buy.mp3");
}

void ClothesVC::onAlertCancel(qe::Ref*) {}
