/*
 * Drives PetMood through simulated time and checks which animation, flag, sound and HUD refresh
 * each state of the needs leads to. A test stores needs and switches, enters a room, then moves
 * clock and frames together with `run`; the mood reads the stored needs and calls a recording
 * host, whose lists and counters are compared at the end. Needs drain as the clock moves, so
 * values exactly at a threshold are only good before the first frame. Most runs stop half a second
 * or a second short of an event, then step onto it, which pins down its time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PetFixture.h"
#include "pet/PetMood.h"
#include "state/KySoundManager.h"

namespace {

using Need = PetPerCent::Need;

// Records what the mood logic asks of its room.
class FakeRoom : public PetMoodHost {
public:
    // Calls are kept in order with repeats, so a test can tell a need shown once from one shown
    // again on a later tick.
    void playAniPet(const std::string& name) override { shown.push_back(name); }
    void setValueToLabelPerCent() override { ++hudRefreshes; }
    // The one answer the room gives back; a test changes `dialogOpen` while time runs.
    bool isDialogOpen() const override { return dialogOpen; }
    void stopKyChatling() override { ++listeningStops; }
    // Keeps the delay only and starts nothing, so the list shows what was asked for and not
    // whether listening resumed.
    void delayStartChatling(float seconds) override { listeningRestarts.push_back(seconds); }
    void reloadForToilet() override { ++toiletReloads; }
    void setSleepHintVisible(bool visible) override { sleepHint.push_back(visible); }
    void showSleeping() override { ++sleepingShown; }

    std::vector<std::string> shown;
    int hudRefreshes = 0;
    bool dialogOpen = false;
    int listeningStops = 0;
    std::vector<float> listeningRestarts;
    int toiletReloads = 0;
    std::vector<bool> sleepHint;
    int sleepingShown = 0;
};

// Adds a recording room and one mood to the home-room fixture. The mood places its timers on the
// scene, so it has to be gone before the scene is released.
class PetMoodTest : public PetRoomTest {
protected:
    // The room's entering: flags cleared, the mood shown at once, the tick every 120 s.
    PetMood& enter(int roomNumber = 1) {
        mood_ = std::make_unique<PetMood>(*room_, host_, roomNumber);
        // The flags are cleared before the mood is evaluated: setStatusOfPet sets the flag of the
        // need it shows, and clearing afterwards would wipe it.
        mood_->resetBoolIsStatusPet();
        mood_->setStatusOfPet(0.0f);
        mood_->scheduleStatusOfPet();
        return *mood_;
    }
    // The mood goes first, while `room_` still holds the scene it was built on; the base class
    // then drops the scene and resets the director.
    void TearDown() override {
        mood_.reset();
        PetRoomTest::TearDown();
    }
    // Which of the five flags are set, in the order of the needs.
    std::vector<std::string> flagsSet() {
        std::vector<std::string> set;
        for (const PetMood::NeedShow& show : PetMood::kNeeds)
            if (getBool(show.flag)) set.emplace_back(show.flag);
        return set;
    }

    // Declared before `mood_`, so that on destruction the mood goes before the host it was given.
    FakeRoom host_;
    std::unique_ptr<PetMood> mood_;
};

using Strings = std::vector<std::string>;

// The runs add up to 8 s, 23 s and finally 119 s, one second before the tick that would schedule
// the happy sounds again. The bare playedEffects() call empties the record, so that only sounds
// from the timed part count.
TEST_F(PetMoodTest, AContentPetStandsHappilyAndSaysSoAfterEightAndTwentyThreeSeconds) {
    enter();
    EXPECT_EQ(host_.shown, Strings{"Normal"});
    EXPECT_TRUE(flagsSet().empty());
    playedEffects();

    run(7.5);
    EXPECT_TRUE(playedEffects().empty());
    run(0.5);
    EXPECT_EQ(playedEffects(), Strings{"eff_Fun.mp3"});
    // Each need sound stops the host's listening and restarts it 3 s later.
    EXPECT_EQ(host_.listeningStops, 1);
    EXPECT_EQ(host_.listeningRestarts, std::vector<float>{3.0f});
    run(14.5);
    EXPECT_TRUE(playedEffects().empty());
    run(0.5);
    EXPECT_EQ(playedEffects(), Strings{"eff_Fun.mp3"});
    // Two plays in all until the next tick.
    run(96.0);
    EXPECT_TRUE(playedEffects().empty());
}

// One need at one value, with the others left at 100 by the fixture. The label becomes part of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct ThresholdCase {
    const char* label;
    Need need;
    double value;
    const char* shown;
    const char* flag;  // null: none
};

class MoodThresholds : public PetMoodTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(MoodThresholds, ANeedShowsOnlyStrictlyBelowItsThreshold) {
    const ThresholdCase& c = GetParam();
    // No frame runs between storing and entering, so 10.0 is still 10.0 when read. A single
    // half-second frame would take about 0.003 off fullness (20 points an hour) and push it under
    // its threshold.
    setNeed(c.need, c.value);
    enter();
    EXPECT_EQ(host_.shown, Strings{c.shown});
    // Comparing the whole list also proves that no second flag was set beside the expected one.
    if (c.flag) {
        EXPECT_EQ(flagsSet(), Strings{c.flag});
    } else {
        EXPECT_TRUE(flagsSet().empty());
    }
}

// Each need appears at its threshold and one hundredth below it. Cleanliness turns at 20, the
// other four at 10.
INSTANTIATE_TEST_SUITE_P(Needs, MoodThresholds,
                         ::testing::Values(ThresholdCase{"toilet_10", Need::Vesinh, 10.0, "Normal", nullptr},
                                           ThresholdCase{"toilet_9_99", Need::Vesinh, 9.99, "Wc", keys::kPetIsVesinh},
                                           ThresholdCase{"fullness_10", Need::No, 10.0, "Normal", nullptr},
                                           ThresholdCase{"fullness_9_99", Need::No, 9.99, "Hungry", keys::kPetIsDoi},
                                           ThresholdCase{"sleep_10", Need::Sleep, 10.0, "Normal", nullptr},
                                           ThresholdCase{"sleep_9_99", Need::Sleep, 9.99, "Yawn", keys::kPetIsBuonngu},
                                           ThresholdCase{"mood_10", Need::Buon, 10.0, "Normal", nullptr},
                                           ThresholdCase{"mood_9_99", Need::Buon, 9.99, "Sad", keys::kPetIsBuon},
                                           ThresholdCase{"cleanliness_20", Need::Ban, 20.0, "Normal", nullptr},
                                           ThresholdCase{"cleanliness_19_99", Need::Ban, 19.99, "Ban",
                                                         keys::kPetIsBan}),
                         [](const ::testing::TestParamInfo<ThresholdCase>& p) { return std::string(p.param.label); });

// Several needs low at once, with the one that must win. The value 5 lies below both thresholds,
// 10 and 20, so each listed need would show if it were alone.
struct RankCase {
    const char* label;
    std::vector<Need> low;  // each set to 5
    const char* shown;
    const char* flag;
};

class MoodRanking : public PetMoodTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(MoodRanking, OnlyTheHighestRankedNeedIsShown) {
    const RankCase& c = GetParam();
    for (Need n : c.low) setNeed(n, 5.0);
    enter();
    EXPECT_EQ(host_.shown, Strings{c.shown});
    EXPECT_EQ(flagsSet(), Strings{c.flag});
}

// Together the cases fix the whole order: toilet, hunger, sleep, sadness, dirt. Neighbours are
// compared in pairs, except that the toilet is set against all the others at once.
INSTANTIATE_TEST_SUITE_P(
    Needs, MoodRanking,
    ::testing::Values(
        RankCase{"hungry_and_sleepy", {Need::No, Need::Sleep}, "Hungry", keys::kPetIsDoi},
        RankCase{"hungry_and_dirty", {Need::Ban, Need::No}, "Hungry", keys::kPetIsDoi},
        RankCase{"sad_and_dirty", {Need::Ban, Need::Buon}, "Sad", keys::kPetIsBuon},
        RankCase{"sleepy_and_sad", {Need::Buon, Need::Sleep}, "Yawn", keys::kPetIsBuonngu},
        RankCase{"everything", {Need::Ban, Need::Buon, Need::Sleep, Need::No, Need::Vesinh}, "Wc", keys::kPetIsVesinh}),
    [](const ::testing::TestParamInfo<RankCase>& p) { return std::string(p.param.label); });

TEST_F(PetMoodTest, APetLeftAloneForHoursTurnsDirtyThenHungryAndStaysHungryWhileBothHold) {
    // Cleanliness loses 25 points an hour and fullness 20: from 50.4 it is below 20 after 4378 s,
    // and fullness from 50.3 below 10 after 7254 s. The other needs stay well above their
    // thresholds for 2.5 h.
    setNeed(Need::Ban, 50.4);
    setNeed(Need::No, 50.3);
    enter();
    EXPECT_EQ(host_.shown, Strings{"Normal"});

    run(2.5 * 3600, 1.0);

    // The happy pet is re-shown on every tick; the two needs only when they change.
    std::vector<std::string> changes;
    // Runs of the same name collapse into one entry, so the 37 "Normal" calls count as a single
    // change.
    for (const std::string& name : host_.shown)
        if (changes.empty() || changes.back() != name) changes.push_back(name);
    EXPECT_EQ(changes, (Strings{"Normal", "Ban", "Hungry"}));
    // Dirt is the top need on the 24 ticks from 4440 s to 7200 s but is shown on the first alone.
    // Hunger takes over at 7320 s, the first tick after 7254 s.
    EXPECT_EQ(std::count(host_.shown.begin(), host_.shown.end(), "Ban"), 1);
    EXPECT_EQ(std::count(host_.shown.begin(), host_.shown.end(), "Hungry"), 1);
    // Both hold now; hunger is shown and is the only flag.
    EXPECT_LT(PetPerCent::getInstance()->ban, 20.0f);
    // These fields hold what the last read found, not a value worked out now. The run ends on the
    // tick of 9000 s, when fullness is about 50.3 - 50 = 0.3.
    EXPECT_LT(PetPerCent::getInstance()->no, 10.0f);
    EXPECT_EQ(flagsSet(), Strings{keys::kPetIsDoi});
    // Ticks run every 120 s from entering: "Normal" on entering and on the 36 ticks up to 4320 s;
    // the dirt on the tick of 4440 s.
    EXPECT_EQ(std::count(host_.shown.begin(), host_.shown.end(), "Normal"), 1 + 36);
}

TEST_F(PetMoodTest, ASecondTickWithTheNeedUnchangedPlaysNoSound) {
    setNeed(Need::No, 5.0);
    enter();
    EXPECT_EQ(host_.shown, Strings{"Hungry"});
    playedEffects();
    // Stops one second before the tick, late enough for both plays of the hunger sound.
    run(119.0);
    EXPECT_EQ(playedEffects(), (Strings{"eff_Hungry.mp3", "eff_Hungry.mp3"}));
    const int hud = host_.hudRefreshes;

    run(1.0);  // the tick at 120 s
    // The extra refresh proves that the tick did run; without it, the silence checked below could
    // just mean that no tick came.
    EXPECT_EQ(host_.hudRefreshes, hud + 1);
    run(119.0);
    EXPECT_EQ(host_.shown, Strings{"Hungry"});
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_EQ(flagsSet(), Strings{keys::kPetIsDoi});
}

TEST_F(PetMoodTest, UpdateStatusPetDelayShowsTheNeedAfreshAndRestartsTheTick) {
    setNeed(Need::Sleep, 5.0);
    PetMood& mood = enter();
    run(100.0);
    playedEffects();
    mood.updateStatusPetDelay(0.0f);
    EXPECT_EQ(host_.shown, (Strings{"Yawn", "Yawn"}));
    run(8.0);
    EXPECT_EQ(playedEffects(), Strings{"eff_Yawn.mp3"});
    // The old tick would have come at 120 s; the restarted one comes 120 s after the restart.
    const int hud = host_.hudRefreshes;
    // Now at 219.5 s from entering. A surviving old tick would have raised the count at 120 s; the
    // new one is due at 100 + 120 = 220 s.
    run(111.5);
    EXPECT_EQ(host_.hudRefreshes, hud);
    run(0.5);
    EXPECT_EQ(host_.hudRefreshes, hud + 1);
}

// Each 30 s run covers both times at which a need sound would play, 8 s and 23 s. Listening is
// left alone too, since it is interrupted only for a sound that is really played.
TEST_F(PetMoodTest, WithTheSoundOffTheAnimationsChangeAndNoNeedSoundPlays) {
    setBool(keys::kSoundMute, true);
    setNeed(Need::Vesinh, 5.0);
    PetMood& mood = enter();
    EXPECT_EQ(host_.shown, Strings{"Wc"});
    run(30.0);
    setNeed(Need::Vesinh, 100.0);
    mood.updateStatusPetDelay(0.0f);
    EXPECT_EQ(host_.shown, (Strings{"Wc", "Normal"}));
    run(30.0);
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_EQ(host_.listeningStops, 0);
    EXPECT_TRUE(host_.listeningRestarts.empty());
}

TEST_F(PetMoodTest, AnOpenDialogSilencesTheNeedSounds) {
    setNeed(Need::Buon, 5.0);
    host_.dialogOpen = true;
    enter();
    EXPECT_EQ(host_.shown, Strings{"Sad"});
    run(30.0);
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_EQ(host_.listeningStops, 0);

    // Closed again before the second play: that one is heard.
    mood_->updateStatusPetDelay(0.0f);
    // The first play falls due here with the dialog still open and is dropped, not postponed. The
    // dialog is therefore looked at when a sound is due, not when it is scheduled.
    run(8.0);
    host_.dialogOpen = false;
    run(15.0);
    EXPECT_EQ(playedEffects(), Strings{"eff_Sad.mp3"});
}

TEST_F(PetMoodTest, ATickCancelsTheNeedSoundsNotYetPlayed) {
    setNeed(Need::Ban, 5.0);
    PetMood& mood = enter();
    run(4.0);
    mood.setStatusOfPet(0.0f);  // the need is on screen already: nothing new is scheduled
    // Ends 64 s after entering: past the plays that were due at 8 s and 23 s, but before the
    // regular tick at 120 s could add anything.
    run(60.0);
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_EQ(host_.shown, Strings{"Ban"});
}

TEST_F(PetMoodTest, StopEffPetUpdateStopsTheNeedSoundsThatArePlaying) {
    KySoundManager& sounds = *KySoundManager::getInstance();
    // The sound manager is a singleton that the fixture does not reset, so the test empties it
    // before counting names and again at the end.
    sounds.stopAllKySound();
    PetMood& mood = enter();
    sounds.playEffect("eff_Sad.mp3", true);
    sounds.playEffect("eff_touch_leg.mp3", true);
    sounds.playEffect("eff_Fun.mp3", true);
    // Both the sad and the happy sound must go although the pet is content, so the call is not
    // limited to the sound of the current mood. The touch sound is no need sound and stays.
    mood.stopEffPetUpdate();
    EXPECT_EQ(sounds.names(), Strings{"eff_touch_leg.mp3"});
    sounds.stopAllKySound();
}

TEST_F(PetMoodTest, TheTickStopsTheTickleSound) {
    KySoundManager& sounds = *KySoundManager::getInstance();
    sounds.stopAllKySound();
    PetMood& mood = enter();
    sounds.playEffect(PetMood::kTickleSound, true);
    mood.setStatusOfPet(0.0f);
    EXPECT_TRUE(sounds.names().empty());
}

// At 99.9 the evaluation still refreshes the HUD, which shows that it ran, but it leaves the
// animation to whatever the sleeping pet had. Only at 100 is the mood shown again.
TEST_F(PetMoodTest, AnAsleepPetOutsideTheBedroomKeepsItsAnimationUntilFullyRested) {
    setBool(keys::kPetIsSleep, true);
    setNeed(Need::Sleep, 99.9);
    enter(1);
    EXPECT_TRUE(host_.shown.empty());
    EXPECT_EQ(host_.hudRefreshes, 1);

    setNeed(Need::Sleep, 100.0);
    mood_->updateStatusPetDelay(0.0f);
    EXPECT_EQ(host_.shown, Strings{"Normal"});
}

TEST_F(PetMoodTest, TheBedroomShowsTheSleepingPetUntilRestReaches98) {
    // Rest rises by 100 points in 3 h while asleep: from 90 to 98 takes 864 s, so the 8th tick
    // (960 s) is the first to find the pet rested.
    setBool(keys::kPetIsSleep, true);
    setNeed(Need::Sleep, 90.0);
    enter(4);
    EXPECT_EQ(host_.sleepingShown, 1);
    EXPECT_TRUE(host_.shown.empty());
    run(840.0, 1.0);
    // One call on entering and seven on the ticks from 120 s to 840 s, where rest is about 97.8.
    // At 960 s it is about 98.9 and the happy pet is shown instead.
    EXPECT_EQ(host_.sleepingShown, 8);
    EXPECT_TRUE(host_.shown.empty());
    run(120.0, 1.0);
    EXPECT_EQ(host_.sleepingShown, 8);
    EXPECT_EQ(host_.shown, Strings{"Normal"});
}

// The hint is sent on each evaluation in the bedroom, hidden as well as visible: false at exactly
// 20, true at 19.99.
TEST_F(PetMoodTest, TheBedroomLampHintFollowsRestBelow20) {
    setNeed(Need::Sleep, 20.0);
    PetMood& mood = enter(4);
    setNeed(Need::Sleep, 19.99);
    mood.setStatusOfPet(0.0f);
    EXPECT_EQ(host_.sleepHint, (std::vector<bool>{false, true}));
    // The living room has no lamp.
    PetMood living(*room_, host_, 1);
    // Both moods report to the same host, so an unchanged list size proves that room 1 sent no
    // hint at all.
    living.setStatusOfPet(0.0f);
    EXPECT_EQ(host_.sleepHint.size(), 2u);
}

// Hunger is low as well, yet neither it nor the toilet leaves an animation, flag or sound: the
// reload replaces the whole display of needs.
TEST_F(PetMoodTest, TheBathroomSendsAPetThatNeedsTheToiletToTheToiletInsteadOfAnAnimation) {
    setNeed(Need::Vesinh, 9.0);
    setNeed(Need::No, 5.0);
    enter(3);
    EXPECT_EQ(host_.toiletReloads, 1);
    EXPECT_TRUE(host_.shown.empty());
    EXPECT_TRUE(flagsSet().empty());
    run(30.0);
    EXPECT_TRUE(playedEffects().empty());
}

TEST_F(PetMoodTest, WithTheBathOpenTheBathroomTickOnlyRefreshesTheHud) {
    setBool(keys::isGoTam, true);
    setNeed(Need::Vesinh, 5.0);
    setNeed(Need::Ban, 5.0);
    enter(3);
    run(240.0);
    // One refresh on entering and one on each tick, at 120 s and 240 s. Toilet and dirt are both
    // low the whole time and have no effect.
    EXPECT_EQ(host_.hudRefreshes, 3);
    EXPECT_EQ(host_.toiletReloads, 0);
    EXPECT_TRUE(host_.shown.empty());
    EXPECT_TRUE(playedEffects().empty());
}

TEST_F(PetMoodTest, ResetBoolIsStatusPetClearsEveryFlag) {
    for (const PetMood::NeedShow& show : PetMood::kNeeds) setBool(show.flag, true);
    // Built directly and not through enter(), which would clear the flags itself and evaluate the
    // mood, hiding what this one call does.
    PetMood mood(*room_, host_, 1);
    mood.resetBoolIsStatusPet();
    EXPECT_TRUE(flagsSet().empty());
}

TEST_F(PetMoodTest, AMoodDestroyedBeforeItsRoomLeavesNoTimerBehind) {
    setNeed(Need::No, 5.0);
    enter();
    // Adds a third kind of pending timer to the tick and the need sounds. The 300 s that follow
    // pass the due time of each: 1 s, 8 s and 23 s, 120 s and 240 s.
    mood_->scheduleUpdateStatusPetDelay(1.0f);
    mood_.reset();
    run(300.0);  // under AddressSanitizer a timer left behind would touch the freed mood
    EXPECT_EQ(host_.shown, Strings{"Hungry"});
    EXPECT_TRUE(playedEffects().empty());
}

TEST_F(PetMoodTest, TheDelayedRestartRunsOnceAndCanBeCancelled) {
    PetMood& mood = enter();
    mood.scheduleUpdateStatusPetDelay(0.5f);
    // Two frames of half a second: the restart fires on the first, and a repeating timer would add
    // a third "Normal" on the second.
    run(1.0);
    EXPECT_EQ(host_.shown, (Strings{"Normal", "Normal"}));
    mood.scheduleUpdateStatusPetDelay(0.5f);
    mood.unscheduleUpdateStatusPetDelay();
    run(1.0);
    EXPECT_EQ(host_.shown.size(), 2u);
}

}  // namespace
