#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "host/RecordingHost.h"
#include "pet/PetPerCent.h"
#include "pet/PushLocalHelper.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/ZoDate.h"
#include "support/GameTestSupport.h"

namespace {

// The reminder texts as the game's design gives them, by id: Vietnamese, English. Message 5 in
// English has the typographic apostrophe.
struct ReminderText {
    int id;
    const char* vietnamese;
    const char* english;
};
const ReminderText kReminderTexts[] = {
    {1, "Này, Heo dậy rồi nè. Bật đèn cho heo đi!", "hey, I just got up. Turn the light on for me, please!"},
    {2, "Bùn ngủ quá, tắt đèn giúp heo với!", "I'm sleepy. Please turn off the light!"},
    {3, "huhu, heo đói, heo thèm ăn!!!", "I'm hungry. Please feed me!"},
    {4, "Heo muốn đi vệ sinh quá!", "I have to take a leak!"},
    {5, "Bạn đang làm gì đấy? Vào chơi cùng heo đi!", "I\u2019m so sad. How ugly I am!"},
    {6, "Heo mún đi tắm rùi bạn ơi !", "I need a bath!"},
    {7, "Heo nhớ bạn rất nhiều :X", "I miss you so much!"},
};

const char* expectedText(int id, bool vietnamese) {
    for (const ReminderText& t : kReminderTexts)
        if (t.id == id) return vietnamese ? t.vietnamese : t.english;
    return "";
}

// A reminder as the host received it, with its time turned back into seconds from the start.
struct Sent {
    std::string text;
    ZoDate when;
    int repeatMs;
    int id;
};

class PushLocalHelperTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.ok());
        KyLib::isCancelPush = false;
        setNow(10, 0, 0);
    }
    void TearDown() override { KyLib::isCancelPush = false; }

    // 20 June 2026 at the given local time (summer time in Berlin).
    void setNow(int hour, int minute, int second) {
        clock_->set(gametest::localTime(2026, 6, 20, hour, minute, second));
        start_ = ZoDate::getCurrentDate();
    }

    void setNeeds(double rest, double clean, double cheer, double toilet, double fullness, bool asleep) {
        using Need = PetPerCent::Need;
        gametest::setNeed(Need::Sleep, rest);
        gametest::setNeed(Need::Ban, clean);
        gametest::setNeed(Need::Buon, cheer);
        gametest::setNeed(Need::Vesinh, toilet);
        gametest::setNeed(Need::No, fullness);
        DataManager::getInstance()->setBoolWithKey(keys::kPetIsSleep, asleep);
    }

    std::vector<Sent> pushed() const {
        std::vector<Sent> out;
        for (const HostCall& call : host_->callsOf(HostMethodId::PushLocalNotification)) {
            Sent s;
            s.text = std::get<std::string>(call.args[0]);
            s.when.year = std::get<int>(call.args[1]) - 1900;
            s.when.month = std::get<int>(call.args[2]);
            s.when.day = std::get<int>(call.args[3]);
            s.when.hour = std::get<int>(call.args[4]);
            s.when.minute = std::get<int>(call.args[5]);
            s.when.second = std::get<int>(call.args[6]);
            s.repeatMs = std::get<int>(call.args[7]);
            s.id = std::get<int>(call.args[8]);
            out.push_back(s);
        }
        return out;
    }
    int secondsAhead(const Sent& s) const { return s.when - start_; }

    // The zone first: it is in force for all the rest and put back last.
    gametest::ScopedTimeZone zone_{GetParam()};
    gametest::FreshStore store_;
    gametest::ScopedVirtualClock clock_{0};  // set by setNow
    std::shared_ptr<RecordingHost> host_ = std::make_shared<RecordingHost>();
    gametest::ScopedHost hostInForce_{host_};
    ZoDate start_;
};

TEST_P(PushLocalHelperTest, SchedulesOneReminderPerNeedWhenItRunsOutThenTheDailyOne) {
    setNeeds(/*rest*/ 30, /*clean*/ 21, /*cheer*/ 60, /*toilet*/ 50, /*fullness*/ 40, /*asleep*/ true);
    PushLocalHelper::getInstance()->startPush();
    std::vector<Sent> sent = pushed();
    ASSERT_EQ(sent.size(), 6u);  // one rest reminder, four other needs, the daily one
    const std::pair<int, int> expected[] = {
        {1, 7560},   // (100 - 30) x 108, when rest will be full
        {3, 7200},   // 40 x 180
        {4, 7200},   // 50 x 144
        {5, 10800},  // 60 x 180
        {6, 3024},   // 21 x 144: 21 is not low
    };
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(sent[i].id, expected[i].first);
        EXPECT_EQ(secondsAhead(sent[i]), expected[i].second) << "reminder " << sent[i].id;
        EXPECT_EQ(sent[i].repeatMs, 0);
        EXPECT_EQ(sent[i].text, expectedText(sent[i].id, false));
    }
    // 10:00 now: the daily reminder is today at 15:00, repeated every two days.
    EXPECT_EQ(sent[5].id, 7);
    EXPECT_EQ(sent[5].when.toString(), "126 5 20 15 0 0");
    EXPECT_EQ(sent[5].repeatMs, 172800000);
    EXPECT_EQ(sent[5].text, "I miss you so much!");
}

TEST_P(PushLocalHelperTest, RestReminderDependsOnSleep) {
    setNeeds(100, 50, 50, 50, 50, false);
    PushLocalHelper::getInstance()->startPush();
    Sent awake = pushed().front();
    EXPECT_EQ(awake.id, 2);
    EXPECT_EQ(secondsAhead(awake), 18000);

    host_->clear();
    setNeeds(100, 50, 50, 50, 50, true);
    PushLocalHelper::getInstance()->startPush();
    Sent asleep = pushed().front();
    EXPECT_EQ(asleep.id, 1);
    EXPECT_EQ(secondsAhead(asleep), 0);
}

TEST_P(PushLocalHelperTest, EveryReminderCarriesItsTextInTheDevicesLanguage) {
    for (bool vietnamese : {false, true}) {
        for (bool asleep : {false, true}) {  // the rest reminder is id 2 awake, id 1 asleep
            SCOPED_TRACE(std::string(vietnamese ? "Vietnamese" : "English") + (asleep ? ", asleep" : ", awake"));
            host_->clear();
            host_->setAnswer(HostMethodId::IsVietnameseOnDevice, vietnamese);
            setNeeds(50, 50, 50, 50, 50, asleep);
            PushLocalHelper::getInstance()->startPush();
            const std::vector<Sent> sent = pushed();
            ASSERT_EQ(sent.size(), 6u);
            for (const Sent& s : sent) EXPECT_EQ(s.text, expectedText(s.id, vietnamese)) << "reminder " << s.id;
        }
    }
}

// Each low need draws its own number from the shared generator, in the order rest, fullness,
// toilet, cheerfulness, cleanliness: the delay is ((r mod 10) + K) points at the need's rate. The
// store draws from the same generator when it writes the needs, so the five draws are found as the
// last ones before the draw that follows the scheduling.
TEST_P(PushLocalHelperTest, LowNeedsDrawTheirDelaysFromTheSharedGeneratorInOrder) {
    for (std::uint64_t seed : {1u, 77u, 20261223u}) {
        SCOPED_TRACE(seed);
        host_->clear();
        setNeeds(/*rest*/ 4, /*clean*/ 20, /*cheer*/ 10, /*toilet*/ 0, /*fullness*/ 7, false);
        qe::Random::shared().seed(seed);
        PushLocalHelper::getInstance()->startPush();
        const std::uint32_t next = qe::Random::shared().nextUint32();
        const std::vector<Sent> sent = pushed();
        ASSERT_EQ(sent.size(), 6u);

        qe::Random replay;
        replay.seed(seed);
        std::vector<std::uint32_t> stream;
        while (stream.size() < 100000 && (stream.empty() || stream.back() != next))
            stream.push_back(replay.nextUint32());
        ASSERT_GE(stream.size(), 6u);
        ASSERT_EQ(stream.back(), next);
        const std::uint32_t* r = &stream[stream.size() - 6];  // rest, fullness, toilet, cheerfulness, cleanliness
        auto points = [](std::uint32_t draw, int base) { return static_cast<int>(draw % 10u) + base; };
        EXPECT_EQ(sent[0].id, 2);
        EXPECT_EQ(secondsAhead(sent[0]), points(r[0], 15) * 180);
        EXPECT_EQ(secondsAhead(sent[1]), points(r[1], 12) * 180);
        EXPECT_EQ(secondsAhead(sent[2]), points(r[2], 17) * 144);
        EXPECT_EQ(secondsAhead(sent[3]), points(r[3], 12) * 180);
        EXPECT_EQ(secondsAhead(sent[4]), points(r[4], 12) * 144);
    }
}

TEST_P(PushLocalHelperTest, LowNeedsGetAShortRandomDelayOrTheFiftyPointOne) {
    qe::Random::shared().seed(qe::Random::kDefaultSeed);
    setNeeds(50, 15, 50, 50, /*fullness*/ 5, false);
    PushLocalHelper::getInstance()->startPush();
    std::vector<Sent> sent = pushed();
    int fullness = secondsAhead(sent[1]);
    EXPECT_GE(fullness, 12 * 180);
    EXPECT_LE(fullness, 21 * 180);
    EXPECT_EQ(fullness % 180, 0);
    int clean = secondsAhead(sent[4]);  // 15 is low for cleanliness
    EXPECT_GE(clean, 12 * 144);
    EXPECT_LE(clean, 21 * 144);

    host_->clear();
    KyLib::isCancelPush = true;
    setNeeds(50, 15, 50, 50, 5, false);
    PushLocalHelper::getInstance()->startPush();
    sent = pushed();
    EXPECT_EQ(secondsAhead(sent[1]), 50 * 180);
    EXPECT_EQ(secondsAhead(sent[4]), 50 * 144);
}

TEST_P(PushLocalHelperTest, DailyReminderMovesToTomorrowFromThreeOClock) {
    const struct {
        int hour, minute, second;
        const char* expected;
    } cases[] = {
        {14, 30, 0, "126 5 20 15 0 0"},
        {14, 59, 59, "126 5 20 15 0 0"},
        {15, 0, 0, "126 5 21 15 0 0"},
        {22, 0, 0, "126 5 21 15 0 0"},
    };
    for (const auto& c : cases) {
        host_->clear();
        setNow(c.hour, c.minute, c.second);
        setNeeds(50, 50, 50, 50, 50, false);
        PushLocalHelper::getInstance()->startPush();
        EXPECT_EQ(pushed().back().when.toString(), c.expected) << c.hour << ":" << c.minute << ":" << c.second;
    }
}

TEST_P(PushLocalHelperTest, VietnameseTextsWhenTheDeviceSaysSo) {
    host_->setAnswer(HostMethodId::IsVietnameseOnDevice, true);
    setNeeds(50, 50, 50, 50, 50, false);
    PushLocalHelper::getInstance()->startPush();
    std::vector<Sent> sent = pushed();
    EXPECT_EQ(sent[1].text, "huhu, heo đói, heo thèm ăn!!!");
    EXPECT_EQ(sent[5].text, "Heo nhớ bạn rất nhiều :X");
}

TEST_P(PushLocalHelperTest, CancelRemovesTheNeedRemindersInOrderAndKeepsTheDailyOne) {
    PushLocalHelper::getInstance()->cancelPush();
    std::vector<HostCall> calls = host_->callsOf(HostMethodId::UnPushLocalNotification);
    ASSERT_EQ(calls.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(std::get<int>(calls[static_cast<std::size_t>(i)].args[0]), i + 1);
}

INSTANTIATE_TEST_SUITE_P(TimeZones, PushLocalHelperTest, ::testing::Values("UTC", "Europe/Berlin"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             return std::string(p.param[0] == 'U' ? "Utc" : "Berlin");
                         });

}  // namespace
