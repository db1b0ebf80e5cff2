// The share dispatcher: what each channel asks of the host, and when a completed share makes the
// day's sharing reward ready.

#include <gtest/gtest.h>

#include "HostFixture.h"
#include "engine/core/Log.h"
#include "host/HostCallbacks.h"
#include "host/ShareManagerHelper.h"
#include "state/GameKeys.h"

namespace {

using namespace hosttest;

// Runs the dispatcher against the recording host, with the saved state set up as one particular
// sharing day.
class ShareManagerHelperTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Drops whatever the base set-up may have recorded, so that a test sees its own calls
        // alone.
        host_->clear();
    }
    std::vector<HostMethodId> methods() const {
        std::vector<HostMethodId> out;
        for (const HostCall& call : host_->calls()) out.push_back(call.method);
        return out;
    }
    // Sets the day's channel and whether its reward was already claimed. The done flag is always
    // reset, so ready() turns true only through what happens afterwards.
    void setDay(int channel, bool claimed) {
        data().setIntergerWithKey(keys::kEventShare, channel);
        data().setBoolWithKey(keys::numbered(keys::kEventCell, 4), claimed);
        data().setBoolWithKey(keys::numbered(keys::kEventDone, 4), false);
    }
    bool ready() { return data().getBoolWithKey(keys::numbered(keys::kEventDone, 4)); }
};

TEST_F(ShareManagerHelperTest, EachChannelCallsItsHostMethod) {
    struct Row {
        int channel;
        HostMethodId method;
        bool sharesText;
    };
    const Row rows[] = {
        {1, HostMethodId::OnFacebook, true},  {2, HostMethodId::OnTwitter, true}, {3, HostMethodId::OnMail, true},
        {4, HostMethodId::OnFeedback, false}, {5, HostMethodId::OnRate, false},
    };
    // With the day already claimed, none of the shares below can make the reward ready, which
    // leaves the host call as the one thing tested.
    setDay(2, true);
    for (const Row& row : rows) {
        host_->clear();
        ShareManagerHelper::getInstance()->onShare(row.channel);
        // Fatal, because front() on an empty record would be undefined.
        ASSERT_EQ(methods(), std::vector<HostMethodId>{row.method}) << row.channel;
        const HostCall& call = host_->calls().front();
        if (row.sharesText) {
            ASSERT_EQ(call.args.size(), 2u);
            // std::get throws if the argument holds another type, so the type is checked along
            // with the value.
            EXPECT_EQ(std::get<std::string>(call.args[0]), "My Best Friend Forever, My Angel!");
            EXPECT_FALSE(std::get<bool>(call.args[1]));
        } else {
            EXPECT_TRUE(call.args.empty());
        }
    }
}

TEST_F(ShareManagerHelperTest, AnUnknownChannelDoesNothingButLog) {
    setDay(1, false);
    // Channels run from 1 to 5; 0 and 6 are the nearest values outside.
    for (int channel : {0, 6, -1, 500}) {
        qe::LogCapture log;
        ShareManagerHelper::getInstance()->onShare(channel);
        EXPECT_EQ(log.lineCount(), 1) << channel;
    }
    EXPECT_TRUE(host_->calls().empty());
    EXPECT_FALSE(ready());
}

// Three things must hold: a channel is set for the day, the shared one equals it, and the reward
// is unclaimed. Day 2 with share 2 is ready and posts one event; share 3 on that day, or share 2
// after the claim, changes nothing.
TEST_F(ShareManagerHelperTest, OnlyTheChannelOfTheDayBeforeTheClaimMakesTheRewardReady) {
    struct Row {
        int dayChannel;
        bool claimed;
        int shared;
        bool becomesReady;
    };
    const Row rows[] = {
        {2, false, 2, true},   // Twitter on the Twitter day
        {2, false, 3, false},  // mail on the Twitter day
        {2, false, 1, false}, {1, false, 1, true}, {3, false, 3, true}, {2, true, 2, false},  // already claimed today
    };
    for (const Row& row : rows) {
        setDay(row.dayChannel, row.claimed);
        // Emptied for each row, so the count below is that row's alone.
        events_.posted.clear();
        ShareManagerHelper::getInstance()->checkShareOnDay(row.shared);
        EXPECT_EQ(ready(), row.becomesReady) << row.dayChannel << " " << row.shared;
        EXPECT_EQ(events_.posted.size(), row.becomesReady ? 1u : 0u);
    }
}

TEST_F(ShareManagerHelperTest, MailCountsAtOnceOnTheMailDay) {
    setDay(3, false);
    // No confirmation follows for mail: onShare itself marks the reward ready and posts the event.
    ShareManagerHelper::getInstance()->onShare(3);
    EXPECT_TRUE(ready());
    EXPECT_EQ(events_.posted, std::vector<std::string>{"event.updatebt"});
}

TEST_F(ShareManagerHelperTest, TwitterWaitsForTheHostsConfirmation) {
    setDay(2, false);
    ShareManagerHelper::getInstance()->onShare(2);
    EXPECT_FALSE(ready()) << "a share screen opened is not a share made";
    // The same callback name that Java uses, with the channel as its argument. It runs at once on
    // this thread, and its number has to match the day's channel 2.
    EXPECT_TRUE(HostCallbacks::invoke("checkShareOnDayAvailabelBridge", 2));
    EXPECT_TRUE(ready());
    EXPECT_EQ(events_.posted, std::vector<std::string>{"event.updatebt"});
}

}  // namespace
