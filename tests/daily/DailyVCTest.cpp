// The daily-missions dialog over a room: what it shows for each state of the day, the claims and
// their payment, the game shortcut, and the close.

#include <gtest/gtest.h>

#include "app/SceneCatalogue.h"
#include "dialogs/DailyVC.h"
#include "dialogs/DialogsFixture.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/core/Log.h"
#include "engine/scene/TransitionScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "minigames/MiniGames.h"
#include "state/PayManager.h"
#include "toolkit/RoomInterface.h"
#include "toolkit/Screens.h"

namespace {

using namespace dialogtest;

// A room as the dialog sees it: a scene with the room interface, counting the coin refreshes.
class FakeRoom : public qe::Scene, public toolkit::RoomInterface {
public:
    static FakeRoom* create() { return catalogue::create<FakeRoom>(); }
    void setCoinLB() override { ++coinRefreshes; }
    void setLevelForPet() override {}
    void updateDailyEvent() override {}
    void refreshPetName() override {}
    // Counts setCoinLB calls, so a test can show that a claim refreshes the room's coin label
    // exactly once.
    int coinRefreshes = 0;
};

// Runs each test with a FakeRoom as the current scene, room id 2 and three known missions in the
// store. Tests write the day's state with setMissions first and call openDaily afterwards. They
// then read the dialog's widgets by name and the results from the store, the coin total, the
// reports and events_.
class DailyVCTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        SceneCatalogue::registerScenes();
        // The dialog's closing event carries the room number, so id 2 goes with the "R2." prefix
        // listened for on the next line.
        KyLib::roomID = 2;
        events_.listen({"R2.start_TalkingAgain"});
        room_ = FakeRoom::create();
        startScene(room_);
        // Flappy chicken, Stick Hero, Shooter.
        setMissions(1, 1);
        data().setIntergerWithKey(keys::numbered(keys::kDailyNum, 1), minigames::kFlappy);
        data().setIntergerWithKey(keys::numbered(keys::kDailyNum, 2), minigames::kStickHero);
        data().setIntergerWithKey(keys::numbered(keys::kDailyNum, 3), minigames::kShooter);
    }
    // State is the mission in progress, 1 to 3, or 4 once all are accomplished. Claim is the next
    // reward to pay. The missions from claim up to state - 1 are waiting to be claimed, so claim
    // equal to state means nothing is waiting.
    static void setMissions(int state, int claim) {
        data().setIntergerWithKey(keys::kDailyState, state);
        data().setIntergerWithKey(keys::kDailyNumClaim, claim);
    }
    // Opens the dialog as a room's goDaily does.
    DailyVC* openDaily() {
        // The layout loader returns a plain node, so the cast also checks that the layout's root
        // is really a DailyVC. The check below is an EXPECT because an ASSERT can't be used in a
        // function that returns a value; callers test the pointer where they need to.
        auto* daily = dynamic_cast<DailyVC*>(toolkit::createNode(DailyVC::kLayoutFile));
        EXPECT_NE(daily, nullptr);
        if (daily) room_->addChild(daily, DailyVC::kZOrder);
        frame();
        run(0.3f);
        return daily;
    }
    // Reads the markers of missions 1 to 3, which have tags 601 to 603 under "BG". A marker counts
    // as bright only when it is also enabled, and a missing one reads as false, so the result has
    // three entries in mission order.
    static std::vector<bool> brightMarkers(const qe::Node* daily) {
        std::vector<bool> bright;
        const qe::Node* bg = find(daily, "BG");
        for (int tag = 601; tag <= 603; ++tag) {
            auto* marker = dynamic_cast<qe::ui::Widget*>(bg->getChildByTag(tag));
            bright.push_back(marker && marker->isBright() && marker->isEnabled());
        }
        return bright;
    }
    static int coins() { return PayManager::getInstance()->getXu(); }

    EventLog events_;
    // Not owned here: the director holds the running scene.
    FakeRoom* room_ = nullptr;
};

TEST_F(DailyVCTest, ShowsTheMissionInProgressAndWhatWaitsToBeClaimed) {
    struct Case {
        int state, claim;
        bool icon;
        const char* iconPicture;
        const char* goal;
        const char* reward;  // "" when hidden
        bool claimButton;
        std::vector<bool> markers;
    };
    // Marker i is bright when claim <= i < state, and the claim button shows when at least one
    // marker is bright. With state 4 and claim 2, markers 2 and 3 are lit; with state 4 and claim
    // 4, none are and the button goes. The goal and reward texts follow state alone.
    const Case cases[] = {
        {1, 1, true, "DailyVC_Icon1.png", "Score: 5", "Rewards: 20 coins", false, {false, false, false}},
        {2, 1, true, "DailyVC_Icon2.png", "Score: 10", "Rewards: 50 coins", true, {true, false, false}},
        {3, 1, true, "DailyVC_Icon3.png", "Score: 20", "Rewards: 100 coins", true, {true, true, false}},
        {3, 2, true, "DailyVC_Icon3.png", "Score: 20", "Rewards: 100 coins", true, {false, true, false}},
        {4, 2, false, "", "Mission accomplished!", "", true, {false, true, true}},
        {4, 4, false, "", "Mission accomplished!", "", false, {false, false, false}},
    };
    // Slot 2 is Shooter here, slot 3 Stick Hero: the icon follows the mission in progress.
    data().setIntergerWithKey(keys::numbered(keys::kDailyNum, 2), minigames::kShooter);
    data().setIntergerWithKey(keys::numbered(keys::kDailyNum, 3), minigames::kStickHero);
    for (const Case& c : cases) {
        setMissions(c.state, c.claim);
        DailyVC* daily = openDaily();
        ASSERT_NE(daily, nullptr);
        SCOPED_TRACE("state " + std::to_string(c.state) + ", claim " + std::to_string(c.claim));
        EXPECT_EQ(visible(daily, "btIcon"), c.icon);
        if (c.icon) {
            EXPECT_EQ(find<qe::ui::Button>(daily, "btIcon")->getNormalPicture(), c.iconPicture);
        }
        EXPECT_EQ(text(daily, "muctieu_lb"), c.goal);
        // An empty reward stands for a hidden label, so its text is compared only when the label
        // should be visible.
        EXPECT_EQ(visible(daily, "phanthuong_lb"), *c.reward != '\0');
        if (*c.reward) {
            EXPECT_EQ(text(daily, "phanthuong_lb"), c.reward);
        }
        EXPECT_EQ(visible(daily, "btClaim"), c.claimButton);
        EXPECT_EQ(brightMarkers(daily), c.markers);
        // The room is shared by all cases, so each dialog is taken off before the next one opens.
        daily->removeFromParent();
    }
}

// State 3 with claim 1 leaves two rewards waiting. The first tap pays 20 and moves claim to 2; the
// second pays 50, for 70 in all, and moves claim to 3. That equals the state, so the button
// disappears.
TEST_F(DailyVCTest, ClaimsPayTwentyThenFiftyAndRefreshTheRoomsCoins) {
    setMissions(3, 1);
    DailyVC* daily = openDaily();
    // The result is dropped on purpose: the call empties the list of recorded sounds, so the next
    // one reports only what the tap played.
    effectsPlayed();
    tapNode(find(daily, "btClaim"));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"eff_quest.mp3"})) << "instead of the button sound";
    EXPECT_EQ(coins(), 20);
    EXPECT_EQ(data().getIntergerWithKey(keys::kDailyNumClaim), 2);
    EXPECT_EQ(room_->coinRefreshes, 1);
    EXPECT_EQ(brightMarkers(daily), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(visible(daily, "btClaim"));
    tapNode(find(daily, "btClaim"));
    EXPECT_EQ(coins(), 70);
    EXPECT_EQ(data().getIntergerWithKey(keys::kDailyNumClaim), 3);
    EXPECT_FALSE(visible(daily, "btClaim")) << "claims never pass the mission in progress";
    EXPECT_EQ(room_->coinRefreshes, 2);
    // The burst of sparks at the marker goes after a second.
    const qe::Node* bg = find(daily, "BG");
    // Counted after both claims, while the sparks of each are still children of "BG". That is why
    // two children fewer are expected once the second has passed.
    const std::size_t withSparks = bg->getChildrenCount();
    run(1.1f);
    EXPECT_EQ(bg->getChildrenCount(), withSparks - 2);
}

// Starting at claim 3 leaves only the third reward, so the total is 100 and not 170. Claim then
// reaches 4, level with the state, and every marker goes dark.
TEST_F(DailyVCTest, TheLastClaimPaysAHundred) {
    setMissions(4, 3);
    DailyVC* daily = openDaily();
    tapNode(find(daily, "btClaim"));
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(data().getIntergerWithKey(keys::kDailyNumClaim), 4);
    EXPECT_EQ(text(daily, "muctieu_lb"), "Mission accomplished!");
    EXPECT_FALSE(visible(daily, "btClaim"));
    EXPECT_EQ(brightMarkers(daily), (std::vector<bool>{false, false, false}));
}

TEST_F(DailyVCTest, TwoTapsOnClaimInOneFramePayOnce) {
    setMissions(2, 1);
    DailyVC* daily = openDaily();
    // Called directly rather than through tapNode so that no frame can run between the two. The
    // first call moves claim from 1 to 2, level with the state, which leaves nothing for the
    // second to pay.
    daily->onClaim(nullptr);
    daily->onClaim(nullptr);
    EXPECT_EQ(coins(), 20);
    EXPECT_EQ(data().getIntergerWithKey(keys::kDailyNumClaim), 2);
}

TEST_F(DailyVCTest, TheShortcutStartsTheMissionsGameOnce) {
    setMissions(2, 1);  // mission 2: Stick Hero
    // A known value set beforehand, so the check near the end can tell that the shortcut didn't
    // write to it.
    KyLib::numCall_Clothes_ID = 1;
    DailyVC* daily = openDaily();
    effectsPlayed();
    const std::size_t reportsBefore = reports().size();
    tapNode(find(daily, "btIcon"));
    // The second tap must have no effect: one button sound and a stack of two scenes show that the
    // game was pushed once.
    tapNode(find(daily, "btIcon"));
    EXPECT_TRUE(daily->isGameStarted());
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"fx_button.mp3"}));
    EXPECT_NE(qe::SpriteFrameCache::getInstance().getSpriteFrameByName("GameOverVC_Coin.png"), nullptr);
    // The pushed game may arrive through a transition, which is then the running scene. The limit
    // of 120 frames keeps a transition that never ends from hanging the test; the class name check
    // fails instead.
    for (int i = 0; i < 120 && dynamic_cast<qe::TransitionScene*>(director().getRunningScene()); ++i) frame();
    EXPECT_STREQ(director().getRunningScene()->className(), "StickHeroGame");
    EXPECT_EQ(director().getSceneStackSize(), 2u) << "pushed over the room";
    EXPECT_EQ(KyLib::numCall_Clothes_ID, 1) << "the shortcut leaves the screen kind alone";
    // The game's own "Play" report, but not the menu's.
    for (std::size_t i = reportsBefore; i < reports().size(); ++i)
        EXPECT_NE(reports()[i], (std::vector<std::string>{"Room1", "Ninja Stick Hero", ""}));
}

TEST_F(DailyVCTest, AMissionGameNotBuiltLogsOneLineAndSetsNoFlag) {
    // State 3 makes slot 3 the mission behind the icon, and claim 3 leaves nothing to claim.
    setMissions(3, 3);
    data().setIntergerWithKey(keys::numbered(keys::kDailyNum, 3), 6);  // mission 3: Jump Up
    // Every game is built now: Jump Up stands for one that is not while its scene is unregistered.
    toolkit::clearRegisteredScenes();
    // The registry is shared by the whole program, so a destructor puts the scenes back on every
    // way out of the test.
    struct Restore {
        ~Restore() { SceneCatalogue::registerScenes(); }
    } restore;
    DailyVC* daily = openDaily();
    effectsPlayed();
    // Started after the dialog is open, so the single line counted belongs to the tap.
    qe::LogCapture log;
    tapNode(find(daily, "btIcon"));
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    EXPECT_FALSE(daily->isGameStarted());
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(director().getSceneStackSize(), 1u);
}

TEST_F(DailyVCTest, CloseTwiceQuicklyPostsTalkingAgainOnce) {
    // Closing takes the dialog out of the room, which could free it. This reference keeps it alive
    // for the second tap and the getParent check.
    qe::RefPtr<DailyVC> daily(openDaily());
    tapNode(find(daily.get(), "btClose"));
    tapNode(find(daily.get(), "btClose"));
    run(0.4f);
    EXPECT_EQ(daily->getParent(), nullptr);
    EXPECT_EQ(events_.posted, std::vector<std::string>{"R2.start_TalkingAgain"});
    EXPECT_EQ(reports().front(), (std::vector<std::string>{"Daily VC", "", ""}));
}

}  // namespace
