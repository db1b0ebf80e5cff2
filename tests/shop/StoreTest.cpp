// The store scene: which page it opens on, the tabs and their slide, the coin label, the music and
// the way back to a new room.

#include "ShopFixture.h"

namespace shoptest {
namespace {

// Opens the store from a room's button, as the player does, and checks what the scene then shows
// and leaves behind. Each test sets the wallet, the mute flag or the level-up marker first,
// because the store is opened on that state, and then reads the current page, its tag, the tab
// buttons and the recorded sounds. StoreVC::isMoveDone and KyLib::numCall_Clothes_ID are static
// and outlive a scene, so a test has to set or check them around the opening.
struct FirstPageCase {
    int room;
    int marker;  // KyLib::numCall_Clothes_ID when the store opens
    bool food;
};

class StoreFirstPage : public ShopTest, public ::testing::WithParamInterface<FirstPageCase> {};

// Does the steps of openStore by hand because the marker must be set after the room is open and
// before the button is tapped. The first page carries kFirstOrFoodTag even when it is the
// wardrobe, so the page type is checked apart from the tag.
TEST_P(StoreFirstPage, FollowsTheRoomAndTheLevelUpShortcut) {
    RoomBase* room = openRoom(GetParam().room);
    ASSERT_NE(room, nullptr);
    KyLib::numCall_Clothes_ID = GetParam().marker;
    tapNode(find(room, "bt_store"));
    StoreVC* store = settleStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(pageOf<FoodVC>(store) != nullptr, GetParam().food);
    EXPECT_EQ(pageOf<ClothesVC>(store) != nullptr, !GetParam().food);
    EXPECT_EQ(store->currentTag(), StoreVC::kFirstOrFoodTag);
    auto* food = find<qe::ui::Button>(store, "bt_Food");
    auto* clothes = find<qe::ui::Button>(store, "bt_Quanao");
    EXPECT_EQ(food->isEnabled(), !GetParam().food);
    EXPECT_EQ(clothes->isEnabled(), GetParam().food);
    // Opening overwrites the marker, so a level-up value does not last into the next visit.
    EXPECT_EQ(KyLib::numCall_Clothes_ID, StoreVC::kInStore);
    // Replaced, not pushed: no room waits under the store.
    EXPECT_EQ(director().getSceneStackSize(), 1u);
}

// Rooms 1 and 3 open on clothes, 2 and 4 on food. The level-up marker turns room 2 to clothes but
// leaves room 4 on food.
INSTANTIATE_TEST_SUITE_P(Rooms, StoreFirstPage,
                         ::testing::Values(FirstPageCase{1, 1, false}, FirstPageCase{2, 1, true},
                                           FirstPageCase{2, StoreVC::kFromLevelUp, false}, FirstPageCase{3, 1, false},
                                           FirstPageCase{4, 1, true}, FirstPageCase{4, StoreVC::kFromLevelUp, true}));

TEST_F(ShopTest, ATabSlidesTheNewPageInAndIgnoresPressesUntilTheSlideEnds) {
    setCoins(100);
    StoreVC* store = openStore(1);
    ASSERT_NE(store, nullptr);
    ClothesVC* clothes = pageOf<ClothesVC>(store);
    ASSERT_NE(clothes, nullptr);
    // Drops the effects recorded so far, so that the exact comparison below sees the tab press
    // alone.
    playedEffects();
    tapNode(find(store, "bt_Food"));
    EXPECT_FALSE(StoreVC::isMoveDone);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"fx_button.mp3"});
    // The new page is already the current one while it is still sliding in.
    FoodVC* food = pageOf<FoodVC>(store);
    ASSERT_NE(food, nullptr);

    // A second tab press and a purchase during the slide do nothing.
    store->onQuanao(nullptr);
    food->buyAC(1);
    EXPECT_EQ(coins(), 100);
    EXPECT_TRUE(playedEffects().empty());
    int pages = 0;
    for (qe::Node* child : store->getChildren())
        if (dynamic_cast<FoodVC*>(child) || dynamic_cast<ClothesVC*>(child)) ++pages;
    // Both pages are children of the store during the slide; the old one goes when it ends.
    EXPECT_EQ(pages, 2);

    run(StoreVC::kSlideSeconds + 0.05f);
    EXPECT_TRUE(StoreVC::isMoveDone);
    pages = 0;
    for (qe::Node* child : store->getChildren())
        if (dynamic_cast<FoodVC*>(child) || dynamic_cast<ClothesVC*>(child)) ++pages;
    EXPECT_EQ(pages, 1);
    EXPECT_NEAR(food->getPositionX(), 0, 0.01);
    EXPECT_FALSE(find<qe::ui::Button>(store, "bt_Food")->isEnabled());
    EXPECT_TRUE(find<qe::ui::Button>(store, "bt_Quanao")->isEnabled());

    // The same purchase now goes through, 100 - 5 = 95, which shows that it was the slide that
    // held it back before.
    food->buyAC(1);
    EXPECT_EQ(coins(), 95);
}

// Once the slide is over no child has kFirstOrFoodTag, so the food page the store opened on is
// gone.
TEST_F(ShopTest, TheClothesTabOpensTheWardrobeWithItsOwnTag) {
    StoreVC* store = openStore(2);
    ASSERT_NE(store, nullptr);
    tapNode(find(store, "bt_Quanao"));
    run(0.6f);
    EXPECT_EQ(store->currentTag(), StoreVC::kClothesTag);
    EXPECT_NE(pageOf<ClothesVC>(store), nullptr);
    EXPECT_EQ(store->getChildByTag(StoreVC::kFirstOrFoodTag), nullptr);
}

struct BalanceCase {
    int coins;
    const char* text;
    bool smallFont;
};

class StoreCoinLabel : public ShopTest, public ::testing::WithParamInterface<BalanceCase> {};

// The limit itself still has the normal font: 10,000,000 keeps it and 10,000,001 shrinks. The
// comparison with a bool checks both directions.
TEST_P(StoreCoinLabel, ShowsTheWalletAndShrinksAboveTenMillion) {
    setCoins(GetParam().coins);
    StoreVC* store = openStore(1);
    ASSERT_NE(store, nullptr);
    auto* label = find<qe::ui::Text>(store, "coinLb");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), GetParam().text);
    EXPECT_EQ(label->getFontSize() == StoreVC::kBigBalanceFontSize, GetParam().smallFont);
}

INSTANTIATE_TEST_SUITE_P(Balances, StoreCoinLabel,
                         ::testing::Values(BalanceCase{0, "0", false}, BalanceCase{1001, "1,001", false},
                                           BalanceCase{10000000, "10,000,000", false},
                                           BalanceCase{10000001, "10,000,001", true}));

TEST_F(ShopTest, PlaysItsMusicUnlessTheSoundIsOff) {
    for (bool muted : {false, true}) {
        resetDirector();
        data().setBoolWithKey(keys::kSoundMute, muted);
        // Empties the recorder. The list read after opening can still hold the room's own music,
        // so the shop's file is searched for instead of comparing the whole list.
        musicStarted();
        ASSERT_NE(openStore(4), nullptr);
        const std::vector<std::string> music = musicStarted();
        const bool shopMusic = std::find(music.begin(), music.end(), "sound_bg_shop.mp3") != music.end();
        EXPECT_EQ(shopMusic, !muted) << muted;
    }
}

TEST_F(ShopTest, ClosingBuildsANewRoomOfTheOneItCameFromAndDropsTheAtlases) {
    StoreVC* store = openStore(3);
    ASSERT_NE(store, nullptr);
    // Checked before closing, or the null results at the end would prove nothing.
    EXPECT_NE(qe::SpriteFrameCache::getInstance().getSpriteFrameByName("Store_FoodVC_F1.png"), nullptr);
    tapNode(find(store, "btClose"));
    store->close(nullptr);  // a second press while the transition runs
    RoomBase* room = settle();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->definition().number, 3);
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    EXPECT_EQ(qe::SpriteFrameCache::getInstance().getSpriteFrameByName("Store_FoodVC_F1.png"), nullptr);
    EXPECT_EQ(qe::SpriteFrameCache::getInstance().getSpriteFrameByName("ClothesVC_Lock.png"), nullptr);
}

// Searches the list for the names, since the room on the way in may report events too.
TEST_F(ShopTest, ReportsItsScreens) {
    StoreVC* store = openStore(2);
    ASSERT_NE(store, nullptr);
    std::vector<std::string> screens;
    for (const HostCall& call : host_->callsOf(HostMethodId::TrackEvent))
        screens.push_back(std::get<std::string>(call.args.at(0)));
    EXPECT_NE(std::find(screens.begin(), screens.end(), "Store"), screens.end());
    EXPECT_NE(std::find(screens.begin(), screens.end(), "Food View"), screens.end());
}

}  // namespace
}  // namespace shoptest
