// The recording bridge: the record in order, the JSON lines of a dump, answers, and passing calls on.

#include <memory>
#include <string>
#include <vector>

#include "host/DesktopHost.h"
#include "host/GPGHelper.h"
#include "host/RecordingHost.h"
#include "host/TolUtils.h"
#include "host/UtilityLocalNotification.h"
#include "tests/host/HostFixture.h"

namespace {

using hosttest::HostTest;
using M = HostMethodId;

// The record holds the host's method and not the helper's name: stopTalking appears as StopRecord
// and startTalking as StartRecord.
TEST_F(HostTest, CallsAreKeptInTheOrderTheyWereMade) {
    TolUtils::stopTalking();
    TolUtils::onRate();
    TolUtils::startTalking();
    const std::vector<HostCall>& calls = host_->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, M::StopRecord);
    EXPECT_EQ(calls[1].method, M::OnRate);
    EXPECT_EQ(calls[2].method, M::StartRecord);
    EXPECT_EQ(host_->callsOf(M::StartRecord).size(), 1u);
}

// takeCalls hands the calls over and empties the record, while calls() only looks at it. Later
// calls therefore start again at index 0.
TEST_F(HostTest, TakingTheCallsStartsANewRecord) {
    TolUtils::onRate();
    EXPECT_EQ(host_->takeCalls().size(), 1u);
    EXPECT_TRUE(host_->calls().empty());
    TolUtils::onFeedback();
    const std::vector<HostCall> second = host_->takeCalls();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].method, M::OnFeedback);
}

// The first text holds quotes, a line break and a backslash, which must come out as two-character
// escapes so that the call stays on one line. The expected texts are raw literals, so their
// backslashes are literal. A "result" appears only for the method that returns something, and
// Vietnamese letters stay plain UTF-8.
TEST_F(HostTest, EachCallIsOneJsonLine) {
    TolUtils::onFacebook("Say \"hi\"\n\\ to Heo", false);
    TolUtils::isNgonNguViet();
    UtilityLocalNotification::pushLocalNotification("Heo nhớ bạn rất nhiều :X", 2026, 11, 21, 15, 0, 0, 172800000, 7);
    const std::vector<HostCall> calls = host_->takeCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].toJson(),
              R"({"class":"com/tolvana/quillo/TolUtils","method":"onFacebook","signature":"(Ljava/lang/String;Z)V",)"
              R"("args":["Say \"hi\"\n\\ to Heo",false]})");
    EXPECT_EQ(calls[1].toJson(),
              R"({"class":"com/tolvana/quillo/TolUtils","method":"isVietnameseOnDevice","signature":"()Z",)"
              R"("args":[],"result":false})");
    EXPECT_EQ(calls[2].toJson(),
              R"({"class":"com/tolvana/quillo/UtilityLocalNotification","method":"pushLocalNotification",)"
              R"("signature":"(Ljava/lang/String;IIIIIIII)V","args":["Heo nhớ bạn rất nhiều :X",2026,11,21,15,0,0,)"
              R"(172800000,7]})");
}

TEST_F(HostTest, JsonLinesStayValidForControlAndBrokenBytes) {
    // The literal is split because a hex escape takes in the hex digits that follow: "\x01b" would
    // be the single byte 1B.
    TolUtils::onMail(
        "a\x01"
        "b\xff"
        "c",
        false);
    const std::string line = host_->takeCalls().at(0).toJson();
    // The control character escaped, the stray byte as U+FFFD (written as UTF-8).
    EXPECT_NE(line.find("\"a\\u0001b\xef\xbf\xbd"
                        "c\""),
              std::string::npos)
        << line;
}

// Shows that an inner bridge gets each call and its answer is the one used, while the outer one
// still records both.
TEST_F(HostTest, WithAnInnerBridgeCallsArePassedOnAndItAnswers) {
    auto desktop = std::make_shared<DesktopHost>();
    auto recording = std::make_shared<RecordingHost>(desktop);
    HostBridge::install(recording);
    // If this false were used, reportScore would stop after the sign-in check and the second
    // expected call would be missing.
    recording->setAnswer(M::IsSignedIn, false);  // the table is not asked when there is an inner bridge

    GPGHelper::reportScore(GPGHelper::getLeaderboardId(2), 31);
    UtilityLocalNotification::pushLocalNotification("I need a bath!", 2026, 11, 21, 3, 0, 0, 0, 6);

    // The third field of a HostCall is the answer: true here, from the desktop host.
    EXPECT_EQ(recording->calls(),
              (std::vector<HostCall>{
                  {M::IsSignedIn, {}, true},
                  {M::ReportScore, {std::string(GPGHelper::getLeaderboardId(2)), 31}},
                  {M::PushLocalNotification, {std::string("I need a bath!"), 2026, 11, 21, 3, 0, 0, 0, 6}},
              }));
    // The desktop host's own state proves the calls arrived: score 31 is its best, and the
    // notification is filed under 6, the last argument.
    EXPECT_EQ(desktop->bestScore(GPGHelper::getLeaderboardId(2)), 31);
    EXPECT_EQ(desktop->notifications().count(6), 1u);
}

}  // namespace
