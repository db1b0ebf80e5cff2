// The kitchen on screen: its plates and carousel, a meal tapped on a plate (saved at the tap, then
// shown), the refusals, the plates after the last unit, and the level-up dialogs with their bonus.

#include <gtest/gtest.h>

#include "dialogs/LevelVC.h"
#include "dialogs/SizeUpVC.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Text.h"
#include "rooms/FoodBtMNG.h"
#include "rooms/Room2.h"
#include "rooms/RoomsFixture.h"
#include "state/PayManager.h"

namespace {

// Drives the kitchen room through taps and simulated time, then checks both what is on screen and
// what is saved. A test first writes food counts, needs, level and growth into the saved data,
// then opens the kitchen, taps plates or arrows and lets time run. Saved values change at the tap,
// while plates, ring, labels and dialogs catch up over the following frames, so many checks come
// in two rounds with a run between them. A level gained stays recorded as a bonus due until the
// level-up dialog pays it, which links the meal tests to the dialog tests.
class Kitchen : public roomtest::RoomsTest {
protected:
    // Overwrites the counts of the listed kinds only; kinds not named keep whatever the save
    // already holds.
    void own(std::initializer_list<std::pair<int, int>> foods) {
        for (auto [kind, count] : foods) data().setIntergerWithKey(keys::numbered(keys::kFood, kind), count);
    }
    int owned(int kind) { return data().getIntergerWithKey(keys::numbered(keys::kFood, kind)); }
    Room2* openKitchen() {
        auto* room = dynamic_cast<Room2*>(openRoom(2));
        // An EXPECT lets the helper carry on and return null, so callers still need their own
        // ASSERT before using the room.
        EXPECT_NE(room, nullptr);
        return room;
    }
    // Empty plates are skipped, so the result shows the order of the kinds but not which position
    // is empty.
    static std::vector<int> plateKinds(Room2& room) {
        std::vector<int> out;
        for (int i = 0; i < KitchenFeeding::kPlates; ++i)
            if (FoodBtMNG* p = room.kitchen().plate(i)) out.push_back(p->getFoodID());
        return out;
    }
    // Searches the room's direct children only and returns the first of the wanted type. Null
    // therefore also serves as the check that a dialog never opened or has gone.
    template <typename T>
    static T* dialogOn(Room2& room) {
        for (qe::Node* child : room.getChildren())
            if (auto* d = dynamic_cast<T*>(child)) return d;
        return nullptr;
    }
    int coins() { return PayManager::getInstance()->getXu(); }
};

TEST_F(Kitchen, PlatesShowTheOwnedKindsInOrderAndTheArrowsOnlyForFourOrMore) {
    // Listed out of order on purpose: the plates must come out as 2, 7, 13. Three kinds just fill
    // the plates, so the arrow stays hidden.
    own({{7, 2}, {2, 5}, {13, 1}});
    Room2* room = openKitchen();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(plateKinds(*room), (std::vector<int>{2, 7, 13}));
    EXPECT_EQ(room->kitchen().plate(0)->getFoodNumber(), 5);
    EXPECT_EQ(room->kitchen().plate(0)->getTag(), 301);
    EXPECT_FALSE(room->kitchen().nextButton()->isVisible());
    // The plates sit left to right, one plate's width apart, centred.
    const float w = room->kitchen().plate(1)->getContentSize().width;
    EXPECT_NEAR(room->kitchen().plate(1)->getPositionX(), 320, 0.5);
    EXPECT_NEAR(room->kitchen().plate(2)->getPositionX() - room->kitchen().plate(1)->getPositionX(), w, 0.5);
    // The table is in front of the pet and behind the plates.
    qe::Node* table = find(room, "r2_Ban");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getLocalZOrder(), KitchenFeeding::kZTable);
}

TEST_F(Kitchen, TheCarouselTurnsBothWaysAndIgnoresTapsWhileSliding) {
    own({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
    Room2* room = openKitchen();
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->kitchen().nextButton()->isVisible());
    tapNode(room->kitchen().nextButton());
    EXPECT_TRUE(room->kitchen().isBrowsing());
    // A plate tap during the slide eats nothing.
    room->kitchen().clickOnFoodBt(room->kitchen().plate(0));
    run(0.3f);
    EXPECT_FALSE(room->kitchen().isBrowsing());
    EXPECT_EQ(plateKinds(*room), (std::vector<int>{2, 3, 4}));
    // Kinds 1 to 3 were on the plates when the slide began, one unit of each; a sum of 3 proves
    // that the tap during the slide spent none.
    EXPECT_EQ(owned(1) + owned(2) + owned(3), 3);
    tapNode(room->kitchen().backButton());
    run(0.3f);
    tapNode(room->kitchen().backButton());
    run(0.3f);
    // From 2, 3, 4 the first step back gives 1, 2, 3 and the second wraps round to the last kind,
    // giving 5, 1, 2.
    EXPECT_EQ(plateKinds(*room), (std::vector<int>{5, 1, 2}));
}

TEST_F(Kitchen, ATapFeedsAtOnceAndTheRingAndLabelFollow) {
    own({{1, 3}});
    setNeed(PetPerCent::Need::No, 40);
    data().setFLoatWithKey(keys::KPerTangtruong, 0);
    Room2* room = openKitchen();
    ASSERT_NE(room, nullptr);
    tapNode(room->kitchen().plate(0));
    // Saved at the tap.
    EXPECT_EQ(owned(1), 2);
    // Growth started at 0, so the 10 is this meal's whole gain, already saved before any animation
    // has run.
    EXPECT_NEAR(data().getFloatWithKey(keys::KPerTangtruong), 10, 1e-4);
    EXPECT_TRUE(room->kitchen().isEating());
    EXPECT_TRUE(room->kitchen().isPetBusy());
    EXPECT_TRUE(contains(playedEffects(), KitchenFeeding::kEatSound));
    EXPECT_EQ(petAnimation(*room), "Eat");
    // A second tap during the meal does nothing.
    room->kitchen().clickOnFoodBt(room->kitchen().plate(0));
    EXPECT_EQ(owned(1), 2);
    run(1.0f);
    EXPECT_FALSE(room->kitchen().isEating());
    EXPECT_EQ(room->kitchen().plate(0)->getFoodNumber(), 2);
    EXPECT_NEAR(room->hud().ring()->getPercentage(), 10, 0.01);
    // The meal lifts fullness from 40 by 10, yet the label is expected just under that sum once
    // the second has run.
    EXPECT_EQ(room->hud().label(2)->getString(), "49%");
}

TEST_F(Kitchen, AFullPetRefusesWithABounceAndKeepsItsFood) {
    own({{1, 3}});
    // 99 is the edge: the feeding tests accept food at 98.9 and refuse it at 99.
    setNeed(PetPerCent::Need::No, 99);
    Room2* room = openKitchen();
    ASSERT_NE(room, nullptr);
    tapNode(room->kitchen().plate(0));
    EXPECT_TRUE(room->kitchen().isRefusing());
    EXPECT_EQ(petAnimation(*room), "NoEat");
    EXPECT_EQ(owned(1), 3);
    run(0.6f);
    EXPECT_FALSE(room->kitchen().isRefusing());
    // The bounce must end at the original scale, or the food would stay drawn at the wrong size
    // after a refusal.
    EXPECT_FLOAT_EQ(room->kitchen().plate(0)->food()->getScale(), 1.0f);
}

TEST_F(Kitchen, TheLastUnitEmptiesItsPlateOrBringsTheFourthKind) {
    struct Case {
        std::vector<std::pair<int, int>> foods;
        std::vector<int> after;
    };
    for (const Case& c :
         {Case{{{1, 3}, {2, 1}, {3, 2}}, {1, 3}}, Case{{{1, 3}, {2, 1}, {3, 2}, {4, 1}, {5, 1}}, {1, 4, 3}}}) {
        // Both cases share one save, so the first case's leftovers must be cleared or they would
        // add kinds to the second.
        for (int kind = 1; kind <= 21; ++kind) data().setIntergerWithKey(keys::numbered(keys::kFood, kind), 0);
        for (auto [kind, count] : c.foods) data().setIntergerWithKey(keys::numbered(keys::kFood, kind), count);
        // The previous case's meal raised the fullness; it is set low again so that the tap is not
        // refused.
        setNeed(PetPerCent::Need::No, 10);
        Room2* room = openKitchen();
        ASSERT_NE(room, nullptr);
        tapNode(room->kitchen().plate(1));  // the middle plate: kind 2, the last one
        run(0.8f);
        EXPECT_FALSE(room->kitchen().isEating());
        // With three kinds nothing can replace kind 2, which leaves 1 and 3. With five, kind 4
        // takes the middle plate itself, so the order becomes 1, 4, 3 and is not sorted again.
        EXPECT_EQ(plateKinds(*room), c.after) << c.foods.size() << " kinds";
        EXPECT_EQ(owned(2), 0);
    }
}

TEST_F(Kitchen, APlateWhoseFoodIsGoneEatsNothing) {
    own({{6, 2}});
    Room2* room = openKitchen();
    ASSERT_NE(room, nullptr);
    data().setIntergerWithKey(keys::numbered(keys::kFood, 6), 0);  // spent behind the kitchen's back
    tapNode(room->kitchen().plate(0));
    EXPECT_FALSE(room->kitchen().isEating());
    EXPECT_EQ(owned(6), 0);
    // The tap also removes the stale plate, so plate() can return null for a valid index.
    EXPECT_EQ(room->kitchen().plate(0), nullptr);
}

TEST_F(Kitchen, ALevelOpensTheLevelUpDialogThatPaysOnce) {
    own({{4, 1}});
    setNeed(PetPerCent::Need::No, 10);
    data().setIntergerWithKey(keys::kLevelPet, 1);
    // Kind 4 is worth 35 points, which carries 90 past level 1's milestone of 100.
    data().setFLoatWithKey(keys::KPerTangtruong, 90);
    const int before = coins();
    Room2* room = openKitchen();
    ASSERT_NE(room, nullptr);
    tapNode(room->kitchen().plate(0));
    EXPECT_EQ(data().getIntergerWithKey(keys::kLevelBonusDue), 2);
    run(0.5f);
    LevelVC* dialog = dialogOn<LevelVC>(*room);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->level(), 2);
    EXPECT_EQ(coins(), before + 50);
    // Paying clears the due mark; this is what keeps the next entry from paying again.
    EXPECT_EQ(data().getIntergerWithKey(keys::kLevelBonusDue), 0);
    EXPECT_EQ(find<qe::ui::Text>(dialog, "lb_Cell1")->getString(), "Rainbow dress");
    EXPECT_EQ(find<qe::ui::Text>(dialog, "lb_Cell2")->getString(), "Blue bow shoes");
    run(0.2f);  // the ring's second move
    EXPECT_EQ(room->hud().levelLabel()->getString(), "2");
    // The kitchen entered again opens nothing: the bonus is paid.
    Room2* again = openKitchen();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(dialogOn<LevelVC>(*again), nullptr);
    EXPECT_EQ(coins(), before + 50);
}

TEST_F(Kitchen, ASizeLevelPlaysTheSizeUpThenHandsOver) {
    own({{4, 1}});
    setNeed(PetPerCent::Need::No, 10);
    data().setIntergerWithKey(keys::kLevelPet, 9);
    // Five points short of the milestone, so one unit of kind 4 reaches level 10, one of the
    // levels that play the size-up first.
    data().setFLoatWithKey(keys::KPerTangtruong, PetPerCent::milestone(9) - 5);
    const int before = coins();
    Room2* room = openKitchen();
    ASSERT_NE(room, nullptr);
    tapNode(room->kitchen().plate(0));
    run(0.5f);
    SizeUpVC* sizeUp = dialogOn<SizeUpVC>(*room);
    ASSERT_NE(sizeUp, nullptr);
    EXPECT_EQ(find<qe::ui::Text>(sizeUp, "sizelb")->getString(), "PRESHOOLER");
    EXPECT_NE(sizeUp->animation(), nullptr);
    EXPECT_EQ(coins(), before);  // not paid during the animation
    // Long enough for the size-up to finish, remove itself and open the level-up dialog, which
    // pays the 100.
    run(8.0f);
    LevelVC* level = dialogOn<LevelVC>(*room);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->level(), 10);
    EXPECT_EQ(coins(), before + 100);
    EXPECT_EQ(dialogOn<SizeUpVC>(*room), nullptr);
}

TEST_F(Kitchen, ABonusLeftDueOpensTheLevelUpDialogOnEntering) {
    // The game was closed during the size-up animation of level 10.
    data().setIntergerWithKey(keys::kLevelPet, 10);
    data().setIntergerWithKey(keys::kLevelBonusDue, 10);
    const int before = coins();
    Room2* room = openKitchen();
    ASSERT_NE(room, nullptr);
    frame();
    // Level 10 is a size level, but a bonus found on entering goes straight to the paying dialog
    // without repeating the animation.
    EXPECT_EQ(dialogOn<SizeUpVC>(*room), nullptr);
    ASSERT_NE(dialogOn<LevelVC>(*room), nullptr);
    EXPECT_EQ(coins(), before + 100);
}

struct BonusCase {
    int level;
    int bonus;
};

class LevelBonus : public ::testing::TestWithParam<BonusCase> {};

TEST_P(LevelBonus, GrowsWithTheLevel) { EXPECT_EQ(LevelVC::bonusForLevel(GetParam().level), GetParam().bonus); }

// Levels 5 to 20 here pay ten coins per level. Level 2 pays 50 rather than 20, and from 39 on the
// amounts lie above that rule: 500, 1000 and 2000.
INSTANTIATE_TEST_SUITE_P(Levels, LevelBonus,
                         ::testing::Values(BonusCase{2, 50}, BonusCase{5, 50}, BonusCase{7, 70}, BonusCase{9, 90},
                                           BonusCase{10, 100}, BonusCase{20, 200}, BonusCase{39, 500},
                                           BonusCase{44, 1000}, BonusCase{45, 2000}));

class LevelDialog : public Kitchen {};

TEST_F(LevelDialog, WithNothingDueItPaysNothingAndShowsTheFunPicture) {
    data().setIntergerWithKey(keys::kLevelPet, 7);
    Room2* room = openKitchen();
    ASSERT_NE(room, nullptr);
    // Read after the kitchen has opened, so that only a payment by the dialog itself could change
    // it.
    const int before = coins();
    // Built by hand because the kitchen opens this dialog by itself only when a bonus is due.
    qe::Node* node = toolkit::createNode("LevelVC.csb");
    ASSERT_NE(node, nullptr);
    room->addChild(node, 42);
    frame();
    auto* dialog = dynamic_cast<LevelVC*>(node);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->paid(), 0);
    EXPECT_EQ(coins(), before);
    EXPECT_TRUE(find(dialog, "petFun")->isVisible());
    EXPECT_FALSE(find(dialog, "img_Unlock")->isVisible());
}

TEST_F(LevelDialog, TheShortcutOpensTheWardrobeOnTheGarment) {
    data().setIntergerWithKey(keys::kLevelPet, 25);
    // The bonus due makes the kitchen open the dialog on entering, so no meal is needed here.
    data().setIntergerWithKey(keys::kLevelBonusDue, 25);
    Room2* room = openKitchen();
    ASSERT_NE(room, nullptr);
    frame();
    LevelVC* dialog = dialogOn<LevelVC>(*room);
    ASSERT_NE(dialog, nullptr);
    run(0.5f);
    tapNode(find(dialog, "btCell2"));
    // The garment is handed over in a static, set by the tap before the wardrobe's scene is up.
    EXPECT_EQ(KyLib::numLevelCallID, 34);  // "Cute pink glasses"
    run(0.5f);
    ASSERT_NE(director().getRunningScene(), nullptr);
    // The new scene is read from the director, since the room and its dialog belong to the scene
    // that was left.
    EXPECT_STREQ(director().getRunningScene()->className(), "StoreVC");
}

}  // namespace
