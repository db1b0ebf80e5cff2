// The rooms' heads-up display: the nodes every room's layout has, the need labels, bars and icons,
// the labels' fading, the growth ring and level label, the coin label's font sizes, the daily and
// event stars, the drawing order, and the per-room label colours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomsFixture.h"
#include "engine/core/Log.h"
#include "engine/layout/CSLoader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Text.h"
#include "state/PayManager.h"

namespace {

using roomtest::RoomsTest;
using Need = PetPerCent::Need;

// Opens the rooms with chosen stored values and checks what their display makes of them: texts,
// colours, font sizes, bar values, visibility and drawing order. The EachRoom tests run once per
// room number, from the instantiation at the end, while the other suites vary one value such as
// the level, the coins or the claimed missions. Stored values are normally set before openRoom(),
// which builds the display from them; a test that changes them later has to call the room's own
// update method. Time passes only through run(), so fades, tints and bar movements are checked at
// exact moments.
class EachRoom : public RoomsTest, public ::testing::WithParamInterface<int> {};

// Turns the parameter into the test's suffix, such as Room3, so a failure names the room instead
// of an index.
std::string roomName(const ::testing::TestParamInfo<int>& param) { return "Room" + std::to_string(param.param); }

// --- the layouts -------------------------------------------------------------------------------------

TEST_P(EachRoom, LayoutHasEveryNodeTheFrameLooksUp) {
    const int number = GetParam();
    // Has to exist before the layout is loaded, since the last check reads what the loading
    // logged.
    qe::LogCapture log;
    // The layout is loaded without a running scene, so this reference is what keeps the tree alive
    // during the test.
    qe::RefPtr<qe::Node> room(SceneCatalogue::createNode(RoomBase::roomLayoutFile(number)));
    ASSERT_NE(room, nullptr);
    EXPECT_STREQ(room->className(), ("Room" + std::to_string(number)).c_str());
    std::vector<std::string> names = {"btNgu",    "btThuc",     "btTam",   "bt_record",
                                      "bt_store", "splevel_BG", "btEvent", "BG"};
    // Adds label_R1, bt_room1, spR1 and so on up to 4: twelve names on top of the eight above.
    for (int i = 1; i <= 4; ++i)
        for (const char* stem : {"label_R", "bt_room", "spR"}) names.push_back(stem + std::to_string(i));
    for (const std::string& name : names) EXPECT_NE(find(room.get(), name), nullptr) << name;
    // Searching inside bt_store checks the parent as well: a coinLB elsewhere in the room would
    // not do.
    EXPECT_NE(find(find(room.get(), "bt_store"), "coinLB"), nullptr);
    for (const char* inside : {"label_Level", "btSound", "daily_star"})
        EXPECT_NE(find(find(room.get(), "splevel_BG"), inside), nullptr) << inside;
    EXPECT_NE(find(find(room.get(), "btEvent"), "event_star"), nullptr);
    // Every handler the layout names is one the room has, and nothing was missing.
    EXPECT_EQ(log.text(), "") << log.text();
}

TEST_P(EachRoom, HandlersOfTheLayoutReachTheirButtons) {
    RoomBase* room = openRoom(GetParam());
    ASSERT_NE(room, nullptr);
    // The handler's number has to match the button's: bt_room3 calls goRoom3 in whichever room it
    // stands.
    for (int i = 1; i <= 4; ++i) {
        auto* button = find<qe::ui::Button>(room, "bt_room" + std::to_string(i));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getCallbackName(), "goRoom" + std::to_string(i));
        EXPECT_TRUE(button->hasClickEventListener());
    }
    for (const auto& [name, handler] :
         {std::pair{"bt_store", "goStore"}, std::pair{"splevel_BG", "goInfor"}, std::pair{"btEvent", "goEvent"},
          std::pair{"bt_record", "goRecord"}, std::pair{"btSound", "onSound"}, std::pair{"btQuest", "goDaily"}}) {
        auto* widget = find<qe::ui::Widget>(room, name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->getCallbackName(), handler) << name;
        EXPECT_TRUE(widget->hasClickEventListener()) << name;
    }
    // The mini-games are reached from the living room only.
    auto* game = find<qe::ui::Button>(room, "btGame");
    // Comparing two booleans checks both directions: the button is required in room 1 and
    // forbidden in rooms 2 to 4.
    EXPECT_EQ(game != nullptr, GetParam() == 1);
    if (game) {
        EXPECT_TRUE(game->hasClickEventListener());
    }
}

// The class named in the layout decides which handlers exist. goGame is therefore an error in a
// Room2, although the living room has it. An unknown handler does not stop the loading: the node
// is still built, the error is logged, and the button is left without a listener.
TEST_F(RoomsTest, AHandlerNameTheRoomDoesNotHaveIsAnError) {
    qe::LogCapture log;
    qe::RefPtr<qe::Node> room(qe::CSLoader::createNodeFromString(
        R"({"root": {"type": "Scene", "class": "Room2", "children": [
              {"type": "Button", "name": "btGame", "callback": "goGame"},
              {"type": "Button", "name": "btOther", "callback": "goNowhere"}]}})",
        "BadRoom.csb"));
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(log.contains("no handler \"goGame\"")) << log.text();
    EXPECT_TRUE(log.contains("no handler \"goNowhere\"")) << log.text();
    EXPECT_FALSE(find<qe::ui::Button>(room.get(), "btOther")->hasClickEventListener());
}

// --- needs -------------------------------------------------------------------------------------------

TEST_P(EachRoom, LabelsBarsAndIconsShowTheFourNeeds) {
    // The fractions show that the labels cut off and do not round: 55.7 reads 55% and 19.99 reads
    // 19%, while the bars keep the fraction. Only the second and fourth values are below 20, so
    // only those icons are red.
    setNeed(Need::Buon, 55.7);
    setNeed(Need::No, 12.3);
    setNeed(Need::Vesinh, 80.0);
    setNeed(Need::Sleep, 19.99);
    RoomBase* room = openRoom(GetParam());
    ASSERT_NE(room, nullptr);
    const std::vector<std::string> texts = {"55%", "12%", "80%", "19%"};
    const std::vector<float> values = {55.7f, 12.3f, 80.0f, 19.99f};
    run(0.6f);  // the icons' tint takes half a second
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(room->hud().label(i)->getString(), texts[i - 1]) << i;
        EXPECT_NEAR(room->hud().bar(i)->getPercentage(), values[i - 1], 0.05f) << i;
        const qe::Color3B expected = values[i - 1] < 20 ? qe::Color3B{255, 0, 0} : qe::Color3B::WHITE;
        EXPECT_EQ(room->hud().icon(i)->getColor(), expected) << i;
    }
}

// Red strictly below 20: exactly 20 is white. Each icon is tried on both sides of the boundary.
TEST_P(EachRoom, AnIconTurnsRedBelowTwentyAndStaysWhiteAtTwenty) {
    const Need needs[] = {Need::Buon, Need::No, Need::Vesinh, Need::Sleep};
    // The first round turns icons 2 and 4 red, the second icons 1 and 3. Between rounds each icon
    // crosses the boundary in an open room, so the change back to white is checked too.
    const std::vector<std::vector<double>> rounds = {{20.0, 19.99, 20.0, 19.99}, {19.99, 20.0, 19.99, 20.0}};
    RoomBase* room = nullptr;
    for (const std::vector<double>& values : rounds) {
        for (int i = 0; i < 4; ++i) setNeed(needs[i], values[i]);
        if (!room) {
            room = openRoom(GetParam());
            ASSERT_NE(room, nullptr);
        } else {
            // The room is already open here, so the pet's values are brought up to date first and
            // the display is refreshed from them second. In the other order the labels and icons
            // would be set from the old values.
            pet().getPerAll();
            room->setValueToLabelPerCent();
        }
        run(0.6f);  // the tint takes half a second
        for (int i = 1; i <= 4; ++i) {
            const bool red = values[i - 1] < 20.0;
            EXPECT_EQ(room->hud().icon(i)->getColor(), red ? qe::Color3B(255, 0, 0) : qe::Color3B(255, 255, 255))
                << "icon " << i << " at " << values[i - 1];
        }
    }
}

TEST_P(EachRoom, BarsMoveToANewValueInATenthOfASecondExceptInTheBathroom) {
    RoomBase* room = openRoom(GetParam());
    ASSERT_NE(room, nullptr);
    // Lets the movement started by entering the room end, so the action counted below belongs to
    // the call that follows.
    run(0.5f);
    room->setValueToLabelPerCent();
    // Set at once either way; the bathroom's toilet counts its bar itself and has no animation.
    EXPECT_NEAR(room->hud().bar(1)->getPercentage(), pet().buon, 1e-3);
    // The count is the number of running bar movements: none in room 3, exactly one elsewhere.
    // After another 0.2 s, twice the movement's length, it has to be zero in every room.
    EXPECT_EQ(room->hud().bar(1)->getNumberOfRunningActions(), GetParam() == 3 ? 0u : 1u);
    run(0.2f);
    EXPECT_EQ(room->hud().bar(1)->getNumberOfRunningActions(), 0u);
}

TEST_P(EachRoom, BarsSitOnTheRoomButtonsAndTheRingOnTheBadge) {
    RoomBase* room = openRoom(GetParam());
    ASSERT_NE(room, nullptr);
    for (int i = 1; i <= 4; ++i) {
        const qe::ProgressTimer* bar = room->hud().bar(i);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getPosition(), find(room, "bt_room" + std::to_string(i))->getPosition());
        EXPECT_EQ(bar->getType(), qe::ProgressTimer::Type::Bar);
        // With the midpoint at the bottom edge and change only along y, the bar fills from the
        // bottom upwards at its full width: at 50 percent the lower half is drawn.
        EXPECT_EQ(bar->getMidpoint(), qe::Vec2(0.5f, 0.0f));
        EXPECT_EQ(bar->getBarChangeRate(), qe::Vec2(0.0f, 1.0f));
        EXPECT_FLOAT_EQ(bar->getScale(), 0.8f);
        EXPECT_EQ(bar->getColor(), (qe::Color3B{128, 206, 60}));
        EXPECT_EQ(bar->getSprite()->getPictureName(), "Pet2_Button_Percent.png");
    }
    ASSERT_NE(room->hud().ring(), nullptr);
    // Ring and badge have the same position, so moving the badge in the layout has to move the
    // ring with it.
    EXPECT_EQ(room->hud().ring()->getPosition(), find(room, "splevel_BG")->getPosition());
    EXPECT_EQ(room->hud().ring()->getType(), qe::ProgressTimer::Type::Radial);
    EXPECT_EQ(room->hud().ring()->getSprite()->getPictureName(), "Pet2_Button_Level_2.png");
}

// The drawing order of a room, as the game fixes it: pet animations 2, furniture in front of the
// pet 3 and 4, need icons 19, bars and ring 20, buttons and labels 21 (dialogs 42 and alerts
// 1000000: RoomNavigationTest).
TEST_P(EachRoom, EveryLayerIsDrawnAtItsOrder) {
    RoomBase* room = openRoom(GetParam());
    ASSERT_NE(room, nullptr);
    for (int i = 1; i <= 4; ++i) {
        // Icon, bar and label of one need are stacked at 19, 20 and 21, so the bar covers the icon
        // and the text stays readable on top.
        EXPECT_EQ(room->hud().icon(i)->getLocalZOrder(), 19) << i;
        EXPECT_EQ(room->hud().bar(i)->getLocalZOrder(), 20) << i;
        EXPECT_EQ(room->hud().label(i)->getLocalZOrder(), 21) << i;
        EXPECT_EQ(find(room, "bt_room" + std::to_string(i))->getLocalZOrder(), 21) << i;
    }
    EXPECT_EQ(room->hud().ring()->getLocalZOrder(), 20);
    EXPECT_EQ(find(room, "splevel_BG")->getLocalZOrder(), 21);
    EXPECT_EQ(find(room, "bt_store")->getLocalZOrder(), 21);
    // Checks the last entry of the shown animations, which has to lie below the furniture at 3 and
    // 4.
    EXPECT_EQ(room->shownAnimations().back()->getLocalZOrder(), 2);
    // Whatever the room draws between the pet and the icons is furniture in front of the pet.
    for (const qe::Node* child : room->getChildren()) {
        const int z = child->getLocalZOrder();
        // Both ends are excluded, since 2 belongs to the pet and 19 to the icons. A child at 10,
        // for example, would fail and be named in the message.
        if (z > 2 && z < 19) {
            EXPECT_TRUE(z == 3 || z == 4) << child->getName() << " at " << z;
        }
    }
}

TEST_P(EachRoom, TheBackgroundIsStretchedToTheScreenWidth) {
    RoomBase* room = openRoom(GetParam());
    ASSERT_NE(room, nullptr);
    const auto* background = find<qe::Sprite>(room, "BG");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getPictureName(), "Pet2_R" + std::to_string(GetParam()) + "_BG.png");
    // The drawn width is scale times picture width. A picture 640 wide on a screen 768 wide would
    // need a horizontal scale of 1.2.
    EXPECT_FLOAT_EQ(background->getScaleX() * background->getContentSize().width, KyLib::getSizeScreen().width);
}

struct ColourCase {
    int room;
    qe::Color3B colour;
};

class LabelColour : public RoomsTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(LabelColour, FollowsTheRoom) {
    RoomBase* room = openRoom(GetParam().room);
    ASSERT_NE(room, nullptr);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(room->hud().label(i)->getTextColor(), qe::Color4B(GetParam().colour, 255)) << i;
}

INSTANTIATE_TEST_SUITE_P(Rooms, LabelColour,
                         ::testing::Values(ColourCase{1, qe::Color3B::WHITE}, ColourCase{2, qe::Color3B::BLACK},
                                           ColourCase{3, qe::Color3B::BLACK}, ColourCase{4, qe::Color3B::WHITE}),
                         [](const auto& param) { return "Room" + std::to_string(param.param.room); });

// --- labels ----------------------------------------------------------------------------------------

TEST_P(EachRoom, LabelsShowForTwoSecondsAfterEnteringAndAfterATapOnTheRoomsOwnButton) {
    RoomBase* room = openRoom(GetParam());
    ASSERT_NE(room, nullptr);
    // The three checks fall at 1.9, 2.5 and 3.1 s after entering: fully shown, partly faded,
    // hidden. The fade thus starts after 2 s and is over by 3.1 s.
    run(1.9f);
    EXPECT_TRUE(room->hud().label(1)->isVisible());
    EXPECT_EQ(room->hud().label(1)->getOpacity(), 255);
    run(0.6f);  // fading
    EXPECT_TRUE(room->hud().label(1)->isVisible());
    EXPECT_LT(room->hud().label(1)->getOpacity(), 255);
    run(0.6f);
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(room->hud().label(i)->isVisible()) << i;

    // Empties the sound log, because the check after the tap compares the whole list and not just
    // one entry.
    playedEffects();
    tapNode(find(room, "bt_room" + std::to_string(GetParam())));
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"fx_button.mp3"});
    EXPECT_EQ(runningRoom(), room) << "the room's own button stays in the room";
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(room->hud().label(i)->isVisible()) << i;
        EXPECT_EQ(room->hud().label(i)->getOpacity(), 255) << i;
    }
    // Long enough for the two seconds of showing and the fade, counted anew from the tap.
    run(3.1f);
    EXPECT_FALSE(room->hud().label(1)->isVisible());
}

TEST_F(RoomsTest, ShowingTheLabelsAgainPutsTheirFadeOff) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    run(1.5f);
    room->hud().hienLabelPer();
    // Without a restart the labels would have begun to fade 2 s after entering and be gone by now.
    // Full opacity at 3.4 s shows that the second call replaced the first wait.
    run(1.9f);  // 3.4 s after entering, 1.9 s after showing them again
    EXPECT_EQ(room->hud().label(1)->getOpacity(), 255);
}

// --- level and coins ---------------------------------------------------------------------------------

struct LevelCase {
    int level;
    float fontSize;  // 0: the layout's own
};

class LevelLabel : public RoomsTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelLabel, ShowsTheLevelInAFontThatFits) {
    // Reads the size from a freshly loaded layout that no room has adjusted, so the one-digit
    // cases follow the layout if its font is changed. The reference frees the tree when the lambda
    // returns.
    const float layoutSize = [] {
        qe::RefPtr<qe::Node> plain(SceneCatalogue::createNode("Room1.csb"));
        return find<qe::ui::Text>(plain.get(), "label_Level")->getFontSize();
    }();
    data().setIntergerWithKey(keys::kLevelPet, GetParam().level);
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->hud().levelLabel()->getString(), std::to_string(GetParam().level));
    EXPECT_FLOAT_EQ(room->hud().levelLabel()->getFontSize(),
                    GetParam().fontSize > 0 ? GetParam().fontSize : layoutSize);
}

// The size goes by the number of digits: the layout's own for one, 45 for two and 35 for three. 9
// and 10, and 99 and 100, sit on either side of each change.
INSTANTIATE_TEST_SUITE_P(Levels, LevelLabel,
                         ::testing::Values(LevelCase{1, 0}, LevelCase{9, 0}, LevelCase{10, 45}, LevelCase{99, 45},
                                           LevelCase{100, 35}, LevelCase{250, 35}),
                         [](const auto& param) { return "Level" + std::to_string(param.param.level); });

TEST_F(RoomsTest, TheRingShowsTheGrowthTowardsTheNextLevel) {
    data().setIntergerWithKey(keys::kLevelPet, 3);
    data().setFLoatWithKey(keys::KPerTangtruong, 150.0);
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    const float growth = pet().getPerTT();
    // Makes sure the comparison below means something: with no growth, a ring that was never set
    // could match at 0.
    EXPECT_GT(growth, 0.0f);
    EXPECT_FLOAT_EQ(room->hud().ring()->getPercentage(), growth);
    // The value has to hold after the opening animations as well, not only at the moment of
    // entering.
    run(0.5f);
    EXPECT_FLOAT_EQ(room->hud().ring()->getPercentage(), growth);
}

struct CoinCase {
    int coins;
    float fontSize;
};

class CoinLabel : public RoomsTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinLabel, ShowsTheWalletInAFontThatFits) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    // Written straight into the stored wallet while the room is open, so the label changes only
    // through the setCoinLB() call that follows.
    data().setIntergerWithKey(keys::kSoXu, GetParam().coins);
    room->setCoinLB();
    EXPECT_EQ(room->hud().coinLabel()->getString(), KyLib::formatCoinForRoom(GetParam().coins));
    EXPECT_FLOAT_EQ(room->hud().coinLabel()->getFontSize(), GetParam().fontSize);
    // The static function has to give the same size as the label, so the rule can be checked
    // without a room.
    EXPECT_FLOAT_EQ(RoomHud::coinFontSize(GetParam().coins), GetParam().fontSize);
}

// The size does not simply shrink as the amount grows: it falls to 22 at 1000 and returns to 28 at
// 10000, because larger amounts are shortened, 15999 to 15K for example. Each change is tried on
// both sides, and the last case is the largest 32-bit int.
INSTANTIATE_TEST_SUITE_P(Coins, CoinLabel,
                         ::testing::Values(CoinCase{0, 28}, CoinCase{999, 28}, CoinCase{1000, 22}, CoinCase{9999, 22},
                                           CoinCase{10000, 28}, CoinCase{99999, 28}, CoinCase{100000, 22},
                                           CoinCase{999999, 22}, CoinCase{1000000, 19}, CoinCase{2147483647, 19}),
                         [](const auto& param) { return "Coins" + std::to_string(param.param.coins); });

TEST_F(RoomsTest, EnteringShowsTheWallet) {
    data().setIntergerWithKey(keys::kSoXu, 15999);
    RoomBase* room = openRoom(2);
    ASSERT_NE(room, nullptr);
    // The thousands are cut off, not rounded: 15999 is one coin short of 16K.
    EXPECT_EQ(room->hud().coinLabel()->getString(), "15K");
}

// --- stars ---------------------------------------------------------------------------------------------

struct DailyCase {
    int claimed;
    int state;
    bool shown;
};

class DailyStar : public RoomsTest, public ::testing::WithParamInterface<DailyCase> {};

TEST_P(DailyStar, ShowsWhileAMissionIsDoneButNotClaimed) {
    data().setIntergerWithKey(keys::kDailyNumClaim, GetParam().claimed);
    data().setIntergerWithKey(keys::kDailyState, GetParam().state);
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->hud().dailyStar(), nullptr);
    EXPECT_EQ(room->hud().dailyStar()->isVisible(), GetParam().shown);
    // A shown star runs two actions, the twinkle and the turn; a hidden one must run none.
    EXPECT_EQ(room->hud().dailyStar()->getNumberOfRunningActions(), GetParam().shown ? 2u : 0u);
}

// The star shows while fewer missions are claimed than the state says, as with 2 against 3, and
// hides when they are equal. Five claimed hides it even against 6 or 9.
INSTANTIATE_TEST_SUITE_P(Missions, DailyStar,
                         ::testing::Values(DailyCase{0, 0, false}, DailyCase{0, 1, true}, DailyCase{2, 3, true},
                                           DailyCase{3, 3, false}, DailyCase{4, 6, true}, DailyCase{5, 6, false},
                                           DailyCase{5, 9, false}));

TEST_F(RoomsTest, AShownStarTwinklesAndTurnsAndAHiddenOneStops) {
    data().setIntergerWithKey(keys::kDailyNumClaim, 0);
    data().setIntergerWithKey(keys::kDailyState, 1);
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    qe::Node* star = room->hud().dailyStar();
    run(0.75f);
    EXPECT_LT(star->getOpacity(), 10);
    // 135 degrees in 0.75 s is 180 degrees a second, so a full turn takes 2 s, the 0.75 and 1.25 s
    // run here together. The tolerance of 3 degrees is about one sixtieth of a second of turning.
    EXPECT_NEAR(star->getRotation(), 135.0f, 3.0f);
    run(1.25f);  // a whole cycle of both
    EXPECT_EQ(star->getOpacity(), 255);
    // Updating again keeps the star going as it is.
    room->updateDailyEvent();
    // Starting the actions again on each update would raise the count to 4 and make the star jump.
    EXPECT_EQ(star->getNumberOfRunningActions(), 2u);
    // One claimed against a state of 1 leaves nothing to claim, so the update has to hide the star
    // and stop both actions.
    data().setIntergerWithKey(keys::kDailyNumClaim, 1);
    room->updateDailyEvent();
    EXPECT_FALSE(star->isVisible());
    EXPECT_EQ(star->getNumberOfRunningActions(), 0u);
}

// The star needs an event that is done and not yet claimed; either flag alone is not enough.
struct EventCase {
    int cell;  // the event whose keys are set, 0 for none
    bool claimed;
    bool done;
    bool shown;
};

class EventStar : public RoomsTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventStar, ShowsWhileAnEventIsReadyToClaim) {
    // Puts all four events into a state that cannot show the star, claimed and not done, so only
    // the event under test can decide the result.
    for (int i = 1; i <= 4; ++i) {
        data().setBoolWithKey("kEventCell" + std::to_string(i), true);
        data().setBoolWithKey("kEventDone" + std::to_string(i), false);
    }
    // Cell 0 skips this and leaves the hidden starting state as its own case.
    if (GetParam().cell) {
        data().setBoolWithKey("kEventCell" + std::to_string(GetParam().cell), GetParam().claimed);
        data().setBoolWithKey("kEventDone" + std::to_string(GetParam().cell), GetParam().done);
    }
    RoomBase* room = openRoom(3);
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->hud().eventStar(), nullptr);
    EXPECT_EQ(room->hud().eventStar()->isVisible(), GetParam().shown);
}

// The first and last events are both tried as ready, so a search that stopped one short or began
// one late would fail.
INSTANTIATE_TEST_SUITE_P(Events, EventStar,
                         ::testing::Values(EventCase{0, true, false, false}, EventCase{1, false, true, true},
                                           EventCase{4, false, true, true}, EventCase{2, true, true, false},
                                           EventCase{3, false, false, false}));

// Runs every EachRoom test above for rooms 1 to 4; a fifth room would join all of them by being
// added here.
INSTANTIATE_TEST_SUITE_P(Rooms, EachRoom, ::testing::Values(1, 2, 3, 4), roomName);

}  // namespace
