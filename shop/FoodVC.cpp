/*
 * Builds the two paged rows of foods and sells from them. Entering fills the price and level
 * tables and, the first time, builds the rows through createRow and addItem, whose buttons carry
 * the food's number as their tag. A tap hands that number to buyAC, which checks it against the
 * tables and the wallet, throws a picture into the cart, then writes the new count and the payment
 * inside one transaction. The tables are filled only between onEnter and onExit, and buyAC sells
 * nothing without them.
 */
#include "shop/FoodVC.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "dialogs/Alert.h"
#include "engine/action/TransformActions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "host/GAHelper.h"
#include "shop/ShopCatalogue.h"
#include "shop/StoreVC.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KySoundManager.h"
#include "state/PayManager.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace {

constexpr float kRowHeightShare = 0.2f;  // of the visible height
constexpr float kUpperRowY = 0.584f;
constexpr float kLowerRowY = 0.318f;
constexpr float kItemY = 0.16f;  // of the page's height
constexpr float kPriceY = 0.02f;
constexpr float kPriceX = 0.1f;  // of the page's width, in the first column
constexpr qe::Vec2 kItemAnchor{0.53f, 0};
constexpr qe::Color3B kPriceColour{237, 20, 91};
constexpr int kLockedTint = 106;  // added to each colour channel, modulo 256

struct Throw {
    float startHeight;  // of the visible height
    float jumpHeight;
    float seconds;
};
constexpr Throw kUpperThrow{0.62f, 0.3f, 0.75f};
constexpr Throw kLowerThrow{0.36f, 0.15f, 0.5f};

std::string foodPicture(int food) {
    char name[32];
    std::snprintf(name, sizeof name, "Store_FoodVC_F%d.png", food);
    return name;
}

// The centre of the column the food's button stands in, as a fraction of the width.
float throwStartX(int food) {
    // Both rows advance 6 numbers a page, a multiple of 3, so the remainder depends on the column
    // alone. From left to right 1, 3 and 5 leave 1, 0 and 2, while 2, 4 and 6 leave 2, 1 and 0.
    // Food 21 leaves 0 and starts from the middle, where its button is.
    const int r = food % 3;
    if (food % 2 == 1) return r == 1 ? 1.0f / 6 : r == 0 ? 0.5f : 5.0f / 6;
    return r == 2 ? 1.0f / 6 : r == 1 ? 0.5f : 5.0f / 6;
}

}  // namespace

FoodVC::FoodVC() = default;

FoodVC* FoodVC::create() { return catalogue::create<FoodVC>(); }

void FoodVC::didLoadFromCSB() {
    cart_ = toolkit::lookUp<qe::Node>(this, "food_xe", kLayoutFile);
    // The thrown pictures are added without a z order, so this higher one keeps the cart drawn in
    // front of them.
    if (cart_) cart_->setLocalZOrder(kCartZOrder);
    GAHelper::report("Food View", "", "");
}

void FoodVC::onEnter() {
    qe::ui::Layout::onEnter();
    setContentSize(qe::Director::getInstance().getVisibleSize());
    qe::ui::Helper::doLayout(this);
    prices_.clear();
    unlockLevels_.clear();
    for (const shop::FoodDef& f : shop::kFoods) {
        prices_.push_back(f.price);
        unlockLevels_.push_back(f.unlockLevel);
    }
    // The rows are built once: a page that enters again keeps them.
    if (!upperRow_) createFood1();
    if (!lowerRow_) createFood2();
}

// Emptying the tables makes the size check in buyAC fail until the next enter fills them again.
// The rows and purchases_ are kept.
void FoodVC::onExit() {
    qe::ui::Layout::onExit();
    prices_.clear();
    unlockLevels_.clear();
}

void FoodVC::createFood1() { upperRow_ = createRow(kUpperRowY, shop::kUpperPages, &shop::upperRowFood); }
void FoodVC::createFood2() { lowerRow_ = createRow(kLowerRowY, shop::kLowerPages, &shop::lowerRowFood); }

qe::ui::PageView* FoodVC::createRow(float y, int pages, int (*foodAt)(int, int)) {
    const qe::Size visible = qe::Director::getInstance().getVisibleSize();
    const qe::Size pageSize{visible.width, visible.height * kRowHeightShare};
    qe::ui::PageView* row = qe::ui::PageView::create();
    row->setContentSize(pageSize);
    row->setCustomScrollThreshold(kRowScrollThreshold);
    row->setPosition({0, y * visible.height});
    for (int p = 0; p < pages; ++p) {
        qe::ui::Layout* page = qe::ui::Layout::create();
        page->setContentSize(pageSize);
        // An empty place gives 0 and gets no button: on the last upper page columns 0 and 1 hold
        // 19 and 21, while column 2 would be 23, past the last food.
        for (int column = 0; column < shop::kFoodsPerPage; ++column)
            if (const int food = foodAt(p, column); food > 0) addItem(page, column, food);
        row->addPage(page);
    }
    addChild(row);
    return row;
}

void FoodVC::addItem(qe::ui::Layout* page, int column, int food) {
    const float w = page->getContentSize().width, h = page->getContentSize().height;
    // Column centres lie at one, three and five sixths: 100, 300 and 500 on a page 600 wide.
    // throwStartX returns the same fractions.
    const float x = w / 6 + static_cast<float>(column) * w / 3;
    qe::ui::Button* button = qe::ui::Button::create(foodPicture(food), "", "", qe::ui::TextureResType::Plist);
    button->setAnchorPoint(kItemAnchor);
    button->setPosition({x, kItemY * h});
    button->setTag(food);
    button->setName(foodPicture(food));
    button->addTouchEventListener([this](qe::Ref* sender, qe::ui::TouchEventType type) {
        if (type != qe::ui::TouchEventType::Ended) return;
        if (auto* node = dynamic_cast<qe::Node*>(sender)) buyAC(node->getTag());
    });
    page->addChild(button);

    // The lock is decided once, when the row is built; buyAC reads the level afresh.
    const int level = DataManager::getInstance()->getIntergerWithKey(keys::kLevelPet);
    const int unlock = shop::food(food).unlockLevel;
    if (level < unlock) {
        qe::Sprite* lock = qe::Sprite::createWithSpriteFrameName("ClothesVC_Lock.png");
        lock->setAnchorPoint({0.5f, 0});
        lock->setPosition({x, 0});
        lock->setName("lock");
        const qe::Size ls = lock->getContentSize();
        qe::Label* text = qe::Label::createWithTTF(std::to_string(unlock), "UTM Futura Extra.ttf", 30);
        text->setColor(qe::Color3B::BLACK);
        text->setAnchorPoint({0.5f, 0.5f});
        text->setPosition({0.85f * ls.width, 0.4f * ls.height});
        text->setScale(0.8f);
        lock->addChild(text);
        page->addChild(lock);
        button->setEnabled(false);
        const qe::Color3B c = button->getColor();
        // The sum wraps instead of clamping: a channel of 255 becomes 361 % 256 = 105, which
        // darkens a white tint, while 100 would become 206.
        button->setColor({static_cast<uint8_t>((c.r + kLockedTint) % 256),
                          static_cast<uint8_t>((c.g + kLockedTint) % 256),
                          static_cast<uint8_t>((c.b + kLockedTint) % 256)});
        return;
    }
    qe::Sprite* tag = qe::Sprite::createWithSpriteFrameName("Store_FoodVC_GiaBg.png");
    tag->setAnchorPoint({0.5f, 0});
    tag->setPosition({x, 0});
    tag->setName("price_tag");
    page->addChild(tag);
    qe::Label* price = qe::Label::createWithTTF(std::to_string(shop::food(food).price), "UTM Essendine Caps.ttf", 30);
    price->setColor(kPriceColour);
    price->setAnchorPoint({0.5f, 0});
    price->setPosition({kPriceX * w + static_cast<float>(column) * w / 3, kPriceY * h});
    price->setName("price");
    page->addChild(price);
}

void FoodVC::buyAC(int food) {
    if (!StoreVC::isMoveDone) return;
    // Past this check the index is valid in both tables, since onEnter fills them together and
    // onExit clears them together.
    if (food < 1 || food > shop::kFoodCount || prices_.size() != shop::kFoodCount) {
        qe::logWarning("food shop: no food %d for sale", food);
        return;
    }
    DataManager* data = DataManager::getInstance();
    const std::size_t index = static_cast<std::size_t>(food - 1);
    if (data->getIntergerWithKey(keys::kLevelPet) < unlockLevels_[index]) return;  // its button is disabled
    const int price = prices_[index];
    PayManager* wallet = PayManager::getInstance();
    if (wallet->getXu() < price) {
        if (auto* alert = dynamic_cast<Alert*>(toolkit::createNode(Alert::kLayoutFile))) {
            alert->setContent("You don't have enough coins", "Ok", "Close");
            alert->setDelegate(this);
            alert->setAlertOneButton();
            alert->show();
        }
        return;
    }

    ++purchases_;
    const qe::Size visible = qe::Director::getInstance().getVisibleSize();
    const Throw& t = food % 2 == 1 ? kUpperThrow : kLowerThrow;
    const qe::Vec2 start{throwStartX(food) * visible.width, t.startHeight * visible.height};
    qe::Sprite* flying = qe::Sprite::createWithSpriteFrameName(foodPicture(food));
    flying->setAnchorPoint({0.5f, 0});
    flying->setPosition(start);
    // The picture stays a child of the page after it lands; these copies are the pile in the cart.
    addChild(flying);
    if (cart_) {
        qe::Vec2 target = cart_->getPosition();
        // purchases_ already counts this one, so the fourth throw is the first to be lifted. A
        // cart 200 high gives a spread of 50 and a lift from 1 to at most 50. A height below 4
        // gives a spread of 0, and the draw is skipped because its upper bound would be -1.
        if (purchases_ > kPurchasesOnCartAnchor) {
            const int spread = static_cast<int>(cart_->getContentSize().height) / 4;
            target.y += 1.0f + static_cast<float>(spread > 0 ? qe::Random::shared().nextInt(0, spread - 1) : 0);
        }
        flying->runAction(qe::JumpTo::create(t.seconds, target, t.jumpHeight * visible.height, 1));
    }

    const std::string countKey = keys::numbered(keys::kFood, food);
    {
        // The braces hold both writes and end the transaction before the coin label is refreshed.
        DataManager::Transaction purchase = data->beginTransaction();
        // A damaged count below 0 counts as none; a count at the top stays there.
        const int owned = std::max(0, data->getIntergerWithKey(countKey));
        data->setIntergerWithKey(countKey, owned == INT_MAX ? owned : owned + 1);
        wallet->congXu(-price);
    }
    if (StoreVC* store = shop::storeOf(this)) store->setLabelCoin();
    KySoundManager::getInstance()->playEffect("eff_buy.mp3");
}
