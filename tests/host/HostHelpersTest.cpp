// What each of the game's host operations sends to the host: method, signature and arguments, as
// the recording bridge sees them.

#include <functional>
#include <string>
#include <vector>

#include "engine/app/MessageBox.h"
#include "engine/core/Log.h"
#include "host/GAHelper.h"
#include "host/GPGHelper.h"
#include "host/KyRecordHelper.h"
#include "host/KyTalkingHelper.h"
#include "host/TolUtils.h"
#include "host/UtilityLocalNotification.h"
#include "host/VideoQCHelper.h"
#include "tests/host/HostFixture.h"

namespace {

using hosttest::HostTest;
using M = HostMethodId;

// A table pairs each host operation with the exact calls it should send, and one test runs the
// whole table against the recording host. The tests after it take the operations whose calls
// depend on an answer from the host, such as recording and leaderboards, and check both sides of
// the answer. The last ones replace the recorder with a bridge that does nothing, or with none.
// Throughout, the recorder's call list is compared as a whole, so an extra, missing or reordered
// call fails as well.
struct Row {
    const char* operation;
    // Held as a function so that the operation runs only after the recorder has been cleared for
    // its row.
    std::function<void()> run;
    // An empty list means that the operation must send nothing to the host.
    std::vector<HostCall> expected;
};

const char* const kShareText = "My Best Friend Forever, My Angel!";

// Some operations share one host method: startTalking and startChatling both send StartRecord, and
// showVideoAds and onVideoVC both send ShowVideoAds. In the expected calls, the third value of a
// question is the answer the recorder gave, false unless a test sets another. The operations that
// branch on an answer, like startRecord and showLeaderboard, have tests of their own below.
std::vector<Row> rows() {
    return {
        {"TolUtils::onFacebook",
         [] { TolUtils::onFacebook(kShareText, false); },
         {{M::OnFacebook, {std::string(kShareText), false}}}},
        {"TolUtils::onTwitter",
         [] { TolUtils::onTwitter(kShareText, false); },
         {{M::OnTwitter, {std::string(kShareText), false}}}},
        {"TolUtils::onMail",
         [] { TolUtils::onMail(kShareText, true); },
         {{M::OnMail, {std::string(kShareText), true}}}},
        {"TolUtils::onFeedback", [] { TolUtils::onFeedback(); }, {{M::OnFeedback, {}}}},
        {"TolUtils::onRate", [] { TolUtils::onRate(); }, {{M::OnRate, {}}}},
        {"TolUtils::onBackPressed", [] { TolUtils::onBackPressed(); }, {{M::OnBackPressed, {}}}},
        {"TolUtils::startTalking", [] { TolUtils::startTalking(); }, {{M::StartRecord, {}}}},
        {"TolUtils::stopTalking", [] { TolUtils::stopTalking(); }, {{M::StopRecord, {}}}},
        {"TolUtils::showVideoAds", [] { TolUtils::showVideoAds(); }, {{M::ShowVideoAds, {}}}},
        {"TolUtils::isNgonNguViet", [] { TolUtils::isNgonNguViet(); }, {{M::IsVietnameseOnDevice, {}, false}}},
        {"TolUtils::isLollipopAndAbove", [] { TolUtils::isLollipopAndAbove(); }, {{M::IsLollipopAndAbove, {}, false}}},
        {"KyTalkingHelper::startChatling", [] { KyTalkingHelper::startChatling(); }, {{M::StartRecord, {}}}},
        {"KyTalkingHelper::stopChatling",
         [] { KyTalkingHelper::getInstance()->stopChatling(); },
         {{M::StopRecord, {}}}},
        {"KyTalkingHelper::initTalking", [] { KyTalkingHelper::initTalking(); }, {}},
        {"VideoQCHelper::onVideoVC", [] { VideoQCHelper::getInstance()->onVideoVC(); }, {{M::ShowVideoAds, {}}}},
        {"VideoQCHelper::initVideoVC", [] { VideoQCHelper::initVideoVC(); }, {}},
        {"GAHelper::report",
         [] { GAHelper::report("Room 1", "", ""); },
         {{M::TrackEvent, {std::string("Room 1"), std::string(), std::string()}}}},
        {"GPGHelper::doSignIn", [] { GPGHelper::doSignIn(); }, {}},
        {"GPGHelper::isSignIn", [] { GPGHelper::isSignIn(); }, {{M::IsSignedIn, {}, false}}},
        {"KyRecordHelper::stopRecord", [] { KyRecordHelper::stopRecord(); }, {}},
        {"KyRecordHelper::showVideo", [] { KyRecordHelper::showVideo(); }, {}},
        {"UtilityLocalNotification::pushLocalNotification",
         [] {
             // The month goes to the host as it was given, still counted from 0: 11 stays 11, and
             // turning it into December is the receiving host's work.
             UtilityLocalNotification::pushLocalNotification("I'm hungry. Please feed me!", 2026, 11, 20, 23, 52, 49, 0,
                                                             3);
         },
         {{M::PushLocalNotification, {std::string("I'm hungry. Please feed me!"), 2026, 11, 20, 23, 52, 49, 0, 3}}}},
        {"UtilityLocalNotification::unPushLocalNotification",
         [] { UtilityLocalNotification::unPushLocalNotification(6); },
         {{M::UnPushLocalNotification, {6}}}},
    };
}

TEST_F(HostTest, EachOperationSendsItsHostMethodWithItsArguments) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.operation);
        // Drops the calls of the row before, as the comparison below covers the full list.
        host_->clear();
        row.run();
        EXPECT_EQ(host_->calls(), row.expected);
    }
}

TEST_F(HostTest, HostMethodsCarryTheirClassPathsAndSignatures) {
    struct Expected {
        M id;
        const char* classPath;
        const char* name;
        const char* signature;
    };
    const Expected table[] = {
        {M::OnFacebook, "com/tolvana/quillo/TolUtils", "onFacebook", "(Ljava/lang/String;Z)V"},
        {M::OnTwitter, "com/tolvana/quillo/TolUtils", "onTwitter", "(Ljava/lang/String;Z)V"},
        {M::OnMail, "com/tolvana/quillo/TolUtils", "onMail", "(Ljava/lang/String;Z)V"},
        {M::OnFeedback, "com/tolvana/quillo/TolUtils", "onFeedback", "()V"},
        {M::OnRate, "com/tolvana/quillo/TolUtils", "onRate", "()V"},
        {M::OnBackPressed, "com/tolvana/quillo/TolUtils", "onBackPressed", "()V"},
        {M::StartRecord, "com/tolvana/quillo/TolUtils", "startRecord", "()V"},
        {M::StopRecord, "com/tolvana/quillo/TolUtils", "stopRecord", "()V"},
        {M::ShowVideoAds, "com/tolvana/quillo/TolUtils", "showVideoAds", "()V"},
        {M::IsVietnameseOnDevice, "com/tolvana/quillo/TolUtils", "isVietnameseOnDevice", "()Z"},
        {M::IsLollipopAndAbove, "com/tolvana/quillo/TolUtils", "isLollipopAndAbove", "()Z"},
        {M::ShowVideoOverlay, "com/tolvana/quillo/TolUtils", "showVideoOverlay", "()V"},
        {M::TrackEvent, "com/tolvana/quillo/GAManager", "trackEvent",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
        {M::IsSignedIn, "com/tolvana/quillo/GPGHelper", "isSignedIn", "()Z"},
        {M::ShowLeaderboard, "com/tolvana/quillo/GPGHelper", "showLeaderboard", "(Ljava/lang/String;)V"},
        {M::ReportScore, "com/tolvana/quillo/GPGHelper", "reportScore", "(Ljava/lang/String;I)V"},
        {M::PushLocalNotification, "com/tolvana/quillo/UtilityLocalNotification", "pushLocalNotification",
         "(Ljava/lang/String;IIIIIIII)V"},
        {M::UnPushLocalNotification, "com/tolvana/quillo/UtilityLocalNotification", "unPushLocalNotification", "(I)V"},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        const HostMethod& m = hostMethod(e.id);
        EXPECT_EQ(m.classPath, e.classPath);
        EXPECT_EQ(m.name, e.name);
        EXPECT_EQ(m.signature, e.signature);
        // The lookup back to the id uses the name alone, without the class path, so two host
        // methods must not share a name even in different classes.
        EXPECT_EQ(findHostMethod(e.name), e.id);
    }
}

TEST_F(HostTest, QuestionsGiveTheHostsAnswer) {
    host_->setAnswer(M::IsVietnameseOnDevice, true);
    host_->setAnswer(M::IsSignedIn, true);
    EXPECT_TRUE(TolUtils::isNgonNguViet());
    // This question was given no answer, so the recorder's default of false comes through; an
    // answer set for one method doesn't affect another.
    EXPECT_FALSE(TolUtils::isLollipopAndAbove());
    EXPECT_TRUE(GPGHelper::isSignIn());
}

TEST_F(HostTest, RecordingStartsOnlyWhereTheDeviceCanRecord) {
    KyRecordHelper::startRecord();
    // The question itself is recorded, and the false answer stops the operation before
    // ShowVideoOverlay.
    EXPECT_EQ(host_->calls(), (std::vector<HostCall>{{M::IsLollipopAndAbove, {}, false}}));

    host_->clear();
    host_->setAnswer(M::IsLollipopAndAbove, true);
    KyRecordHelper::getInstance()->startRecord();
    EXPECT_EQ(host_->calls(), (std::vector<HostCall>{{M::IsLollipopAndAbove, {}, true}, {M::ShowVideoOverlay, {}}}));
    // Asking for the overlay doesn't yet count as recording.
    EXPECT_FALSE(KyRecordHelper::getBoolRecording());
}

TEST_F(HostTest, LeaderboardNeedsASignedInPlayer) {
    // "User not signed in." is a system message box of the engine's, not a call into the host.
    std::vector<qe::MessageBoxText> boxes;
    // The presenter writes to a local vector in place of opening a real box. The previous one is
    // kept so that it can be put back.
    qe::MessageBoxPresenter previous =
        qe::setMessageBoxPresenter([&boxes](const qe::MessageBoxText& box) { boxes.push_back(box); });
    const std::string id(GPGHelper::getLeaderboardId(4));
    GPGHelper::showLeaderboard(id);
    GPGHelper::reportScore(id, 17);
    // Has to happen before the test ends, since the presenter refers to boxes, which is destroyed
    // with the test body.
    qe::setMessageBoxPresenter(std::move(previous));
    // Both operations ask whether the player is signed in, and after a false answer neither passes
    // anything on.
    EXPECT_EQ(host_->calls(), (std::vector<HostCall>{
                                  {M::IsSignedIn, {}, false},
                                  {M::IsSignedIn, {}, false},
                              }));
    // Two operations were refused but only one box appeared: showLeaderboard tells the player,
    // while reportScore gives up silently.
    EXPECT_EQ(boxes, (std::vector<qe::MessageBoxText>{{"Quillo", "User not signed in."}}));

    host_->clear();
    host_->setAnswer(M::IsSignedIn, true);
    GPGHelper::showLeaderboard(id);
    GPGHelper::reportScore(id, 17);
    // The sign-in question comes before each operation, so the answer isn't remembered from one
    // call to the next.
    EXPECT_EQ(host_->calls(), (std::vector<HostCall>{
                                  {M::IsSignedIn, {}, true},
                                  {M::ShowLeaderboard, {id}},
                                  {M::IsSignedIn, {}, true},
                                  {M::ReportScore, {id, 17}},
                              }));
}

TEST_F(HostTest, EachMiniGameHasItsOwnLeaderboard) {
    std::vector<std::string> ids;
    // Games are numbered from 1, and the id has to lead back to the same number.
    for (int game = 1; game <= GPGHelper::kGameCount; ++game) {
        const std::string id(GPGHelper::getLeaderboardId(game));
        EXPECT_FALSE(id.empty());
        EXPECT_EQ(GPGHelper::getGameIndexOfLeaderboard(id), game);
        // Each new id is compared with all the earlier ones, so two games can't share a
        // leaderboard.
        for (const std::string& other : ids) EXPECT_NE(id, other);
        ids.push_back(id);
    }
    qe::LogCapture log;
    // 0 and 7 lie on either side of the valid range; each gives an empty id and one line in the
    // log.
    EXPECT_TRUE(GPGHelper::getLeaderboardId(0).empty());
    EXPECT_TRUE(GPGHelper::getLeaderboardId(7).empty());
    EXPECT_EQ(log.lineCount(), 2);
    // 0 stands for "no game", which is unambiguous because the numbering starts at 1.
    EXPECT_EQ(GPGHelper::getGameIndexOfLeaderboard("elsewhere"), 0);
}

TEST_F(HostTest, AMissingLeaderboardIdSendsNothing) {
    // The player is signed in here, so only the missing id can be what stops the calls.
    host_->setAnswer(M::IsSignedIn, true);
    qe::LogCapture log;
    GPGHelper::showLeaderboard("");
    GPGHelper::reportScore("", 5);
    // Even the sign-in question is absent, which shows that the id is checked first.
    EXPECT_TRUE(host_->calls().empty());
    EXPECT_EQ(log.lineCount(), 2);
}

TEST_F(HostTest, WithoutAHostEveryCallDoesNothingAndLogsOncePerMethod) {
    HostBridge::install(std::make_shared<NullHostBridge>());
    qe::LogCapture log;
    EXPECT_FALSE(TolUtils::isNgonNguViet());
    EXPECT_FALSE(TolUtils::isNgonNguViet());
    TolUtils::startTalking();
    TolUtils::startTalking();
    GPGHelper::showLeaderboard(GPGHelper::getLeaderboardId(1));  // asks isSignedIn, then the message box
    // Six calls give four lines: one for isVietnameseOnDevice, one for startRecord, one for
    // isSignedIn and one for the message box. The repeated calls add none.
    EXPECT_EQ(log.lineCount(), 4) << log.text();
    EXPECT_TRUE(log.contains("isVietnameseOnDevice"));
    EXPECT_TRUE(log.contains("startRecord"));
}

TEST_F(HostTest, InstallingNoBridgeFallsBackToOneThatDoesNothing) {
    // install hands back the bridge that was in force before, here the fixture's recorder.
    EXPECT_EQ(HostBridge::install(nullptr), host_);
    // installed() reports null although calls still work, so a null here doesn't mean that the
    // helpers can't be used.
    EXPECT_EQ(HostBridge::installed(), nullptr);
    qe::LogCapture quiet;
    TolUtils::onRate();
    // With nobody to answer, a question gives false, so the player counts as signed out.
    EXPECT_FALSE(GPGHelper::isSignIn());
    // The recorder is still alive through host_, but the calls above no longer reach it.
    EXPECT_TRUE(host_->calls().empty());
}

}  // namespace
