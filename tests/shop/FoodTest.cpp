// The food shop: the two rows, the locks and price tags by level, buying with and without enough
// coins, the throw into the cart.

#include <set>

#include "ShopFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace shoptest {
namespace {

// A food's number is the key to everything here: it is the tag of its button, the argument of
// buyAC and part of the key of its saved count.
class FoodShopTest : public ShopTest {
protected:
    // Level and coins come before the opening so the locks are built for that level. Null means
    // that the store or its page did not open.
    FoodVC* openFoodShop(int level, int coinsHeld) {
        setLevel(level);
        setCoins(coinsHeld);
        StoreVC* store = openStore(2);
        if (!store) return nullptr;
        store_ = store;
        return pageOf<FoodVC>(store);
    }
    // The page of a row that holds food `food`, or null.
    static qe::ui::Layout* pageWith(const FoodVC* shop, int food) {
        // Both rows are searched because odd foods lie on the upper one and even foods on the
        // lower.
        for (qe::ui::PageView* row : {shop->upperRow(), shop->lowerRow()})
            for (const auto& page : row->getPages())
                if (page->getChildByTag(food)) return dynamic_cast<qe::ui::Layout*>(page.get());
        return nullptr;
    }
    // Null if no page holds the food, or if the child with that tag is not a button.
    static qe::ui::Button* buttonOf(const FoodVC* shop, int food) {
        qe::ui::Layout* page = pageWith(shop, food);
        return page ? dynamic_cast<qe::ui::Button*>(page->getChildByTag(food)) : nullptr;
    }
    static int owned(int food) { return data().getIntergerWithKey(keys::numbered(keys::kFood, food)); }

    StoreVC* store_ = nullptr;
};

// Twenty foods at three to a page: the eleven odd ones fill four pages, the last with two, and the
// nine even ones fill three.
TEST_F(FoodShopTest, EveryFoodButTwentyIsOnItsRowInNumberOrder) {
    FoodVC* shop = openFoodShop(1, 0);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->upperRow()->getPages().size(), 4u);
    ASSERT_EQ(shop->lowerRow()->getPages().size(), 3u);
    const std::vector<std::vector<int>> upper = {{1, 3, 5}, {7, 9, 11}, {13, 15, 17}, {19, 21}};
    const std::vector<std::vector<int>> lower = {{2, 4, 6}, {8, 10, 12}, {14, 16, 18}};
    // Sorts by x, so the order compared is the one seen from left to right, not the order in which
    // children were added.
    auto foodsOn = [](qe::ui::PageView* row) {
        std::vector<std::vector<int>> out;
        for (const auto& page : row->getPages()) {
            std::vector<std::pair<float, int>> found;
            // Locks and price labels share the page with the buttons, so anything else is skipped.
            for (qe::Node* child : page->getChildren())
                if (dynamic_cast<qe::ui::Button*>(child)) found.emplace_back(child->getPositionX(), child->getTag());
            std::sort(found.begin(), found.end());
            std::vector<int> tags;
            for (auto [x, tag] : found) tags.push_back(tag);
            out.push_back(tags);
        }
        return out;
    };
    EXPECT_EQ(foodsOn(shop->upperRow()), upper);
    EXPECT_EQ(foodsOn(shop->lowerRow()), lower);
    EXPECT_EQ(pageWith(shop, 20), nullptr);
    EXPECT_EQ(shop->upperRow()->getCustomScrollThreshold(), FoodVC::kRowScrollThreshold);
}

// Each row names one food at one level. The string is the level it needs when locked, or its price
// when open.
struct LockCase {
    int level;
    int food;
    bool locked;
    const char* shown;  // the lock's level or the price
};

class FoodLocks : public FoodShopTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(FoodLocks, ALockShowsTheLevelAndAPriceTagThePrice) {
    FoodVC* shop = openFoodShop(GetParam().level, 0);
    ASSERT_NE(shop, nullptr);
    qe::ui::Button* button = buttonOf(shop, GetParam().food);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->isEnabled(), !GetParam().locked);
    qe::ui::Layout* page = pageWith(shop, GetParam().food);
    // The lock stands at the button's column with the level on it; the price stands on the page,
    // a little left of the column's centre, over its tag.
    const float column = button->getPositionX();
    // Stays empty if no lock or price matches, which then fails the comparison.
    std::string text;
    for (qe::Node* child : page->getChildren()) {
        const float dx = child->getPositionX() - column;
        // A page can hold several locks, so the one within a unit of the button's column is taken.
        // Its level is a label among the lock's own children.
        if (GetParam().locked && child->getName() == "lock" && std::abs(dx) < 1) {
            for (qe::Node* c : child->getChildren())
                if (auto* l = dynamic_cast<qe::Label*>(c)) text = l->getString();
        }
        // Prices are told apart by their offset: the label must start left of the column but less
        // than 50 away, which keeps out the neighbouring foods.
        if (!GetParam().locked && child->getName() == "price" && dx < 0 && dx > -50)
            text = dynamic_cast<qe::Label*>(child)->getString();
    }
    EXPECT_EQ(text, GetParam().shown);
    if (GetParam().locked) {
        EXPECT_EQ(button->getColor(), (qe::Color3B{105, 105, 105}));
    }
}

// Food 2 shows both sides of its limit: at level 4 a lock with 5, at level 5 the price 8. Food 21
// is open from level 1.
INSTANTIATE_TEST_SUITE_P(Levels, FoodLocks,
                         ::testing::Values(LockCase{4, 2, true, "5"}, LockCase{5, 2, false, "8"},
                                           LockCase{1, 21, false, "25"}, LockCase{4, 19, true, "5"},
                                           LockCase{19, 5, true, "20"}, LockCase{20, 13, false, "12"}));

// Food 2 costs 8 and opens at level 5, so 8 coins at level 5 meet both limits exactly.
TEST_F(FoodShopTest, ExactlyThePriceBuysTheFoodAndEmptiesTheWallet) {
    FoodVC* shop = openFoodShop(5, 8);
    ASSERT_NE(shop, nullptr);
    playedEffects();
    tapNode(buttonOf(shop, 2));
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(owned(2), 1);
    EXPECT_EQ(shop->purchases(), 1);
    EXPECT_EQ(textOf(store_, "coinLb"), "0");
    // The full list is compared: a purchase plays the buy sound and no button click with it.
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"eff_buy.mp3"});
    EXPECT_EQ(shownAlert(), nullptr);
}

// With 7 coins against a price of 8 the press is refused before anything is saved, and closing the
// alert changes nothing either.
TEST_F(FoodShopTest, OneCoinShortShowsTheOneButtonAlertAndBuysNothing) {
    FoodVC* shop = openFoodShop(5, 7);
    ASSERT_NE(shop, nullptr);
    tapNode(buttonOf(shop, 2));
    Alert* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(textOf(alert, "label_message"), "You don't have enough coins");
    EXPECT_EQ(textOf(alert, "label_no"), "Close");
    EXPECT_FALSE(find(alert, "Button_1")->isVisible());
    // The shop is the alert's delegate, so the answer comes back to this page.
    EXPECT_EQ(alert->getDelegate(), shop);
    EXPECT_EQ(coins(), 7);
    EXPECT_EQ(owned(2), 0);
    EXPECT_EQ(shop->purchases(), 0);
    answer(alert, false);
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_EQ(coins(), 7);
}

// At 25 each, two pills take 60 coins to 10. buyAC is called directly, so the row need not be
// scrolled to the pill's page.
TEST_F(FoodShopTest, TheWakeUpPillIsFoodTwentyOne) {
    FoodVC* shop = openFoodShop(1, 60);
    ASSERT_NE(shop, nullptr);
    shop->buyAC(21);
    shop->buyAC(21);
    EXPECT_EQ(owned(21), 2);
    EXPECT_EQ(coins(), 10);
}

// Level 30 and 1000 coins keep locks and prices out of the way, so all twelve purchases succeed
// and each throws one sprite.
TEST_F(FoodShopTest, TheFirstThreeThrowsLandOnTheCartAndLaterOnesPileAboveIt) {
    FoodVC* shop = openFoodShop(30, 1000);
    ASSERT_NE(shop, nullptr);
    const qe::Vec2 cart = shop->cart()->getPosition();
    // A quarter of the cart's height in whole units: the fraction is dropped before and after the
    // division.
    const int spread = static_cast<int>(shop->cart()->getContentSize().height) / 4;
    for (int i = 0; i < 12; ++i) shop->buyAC(i % 2 == 0 ? 1 : 2);
    // Lets the throws finish, as positions read in flight would be wrong.
    run(1.0f);
    std::vector<qe::Sprite*> thrown;
    // Thrown food is recognised by a z-order below the cart's, which also leaves out the cart
    // itself. The index used below relies on the children standing in the order of the throws.
    for (qe::Node* child : shop->getChildren())
        if (auto* s = dynamic_cast<qe::Sprite*>(child); s && child->getLocalZOrder() < FoodVC::kCartZOrder)
            thrown.push_back(s);
    ASSERT_EQ(thrown.size(), 12u);
    std::set<float> heights;
    for (std::size_t i = 0; i < thrown.size(); ++i) {
        EXPECT_NEAR(thrown[i]->getPositionX(), cart.x, 0.01) << i;
        const float y = thrown[i]->getPositionY();
        // The first three rest at the cart's own height. From the fourth on, each lies 1 to spread
        // units above it.
        if (i < 3) {
            EXPECT_NEAR(y, cart.y, 0.01) << i;
        } else {
            EXPECT_GE(y, cart.y + 1) << i;
            EXPECT_LE(y, cart.y + static_cast<float>(spread)) << i;
            heights.insert(y);
        }
    }
    EXPECT_GT(heights.size(), 1u);  // random, not one height
    EXPECT_LT(shop->cart()->getLocalZOrder(), 101);
    // The loop alternates foods 1 and 2, so twelve purchases make six of each.
    EXPECT_EQ(owned(1), 6);
    EXPECT_EQ(owned(2), 6);
}

// A negative count is taken as 0 before adding, so -40 becomes 1 and not -39. Food 1 costs 5,
// which uses up the coins.
TEST_F(FoodShopTest, ADamagedCountOrBalanceIsReadAsNone) {
    FoodVC* shop = openFoodShop(1, 5);
    ASSERT_NE(shop, nullptr);
    data().setIntergerWithKey(keys::numbered(keys::kFood, 1), -40);
    shop->buyAC(1);
    EXPECT_EQ(owned(1), 1);
    EXPECT_EQ(coins(), 0);
    // A negative balance likewise counts as no coins, so the purchase ends in the alert.
    data().setIntergerWithKey(keys::kSoXu, -3);
    shop->buyAC(1);
    EXPECT_NE(shownAlert(), nullptr);
    EXPECT_EQ(owned(1), 1);
}

// A locked button is disabled, so buyAC is called directly to reach its own check. Food 2 needs
// level 5, 20 is not in the shop and 0 is no food. The 100 coins would cover food 2, so only the
// level stops it, and the refusal shows no alert.
TEST_F(FoodShopTest, AFoodTheLevelDoesNotAllowCannotBeBought) {
    FoodVC* shop = openFoodShop(4, 100);
    ASSERT_NE(shop, nullptr);
    shop->buyAC(2);
    shop->buyAC(20);
    shop->buyAC(0);
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(owned(2), 0);
    EXPECT_EQ(shownAlert(), nullptr);
}

}  // namespace
}  // namespace shoptest
