/*
 * Checks that KySoundManager keeps the name and play id of each effect it starts, and uses them to
 * stop effects by name or all together. Effects go through the shared AudioEngine, whose recording
 * backend logs each call, and the tests compare that log with the manager's two lists. Taking the
 * log empties it, so a test calls take() first to leave earlier calls out of a check. Both the
 * engine and the manager outlive a test, which is why the fixture clears them before and after.
 */
#include <fstream>

#include "StateFixture.h"
#include "engine/asset/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "state/GameKeys.h"
#include "state/KySoundManager.h"

using Kind = qe::AudioRecord::Kind;

class KySoundManagerTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        qe::FileUtils& files = qe::FileUtils::getInstance();
        std::filesystem::create_directories(directory_ / "sounds");
        // The files hold only a few letters: they have to exist under the search path to be found,
        // and nothing here depends on real sound data.
        for (const char* name : {"eff_touch_cu.mp3", "eff_Hungry.mp3", "eff_Ban.mp3", "fx_button.mp3"}) {
            std::ofstream(directory_ / "sounds" / name) << "sound";
        }
        files.setResourceRoot(directory_);
        files.setSearchPaths({"sounds"});
        qe::AudioEngine::getInstance().reset();
        // The manager may still list plays from an earlier test, so its lists are emptied too. The
        // log is taken last, to drop whatever this clean-up recorded.
        sounds().stopAllKySound();
        recorder().take();
    }
    void TearDown() override {
        sounds().stopAllKySound();
        qe::AudioEngine::getInstance().reset();
    }

    KySoundManager& sounds() { return *KySoundManager::getInstance(); }
    qe::RecordingAudioBackend& recorder() { return *qe::AudioEngine::getInstance().recorder(); }
    // Returns the ids stopped since the log was last taken, in order. Records of other kinds are
    // taken out and dropped along with them, so a test that needs those must read the log itself.
    std::vector<int> stoppedIds() {
        std::vector<int> out;
        for (const qe::AudioRecord& r : recorder().take()) {
            if (r.kind == Kind::StopEffect) out.push_back(r.id);
        }
        return out;
    }

    gametest::ScopedResourcePaths paths_;
};

TEST_F(KySoundManagerTest, RemembersWhatItPlays) {
    int a = sounds().playEffect("eff_Hungry.mp3");
    int b = sounds().playEffect("eff_touch_cu.mp3", true);
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_EQ(sounds().names(), (std::vector<std::string>{"eff_Hungry.mp3", "eff_touch_cu.mp3"}));
    // The two lists run in parallel: the id at an index belongs to the name at the same index.
    EXPECT_EQ(sounds().playIds(), (std::vector<int>{a, b}));
    std::vector<qe::AudioRecord> played = recorder().take();
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].kind, Kind::PlayEffect);
    EXPECT_TRUE(played[1].loop);
    EXPECT_TRUE(qe::AudioEngine::getInstance().backend().isEffectPlaying(b));
}

TEST_F(KySoundManagerTest, StopByNameStopsEveryPlayOfItAndKeepsTheRestInOrder) {
    int loop1 = sounds().playEffect("eff_touch_cu.mp3", true);
    int hungry = sounds().playEffect("eff_Hungry.mp3");
    int loop2 = sounds().playEffect("eff_touch_cu.mp3", true);
    int ban = sounds().playEffect("eff_Ban.mp3");
    // Drops the four play records, so the check below starts from the stop call.
    recorder().take();
    sounds().stopEffect("eff_touch_cu.mp3");
    EXPECT_EQ(stoppedIds(), (std::vector<int>{loop1, loop2}));
    EXPECT_EQ(sounds().names(), (std::vector<std::string>{"eff_Hungry.mp3", "eff_Ban.mp3"}));
    EXPECT_EQ(sounds().playIds(), (std::vector<int>{hungry, ban}));
    EXPECT_FALSE(qe::AudioEngine::getInstance().backend().isEffectPlaying(loop1));
    EXPECT_FALSE(qe::AudioEngine::getInstance().backend().isEffectPlaying(loop2));
    // A name that is not in the list stops nothing.
    sounds().stopEffect("not-played.mp3");
    EXPECT_TRUE(stoppedIds().empty());
}

// Here the two matching entries are neighbours. A loop that erased one and then stepped forward
// would skip the second and leave it in the lists.
TEST_F(KySoundManagerTest, SameLoopTwiceThenStopByNameLeavesBothListsEmpty) {
    sounds().playEffect("eff_touch_cu.mp3", true);
    sounds().playEffect("eff_touch_cu.mp3", true);
    sounds().stopEffect("eff_touch_cu.mp3");
    EXPECT_TRUE(sounds().names().empty());
    EXPECT_TRUE(sounds().playIds().empty());
}

TEST_F(KySoundManagerTest, StopAllKySoundLeavesOtherEffectsPlaying) {
    int own = sounds().playEffect("eff_touch_cu.mp3", true);
    // Started directly on the engine, so the manager has no record of this id and stopAllKySound
    // must leave it alone.
    int other = qe::AudioEngine::getInstance().playEffect("eff_Ban.mp3", true);
    recorder().take();
    sounds().stopAllKySound();
    EXPECT_EQ(stoppedIds(), (std::vector<int>{own}));
    EXPECT_TRUE(qe::AudioEngine::getInstance().backend().isEffectPlaying(other));
    EXPECT_TRUE(sounds().names().empty());

    sounds().playEffect("eff_touch_cu.mp3", true);
    // Unlike stopAllKySound, this also silences the effect started outside the manager, and it
    // empties both lists.
    sounds().stopAllEffect();
    EXPECT_FALSE(qe::AudioEngine::getInstance().backend().isEffectPlaying(other));
    EXPECT_TRUE(sounds().names().empty());
    EXPECT_TRUE(sounds().playIds().empty());
}

TEST_F(KySoundManagerTest, MissingSoundPlaysNothingAndIsNotRemembered) {
    qe::LogCapture log;
    // An id of 0 means that nothing was started.
    EXPECT_EQ(sounds().playEffect("no_such_sound.mp3"), 0);
    EXPECT_TRUE(sounds().names().empty());
    EXPECT_EQ(log.lineCount(), 1);
}

TEST_F(KySoundManagerTest, MutedEffectsAreSilentButStillStoppable) {
    data().setBoolWithKey(keys::kSoundMute, true);
    // A muted effect is still started and gets a real id. A loop begun in silence can therefore be
    // stopped by name like any other.
    int id = sounds().playEffect("eff_touch_cu.mp3", true);
    EXPECT_EQ(qe::AudioEngine::getInstance().effectsVolume(), 0.0f);
    ASSERT_NE(id, 0);
    std::vector<qe::AudioRecord> records = recorder().take();
    // Exactly two records are expected, the volume change and the play, and their order is checked
    // next.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, Kind::EffectsVolume);  // silenced before the play starts
    EXPECT_EQ(records[1].kind, Kind::PlayEffect);
    sounds().stopEffect("eff_touch_cu.mp3");
    EXPECT_EQ(stoppedIds(), (std::vector<int>{id}));

    // Unmuted, the volume is left as the sound button set it.
    data().setBoolWithKey(keys::kSoundMute, false);
    // Raised by hand, because the muted play above left the engine's volume at 0.
    qe::AudioEngine::getInstance().setEffectsVolume(1.0f);
    sounds().playEffect("fx_button.mp3");
    EXPECT_EQ(qe::AudioEngine::getInstance().effectsVolume(), 1.0f);
}
