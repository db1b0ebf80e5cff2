// The wardrobe: browsing a category on the tray, locks and bonus badges by level, buying after the
// question, putting on and taking off, the level-up shortcut, and the preview pig.

#include "ShopFixture.h"

namespace shoptest {
namespace {

// Every test of the page goes through openWardrobe, then reads results back from three places: the
// page's nodes, the preview and the saved values behind data().
class WardrobeTest : public ShopTest {
protected:
    // Level and coins are set before the store opens, so the page enters with them already in
    // place. The result can be null, so callers assert it before use.
    ClothesVC* openWardrobe(int level, int coinsHeld) {
        setLevel(level);
        setCoins(coinsHeld);
        store_ = openStore(1);
        return pageOf<ClothesVC>(store_);
    }
    void press(ClothesVC* w, std::string_view name) { tapNode(find(w, name)); }
    // Goes by visible() of the found node, so a name that exists but is hidden gives false.
    static bool shown(const ClothesVC* w, std::string_view name) { return visible(find(w, name)); }

    // Set by openWardrobe; the tests need it for nodes outside the page, such as the store's coin
    // label and its close button.
    StoreVC* store_ = nullptr;
};

// The saved number of the worn garment drives the preview: kThan gives the dress, kChan the shoes
// and kDau the glasses. They are written before the page opens because it dresses the preview on
// entry.
TEST_F(WardrobeTest, EntersWithTheTrayClosedAndThePreviewInWhatIsWorn) {
    data().setIntergerWithKey(keys::kThan, 3);
    data().setIntergerWithKey(keys::kChan, 2);
    data().setIntergerWithKey(keys::kDau, 5);
    ClothesVC* w = openWardrobe(1, 0);
    ASSERT_NE(w, nullptr);
    for (std::string_view n :
         {"khay", "name_lb", "coin_lb", "btNext", "btBack", "btBuy", "btOn", "btOff", "lock", "bonus"})
        EXPECT_FALSE(shown(w, n)) << n;
    EXPECT_EQ(w->preview()->shownAo(), 3);
    EXPECT_EQ(w->preview()->shownGiay(), 2);
    EXPECT_EQ(w->preview()->shownKinh(), 5);
    // The carousel starts at 1 although shoes 2 are worn: what is worn does not turn the list.
    EXPECT_EQ(w->carousel(2), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(WardrobeTest, ACategoryButtonOpensAndClosesItsTray) {
    data().setIntergerWithKey(keys::kThan, 2);
    ClothesVC* w = openWardrobe(1, 0);
    ASSERT_NE(w, nullptr);
    // Discards the effects recorded while the store opened, so the comparison below sees the one
    // press alone.
    playedEffects();
    press(w, "bt_Ao");
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"fx_button.mp3"});
    EXPECT_TRUE(w->isTrayOpen(1));
    EXPECT_TRUE(shown(w, "khay"));
    EXPECT_EQ(textOf(w, "name_lb"), "Rainbow dress");
    EXPECT_EQ(textOf(w, "coin_lb"), "200");
    // Dress 2 is worn, yet the preview shows 1: opening a tray tries on the garment in front of
    // the carousel.
    EXPECT_EQ(w->preview()->shownAo(), 1);
    EXPECT_EQ(find<qe::ui::Button>(w, "bt_Ao")->getNormalPicture(), "ClothesVC_BtAo2.png");
    EXPECT_EQ(find<qe::ui::Button>(w, "bt_Kinh")->getNormalPicture(), "ClothesVC_BtKinh1.png");

    // Straight to another category: the dress browsed stays on the preview.
    press(w, "bt_Kinh");
    EXPECT_TRUE(w->isTrayOpen(3));
    EXPECT_FALSE(w->isTrayOpen(1));
    EXPECT_EQ(textOf(w, "name_lb"), "Black sunglasses");
    EXPECT_EQ(w->preview()->shownAo(), 1);
    EXPECT_EQ(find<qe::ui::Button>(w, "bt_Ao")->getNormalPicture(), "ClothesVC_BtAo1.png");

    press(w, "bt_Kinh");
    EXPECT_FALSE(w->isTrayOpen(3));
    EXPECT_FALSE(shown(w, "khay"));
    EXPECT_EQ(find<qe::ui::Button>(w, "bt_Kinh")->getNormalPicture(), "ClothesVC_BtKinh1.png");
    // Closing the tray takes the browsed glasses off again. Nothing is saved under kDau here, so
    // the preview returns to 0.
    EXPECT_EQ(w->preview()->shownKinh(), 0);
}

// Each category has its own level limits. At level 5 glasses 1 and 2 show a buy button and their
// bonus, while the third shows a lock reading 20.
TEST_F(WardrobeTest, AtLevelFiveTheFirstTwoGlassesAreForSaleAndTheThirdIsLocked) {
    ClothesVC* w = openWardrobe(5, 0);
    ASSERT_NE(w, nullptr);
    press(w, "bt_Kinh");
    struct Row {
        const char* name;
        bool forSale;
        const char* lockOrBonus;
    };
    for (const Row& row : {Row{"Black sunglasses", true, "0.1"}, Row{"Heart glasses", true, "0.2"},
                           Row{"Mysterious blue glasses", false, "20"}}) {
        EXPECT_EQ(textOf(w, "name_lb"), row.name);
        EXPECT_EQ(shown(w, "btBuy"), row.forSale) << row.name;
        EXPECT_EQ(shown(w, "lock"), !row.forSale) << row.name;
        EXPECT_TRUE(shown(w, "bonus")) << row.name;
        // The label to read depends on the state: lb_bonus holds the bonus of a garment for sale,
        // lb_lock the level of a locked one.
        EXPECT_EQ(textOf(w, row.forSale ? "lb_bonus" : "lb_lock"), row.lockOrBonus) << row.name;
        EXPECT_FALSE(shown(w, "btOn"));
        EXPECT_FALSE(shown(w, "btOff"));
        // Moves the carousel on for the next row, so the rows must stay in carousel order.
        press(w, "btNext");
    }
}

// With five pairs of shoes, one step back from 1 lands on 5, five steps forward come round to 5
// again, and the sixth reaches 1.
TEST_F(WardrobeTest, TheCarouselWrapsBothWays) {
    ClothesVC* w = openWardrobe(1, 0);
    ASSERT_NE(w, nullptr);
    press(w, "bt_Giay");
    press(w, "btBack");
    EXPECT_EQ(textOf(w, "name_lb"), "Stylish purple shoes");
    EXPECT_EQ(w->preview()->shownGiay(), 5);
    for (int i = 0; i < 5; ++i) press(w, "btNext");
    EXPECT_EQ(textOf(w, "name_lb"), "Stylish purple shoes");
    press(w, "btNext");
    EXPECT_EQ(textOf(w, "name_lb"), "Blue bow shoes");
}

// The boundary case of the price check: 200 coins against a price of 200 must pass and leave 0. A
// purchase also puts the dress on, so the bought flag, the worn number and the speed all change
// with one answer.
TEST_F(WardrobeTest, BuyingTheRainbowDressWithExactlyItsPrice) {
    ClothesVC* w = openWardrobe(2, 200);
    ASSERT_NE(w, nullptr);
    press(w, "bt_Ao");
    press(w, "btBuy");
    Alert* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTag(), ClothesVC::kPurchaseAlertTag);
    EXPECT_EQ(textOf(alert, "label_message"), "Do you want to purchase\nthis item?");
    EXPECT_EQ(textOf(alert, "label_yes"), "Yes");
    EXPECT_EQ(textOf(alert, "label_no"), "No");
    playedEffects();
    answer(alert, true);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(data().getBoolWithKey("kAoBought1"));
    EXPECT_EQ(data().getIntergerWithKey(keys::kThan), 1);
    // The speed starts at 1.0 and the dress adds 0.1. The tolerance is there because the value is
    // stored as a float.
    EXPECT_NEAR(data().getFloatWithKey(keys::kSpeed), 1.1, 1e-6);
    EXPECT_TRUE(shown(w, "btOff"));
    EXPECT_FALSE(shown(w, "btOn"));
    EXPECT_EQ(textOf(store_, "coinLb"), "0");
    // Searches for the buy sound instead of comparing the whole list, so other effects of the
    // answer do not matter.
    const std::vector<std::string> effects = playedEffects();
    EXPECT_NE(std::find(effects.begin(), effects.end(), "eff_buy.mp3"), effects.end());

    // Bought: its buy button only clicks.
    press(w, "btBuy");
    EXPECT_EQ(shownAlert(), nullptr);
}

// With 199 coins, one short of the price, the press leads to a different alert with its own tag
// and a single button.
TEST_F(WardrobeTest, CancellingTheQuestionOrLackingCoinsChangesNothing) {
    ClothesVC* w = openWardrobe(2, 199);
    ASSERT_NE(w, nullptr);
    press(w, "bt_Ao");
    press(w, "btBuy");
    Alert* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTag(), ClothesVC::kNoCoinsAlertTag);
    EXPECT_EQ(textOf(alert, "label_message"), "You don't have enough coins");
    EXPECT_EQ(textOf(alert, "label_no"), "Close");
    EXPECT_FALSE(find(alert, "Button_1")->isVisible());
    answer(alert, false);

    // The page stays open while the balance changes, so the press must read the coins afresh. Now
    // 500 is enough and the question appears, but the answer is no.
    setCoins(500);
    press(w, "btBuy");
    answer(shownAlert(), false);
    EXPECT_EQ(coins(), 500);
    EXPECT_FALSE(data().getBoolWithKey("kAoBought1"));
    EXPECT_EQ(data().getIntergerWithKey(keys::kThan), 0);
    EXPECT_DOUBLE_EQ(data().getFloatWithKey(keys::kSpeed), 1.0);
}

// The price is checked at the press and again at the answer. 200 coins bring up the question, but
// the 50 left at the answer do not cover 200, so nothing is taken and nothing is given.
TEST_F(WardrobeTest, TheCoinsAreCheckedAgainWhenTheAnswerComes) {
    ClothesVC* w = openWardrobe(2, 200);
    ASSERT_NE(w, nullptr);
    press(w, "bt_Ao");
    press(w, "btBuy");
    setCoins(50);  // gone while the question was up
    answer(shownAlert(), true);
    EXPECT_EQ(coins(), 50);
    EXPECT_FALSE(data().getBoolWithKey("kAoBought1"));
}

// Owning and wearing are saved apart. Taking off sets the worn number to 0 and keeps the bought
// flag, which is why the put-on button appears afterwards.
TEST_F(WardrobeTest, TakingOffAndPuttingOnTheWornDress) {
    data().setBoolWithKey("kAoBought1", true);
    data().setIntergerWithKey(keys::kThan, 1);
    ClothesVC* w = openWardrobe(2, 0);
    ASSERT_NE(w, nullptr);
    press(w, "bt_Ao");
    EXPECT_TRUE(shown(w, "btOff"));
    playedEffects();
    press(w, "btOff");
    // Taking off is silent, without even the button click.
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_EQ(data().getIntergerWithKey(keys::kThan), 0);
    EXPECT_EQ(w->preview()->shownAo(), 0);
    EXPECT_TRUE(shown(w, "btOn"));
    press(w, "btOn");
    EXPECT_EQ(data().getIntergerWithKey(keys::kThan), 1);
    EXPECT_EQ(w->preview()->shownAo(), 1);
    EXPECT_TRUE(shown(w, "btOff"));
}

struct ShortcutCase {
    int code;  // KyLib::numLevelCallID
    int category;
    const char* name;
};

class WardrobeShortcut : public WardrobeTest, public ::testing::WithParamInterface<ShortcutCase> {};

// Opens the store through the room's own button instead of openStore, because the two KyLib values
// must be set before the store is created.
TEST_P(WardrobeShortcut, OpensTheCategoryWithTheGarmentInFront) {
    setLevel(10);
    RoomBase* room = openRoom(2);
    ASSERT_NE(room, nullptr);
    KyLib::numCall_Clothes_ID = StoreVC::kFromLevelUp;
    KyLib::numLevelCallID = GetParam().code;
    tapNode(find(room, "bt_store"));
    ClothesVC* w = pageOf<ClothesVC>(settleStore());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->category(), GetParam().category);
    EXPECT_TRUE(w->isTrayOpen(GetParam().category));
    EXPECT_EQ(textOf(w, "name_lb"), GetParam().name);
}

// The tens digit of each code is the category: 22 opens 2, 31 opens 3 and 15 opens 1. For 31 the
// units digit picks garment 1, the black sunglasses.
INSTANTIATE_TEST_SUITE_P(Codes, WardrobeShortcut,
                         ::testing::Values(ShortcutCase{22, 2, "Kid's shoes"}, ShortcutCase{31, 3, "Black sunglasses"},
                                           ShortcutCase{15, 1, "Red christmas dress"}));

TEST_F(WardrobeTest, TheRoomsDressThePetInWhatWasBought) {
    ClothesVC* w = openWardrobe(15, 5000);
    ASSERT_NE(w, nullptr);
    press(w, "bt_Kinh");
    press(w, "btNext");
    press(w, "btBuy");
    answer(shownAlert(), true);
    // Fatal on purpose: the search in the room means nothing unless glasses 2 are worn.
    ASSERT_EQ(data().getIntergerWithKey(keys::kDau), 2);
    tapNode(find(store_, "btClose"));
    RoomBase* room = settle();
    ASSERT_NE(room, nullptr);
    // The worn number reappears in the asset name of the pet's head, so kDau 2 must give a file
    // ending in _dau2.gaf.
    bool glasses = false;
    for (const auto& pet : room->shownAnimations().animations())
        if (pet && pet->getHead() && pet->getHead()->getAsset()->getFileName().find("_dau2.gaf") != std::string::npos)
            glasses = true;
    EXPECT_TRUE(glasses);
}

}  // namespace
}  // namespace shoptest
