// The events dialog and the sharing dialog: the four cells' buttons by state, claims and their
// payment, the host's answers (videos, shares) while the dialog is open, closed or under an alert.

#include "ShopFixture.h"
#include "app/AppDelegate.h"
#include "dialogs/ShareVC.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "host/HostCallbacks.h"

namespace shoptest {
namespace {

// Answers of the host are played in through HostCallbacks, so no real video or share is needed.
class EventsTest : public ShopTest {
protected:
    // A new day's events (the welcome gift still waiting), the dialog opened from room `number`.
    EventVC* openEvents(int number = 1, int channelOfTheDay = 0) {
        // The day's setup comes first and the overrides after it, so the setup cannot replace
        // them. All of it precedes the opening of the dialog, which then shows the finished state.
        AppDelegate::setEventValue();
        if (channelOfTheDay != 0) data().setIntergerWithKey(keys::kEventShare, channelOfTheDay);
        data().setBoolWithKey("kEventDone2", true);
        room_ = openRoom(number);
        if (!room_) return nullptr;
        tapNode(find(room_, "btEvent"));
        run(0.5f);
        return find<EventVC>(room_, "EventVC");
    }
    // Grey is a visible but disabled button, the state of a reward already claimed.
    enum class Look { Active, Grey, Hidden };
    static Look look(const EventVC* e, int cell) {
        qe::ui::Button* b = e->claimButton(cell);
        // A missing button counts as Hidden too, so Hidden alone does not prove that the cell has
        // one.
        if (!b || !b->isVisible()) return Look::Hidden;
        return b->isEnabled() ? Look::Active : Look::Grey;
    }
    // Returns void because ASSERT_TRUE needs it. A failure ends only this helper, and the calling
    // test runs on.
    static void host(std::string_view name, std::optional<int> arg = std::nullopt) {
        ASSERT_TRUE(HostCallbacks::invoke(name, arg));
    }

    RoomBase* room_ = nullptr;
};

// Cells 1 and 4 have nothing to claim yet, so their claim buttons give way to btVideo and btShare.
// Channel 2 names the share cell after Twitter.
TEST_F(EventsTest, ANewDayOffersTheLoginRewardTheWelcomeGiftAndTheVideoAndShareButtons) {
    EventVC* e = openEvents(1, 2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(look(e, 1), Look::Hidden);
    EXPECT_TRUE(visible(find(e, "btVideo")));
    EXPECT_EQ(look(e, 2), Look::Active);
    EXPECT_EQ(look(e, 3), Look::Active);
    EXPECT_EQ(look(e, 4), Look::Hidden);
    EXPECT_TRUE(visible(find(e, "btShare")));
    EXPECT_EQ(textOf(e, "name4"), "Share Twitter");
    EXPECT_EQ(e->claimButton(2)->getTitleText(), "   500");
    EXPECT_EQ(dynamic_cast<qe::ui::Text*>(find(e, "cell2")->getChildByTag(712))->getString(), "Welcome Newbie");
}

// The gift is 500, so 7 coins become 507. The flag kEventCell2 records the claim and must outlive
// the day.
TEST_F(EventsTest, ClaimingTheWelcomeGiftPaysOnceForGood) {
    setCoins(7);
    EventVC* e = openEvents(2);
    ASSERT_NE(e, nullptr);
    playedEffects();
    tapNode(e->claimButton(2));
    EXPECT_EQ(coins(), 507);
    EXPECT_TRUE(data().getBoolWithKey("kEventCell2"));
    EXPECT_EQ(look(e, 2), Look::Grey);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"eff_event.mp3"});
    // The room's coin label shows it at once, without a reload of the room.
    EXPECT_EQ(textOf(room_, "coinLB"), "507");
    EXPECT_EQ(find<EventVC>(room_, "EventVC"), e);
    bool sparkle = false;
    for (qe::Node* child : e->claimButton(2)->getChildren())
        if (dynamic_cast<qe::ParticleSystemQuad*>(child)) sparkle = true;
    EXPECT_TRUE(sparkle);
    // Runs just past the sparkle's lifetime, after which it must have left the button.
    run(EventVC::kSparkleSeconds + 0.1f);
    for (qe::Node* child : e->claimButton(2)->getChildren())
        EXPECT_EQ(dynamic_cast<qe::ParticleSystemQuad*>(child), nullptr);

    // A second press in the same moment, and the days after: nothing more.
    e->onClaim(e->claimButton(2));
    // Starts another day with the gift already claimed, and updateButton makes the open dialog
    // read the state again. Had the setup reopened the gift, the button would turn active.
    AppDelegate::setEventValue();
    e->updateButton();
    EXPECT_EQ(coins(), 507);
    EXPECT_EQ(look(e, 2), Look::Grey);
}

// The reward goes round in a cycle: btVideo, the host's answer, the claim button, the payment,
// then btVideo again. Each round pays 50, so the balance is 50 and then 100.
TEST_F(EventsTest, EachWatchedVideoCanBeClaimedOnce) {
    EventVC* e = openEvents();
    ASSERT_NE(e, nullptr);
    // Forgets earlier host calls, so the count of one belongs to this tap.
    host_->clear();
    tapNode(find(e, "btVideo"));
    EXPECT_EQ(host_->callsOf(HostMethodId::ShowVideoAds).size(), 1u);
    // Set while the video is up, so the room is not refreshed when the player returns.
    EXPECT_TRUE(KyLib::isCancelRefreshRoom);
    for (int video = 1; video <= 2; ++video) {
        host("onAdsWatchedBridge");
        EXPECT_EQ(look(e, 1), Look::Active) << video;
        EXPECT_FALSE(visible(find(e, "btVideo")));
        tapNode(e->claimButton(1));
        EXPECT_EQ(coins(), 50 * video);
        EXPECT_EQ(look(e, 1), Look::Hidden);
        EXPECT_TRUE(visible(find(e, "btVideo")));
    }
}

// The steps of openEvents are spelled out here because it starts the day itself, which would then
// come after the host's answers.
TEST_F(EventsTest, AnswersThatCameWhileTheDialogWasClosedShowOnItsNextOpening) {
    AppDelegate::setEventValue();
    host("onAdsWatchedBridge");
    // The channel has to be known before the share answer comes, since the answer is compared with
    // it.
    data().setIntergerWithKey(keys::kEventShare, 1);
    host("checkShareOnDayAvailabelBridge", 1);
    host("onNoAdsAvailabelBridge");  // nobody listens: nothing to show
    room_ = openRoom(1);
    tapNode(find(room_, "btEvent"));
    run(0.5f);
    auto* e = find<EventVC>(room_, "EventVC");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(look(e, 1), Look::Active);
    EXPECT_EQ(look(e, 4), Look::Active);
    EXPECT_FALSE(visible(find(e, "btShare")));
    EXPECT_EQ(shownAlert(), nullptr);
}

// One share: the channel wanted, the channel used, whether the host answers, and whether the
// reward is then ready. Channels are 1 Facebook, 2 Twitter and 3 mail.
struct ShareCase {
    int channelOfTheDay;
    int sharedBy;
    bool hostConfirms;
    bool ready;
};

class EventShare : public EventsTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(EventShare, OnlyTheChannelOfTheDayMakesTheShareRewardReady) {
    EventVC* e = openEvents();
    ASSERT_NE(e, nullptr);
    // Written with the dialog already open, so the comparison must use the saved value at the time
    // of the share.
    data().setIntergerWithKey(keys::kEventShare, GetParam().channelOfTheDay);
    tapNode(find(e, "btShare"));
    run(0.5f);
    auto* share = find<ShareVC>(e, "ShareVC");
    ASSERT_NE(share, nullptr);
    tapNode(find(share, GetParam().sharedBy == 1 ? "btFacebook" : GetParam().sharedBy == 2 ? "btTwitter" : "btMail"));
    EXPECT_TRUE(KyLib::isCancelRefreshRoom);
    EXPECT_TRUE(KyLib::isCancelPush);
    // The rows without a confirmation skip this call, so for them the tap alone decides.
    if (GetParam().hostConfirms) host("checkShareOnDayAvailabelBridge", GetParam().sharedBy);
    EXPECT_EQ(data().getBoolWithKey("kEventDone4"), GetParam().ready);
    EXPECT_EQ(look(e, 4), GetParam().ready ? Look::Active : Look::Hidden);
    // Closing the share dialog must clear both flags that the tap set, whatever came of the share.
    tapNode(find(share, "btClose"));
    run(1.0f);
    EXPECT_EQ(find<ShareVC>(e, "ShareVC"), nullptr);
    EXPECT_FALSE(KyLib::isCancelRefreshRoom);
    EXPECT_FALSE(KyLib::isCancelPush);
}

// Mail on the mail day is ready at once, without the host. Twitter on its day needs the
// confirmation, and a confirmed share on another channel, as in {1, 2}, earns nothing.
INSTANTIATE_TEST_SUITE_P(Channels, EventShare,
                         ::testing::Values(ShareCase{2, 3, false, false}, ShareCase{2, 2, false, false},
                                           ShareCase{2, 2, true, true}, ShareCase{3, 3, false, true},
                                           ShareCase{1, 2, true, false}));

// The alert waits 0.25 seconds: after 0.1 it is absent, after 0.3 in total it is there.
TEST_F(EventsTest, TwoAnswersWithoutAVideoShowOneAlertAtATime) {
    EventVC* e = openEvents();
    ASSERT_NE(e, nullptr);
    host("onNoAdsAvailabelBridge");
    run(0.1f);
    EXPECT_EQ(shownAlert(), nullptr);  // after a quarter of a second
    run(0.2f);
    Alert* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(textOf(alert, "label_message"), "No videos available at the moment.\nPlease try again later!");
    EXPECT_FALSE(find(alert, "Button_1")->isVisible());
    host("onNoAdsAvailabelBridge");
    run(0.5f);
    // Alerts are children of the running scene, so counting them there finds a second one even if
    // it lies under the first.
    int alerts = 0;
    for (qe::Node* child : director().getRunningScene()->getChildren())
        if (dynamic_cast<Alert*>(child)) ++alerts;
    EXPECT_EQ(alerts, 1);
    answer(alert, false);
    // The flag must fall when the alert closes, otherwise the next answer would be swallowed like
    // the second one.
    EXPECT_FALSE(e->isNoVideoAlertUp());
    host("onNoAdsAvailabelBridge");
    run(0.5f);
    EXPECT_NE(shownAlert(), nullptr);
}

TEST_F(EventsTest, ClosingTellsTheRoomOnceAndTheRoomTalksAgain) {
    EventVC* e = openEvents(4);
    ASSERT_NE(e, nullptr);
    KyLib::roomID = 4;
    KyLib::isCancelRefreshRoom = true;
    roomtest::EventLog events;
    events.listen({"R4.start_TalkingAgain"});
    tapNode(find(e, "btClose"));
    // A second close in the same moment, before time runs on and the dialog leaves the room. The
    // log must still hold one event.
    e->goClose(nullptr);
    run(1.0f);
    EXPECT_EQ(events.posted, std::vector<std::string>{"R4.start_TalkingAgain"});
    EXPECT_FALSE(KyLib::isCancelRefreshRoom);
    EXPECT_EQ(find<EventVC>(room_, "EventVC"), nullptr);
    EXPECT_FALSE(room_->isDialogOpen());
}

}  // namespace
}  // namespace shoptest

namespace shoptest {
namespace {

TEST_F(EventsTest, ADialogThatEntersAgainStillPaysItsRewards) {
    EventVC* e = openEvents();
    ASSERT_NE(e, nullptr);
    // The room goes off stage under a pushed scene and comes back.
    qe::RefPtr<EventVC> keep(e);
    // Taken before the removal, since a removed node has no parent.
    qe::Node* parent = e->getParent();
    // Without cleanup, so the node's actions and callbacks survive. The reference held above keeps
    // the dialog alive while it has no parent.
    e->removeFromParentAndCleanup(false);
    parent->addChild(e, EventVC::kZOrder);
    run(0.5f);
    // Entering again must leave the buttons wired: the login reward in cell 3 pays its 50 once.
    tapNode(e->claimButton(3));
    EXPECT_EQ(coins(), 50);
}

}  // namespace
}  // namespace shoptest
