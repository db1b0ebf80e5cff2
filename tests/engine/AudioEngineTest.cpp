/*
 * Checks AudioEngine by what it passes to its backend. A test calls the engine, takes the
 * AudioRecord list from the RecordingAudioBackend and compares it with the expected calls, so no
 * sound has to be heard. AudioEngine and FileUtils are reached through getInstance() and outlive a
 * single test, so the fixture points the search paths at a temporary directory, resets the engine
 * before and after each test, and puts the old paths back. Play ids run on through a reset, so the
 * tests compare ids with each other and not with fixed numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/asset/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/support/TempDir.h"

using namespace qe;
using Kind = AudioRecord::Kind;
namespace fs = std::filesystem;

namespace {

// Two search directories with a few sound files, the way the launch sets them up.
class AudioEngineTest : public ::testing::Test {
protected:
    // The old settings are read before anything is changed, since TearDown has nothing else to
    // restore them from.
    void SetUp() override {
        FileUtils& files = FileUtils::getInstance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.getSearchPaths();
        savedNotify_ = files.isPopupNotify();
        fs::create_directories(assets_ / "sounds");
        fs::create_directories(assets_ / "sounds/sound_BG");
        // The content is not real audio: the tests look at the path a name resolves to and at the
        // calls that follow.
        for (const char* name : {"sounds/fx_button.mp3", "sounds/fx_eat.mp3", "sounds/sound_BG/bg_home.mp3"})
            qe::test::writeBytes(assets_ / name, "sound");
        files.setResourceRoot(assets_.path());
        // The order matters, because FirstSearchDirectoryWins expects "sounds" to be tried first.
        // Tests pass bare names, so bg_home.mp3 is found only through the second entry.
        files.setSearchPaths({"sounds", "sounds/sound_BG"});
        // The tests rely on the state after this call: a recorder as backend, both volumes at 1
        // and no music.
        audio().reset();
    }

    // GoogleTest runs this even when an ASSERT ends the test body early, so changed paths or a
    // replaced backend do not leak into the next test.
    void TearDown() override {
        audio().reset();
        FileUtils& files = FileUtils::getInstance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
        files.setPopupNotify(savedNotify_);
    }

    static AudioEngine& audio() { return AudioEngine::getInstance(); }
    // Dereferences without a check, so it may be used only while a recording backend is installed.
    // It asks the engine anew on each call and so follows a setBackend().
    static RecordingAudioBackend& recorder() { return *audio().recorder(); }
    // Gives the full path the engine is expected to record for a name written relative to the
    // temporary directory.
    std::string path(const char* name) const { return (assets_ / name).string(); }

    // GoogleTest builds a new fixture object for each test, so files written by one test are not
    // seen by another.
    qe::test::TempDir assets_;

private:
    fs::path savedRoot_;
    std::vector<std::string> savedPaths_;
    bool savedNotify_ = true;
};

TEST_F(AudioEngineTest, StartsWithARecorder) {
    // This must be an ASSERT, because the next line dereferences the same pointer.
    ASSERT_NE(audio().recorder(), nullptr);
    EXPECT_TRUE(recorder().records().empty());
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 1.0f);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, PlayIdsCountUpAndAreNeverReused) {
    // The first id depends on which tests ran before in this process, so only its sign is checked;
    // 0 is kept for "nothing was played". If first is 5, the four calls give 5, 6, 7 and 8.
    const int first = audio().playEffect("fx_button.mp3");
    ASSERT_GT(first, 0);
    EXPECT_EQ(audio().playEffect("fx_eat.mp3"), first + 1);
    audio().stopAllEffects();
    audio().reset();  // not even a reset hands an id out again
    EXPECT_EQ(audio().playEffect("fx_button.mp3"), first + 2);
    EXPECT_EQ(audio().playEffect("fx_button.mp3", true), first + 3);
}

TEST_F(AudioEngineTest, RecorderKeepsEveryCallInOrder) {
    audio().preloadEffect("fx_eat.mp3");
    const int id = audio().playEffect("fx_button.mp3");
    const int looped = audio().playEffect("fx_eat.mp3", true, 1.0f, 0.0f, 0.5f);
    audio().stopEffect(looped);
    audio().stopAllEffects();
    audio().playBackgroundMusic("bg_home.mp3");
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().stopBackgroundMusic();
    audio().setEffectsVolume(0.25f);
    audio().setBackgroundMusicVolume(0.75f);

    // take() hands over the records and empties the recorder, which the last two checks of this
    // test confirm.
    const std::vector<AudioRecord> records = recorder().take();
    struct Expected {
        Kind kind;
        std::string file;
        int id;
        bool loop;
        float value;
    };
    // Files are recorded as resolved paths, not as the names passed in. Music started without a
    // loop argument loops. Only the two volume calls fill value: the three floats given to the
    // looped effect leave it at 0.
    const std::vector<Expected> expected = {
        {Kind::PreloadEffect, path("sounds/fx_eat.mp3"), 0, false, 0},
        {Kind::PlayEffect, path("sounds/fx_button.mp3"), id, false, 0},
        {Kind::PlayEffect, path("sounds/fx_eat.mp3"), looped, true, 0},
        {Kind::StopEffect, "", looped, false, 0},
        {Kind::StopAllEffects, "", 0, false, 0},
        {Kind::PlayMusic, path("sounds/sound_BG/bg_home.mp3"), 0, true, 0},
        {Kind::PauseMusic, "", 0, false, 0},
        {Kind::ResumeMusic, "", 0, false, 0},
        {Kind::StopMusic, "", 0, false, 0},
        {Kind::EffectsVolume, "", 0, false, 0.25f},
        {Kind::MusicVolume, "", 0, false, 0.75f},
    };
    // The loop below indexes records by the length of expected, so a shorter list has to end the
    // test here.
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i) + " " + audioRecordKindName(records[i].kind));
        EXPECT_EQ(records[i].kind, expected[i].kind);
        EXPECT_EQ(records[i].file, expected[i].file);
        EXPECT_EQ(records[i].id, expected[i].id);
        EXPECT_EQ(records[i].loop, expected[i].loop);
        EXPECT_FLOAT_EQ(records[i].value, expected[i].value);
    }
    EXPECT_TRUE(recorder().records().empty()) << "take() forgets what it returned";
    EXPECT_TRUE(recorder().take().empty());
}

TEST_F(AudioEngineTest, FirstSearchDirectoryWins) {
    // The name now exists in both search directories, and the recorded path tells which of the two
    // was picked.
    qe::test::writeBytes(assets_ / "sounds/sound_BG/fx_button.mp3", "shadowed");
    audio().playEffect("fx_button.mp3");
    const auto records = recorder().take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].file, path("sounds/fx_button.mp3"));
}

// Five misses give three lines: one for the three requests of fx_nothing.mp3, one for
// bg_nothing.mp3 and one for the empty name.
TEST_F(AudioEngineTest, MissingFilePlaysNothingAndIsLoggedOncePerName) {
    LogCapture log;
    const int before = audio().playEffect("fx_button.mp3");
    EXPECT_EQ(audio().playEffect("fx_nothing.mp3"), 0);
    EXPECT_EQ(audio().playEffect("fx_nothing.mp3", true), 0);
    audio().preloadEffect("fx_nothing.mp3");
    audio().playBackgroundMusic("bg_nothing.mp3");
    audio().playEffect("");
    EXPECT_EQ(audio().playEffect("fx_button.mp3"), before + 1) << "a miss takes no id";

    EXPECT_EQ(log.lineCount(), 3) << log.text();
    EXPECT_TRUE(log.contains("fx_nothing.mp3")) << log.text();
    EXPECT_TRUE(log.contains("bg_nothing.mp3")) << log.text();
    const auto records = recorder().take();
    // Only the two plays of the existing file reach the backend. A miss is dropped before that,
    // whether it came from play, preload or music.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, Kind::PlayEffect);
    EXPECT_EQ(records[1].kind, Kind::PlayEffect);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MissingMusicLeavesTheCurrentMusicPlaying) {
    LogCapture log;
    audio().playBackgroundMusic("bg_home.mp3");
    audio().playBackgroundMusic("bg_nothing.mp3");
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // The single record is the start of bg_home.mp3. The failed request sends nothing, not even a
    // stop for the music already running.
    EXPECT_EQ(recorder().take().size(), 1u);
}

// A play that fails returns 0, so a caller can pass its stored id to stopEffect() without checking
// it first.
TEST_F(AudioEngineTest, StoppingIdZeroDoesNothing) {
    audio().stopEffect(0);
    EXPECT_TRUE(recorder().take().empty());
}

// The recorder plays nothing in real time, so a one-shot counts as finished as soon as it starts.
// Both loops use the same file, which shows that stopping goes by id and not by file.
TEST_F(AudioEngineTest, LoopedEffectsPlayUntilStoppedOneShotsFinishAtOnce) {
    const int once = audio().playEffect("fx_button.mp3");
    const int loopA = audio().playEffect("fx_eat.mp3", true);
    const int loopB = audio().playEffect("fx_eat.mp3", true);
    EXPECT_FALSE(audio().isEffectPlaying(once));
    EXPECT_TRUE(audio().isEffectPlaying(loopA));
    EXPECT_TRUE(audio().isEffectPlaying(loopB));
    EXPECT_FALSE(audio().isEffectPlaying(0));

    audio().stopEffect(loopA);
    EXPECT_FALSE(audio().isEffectPlaying(loopA));
    EXPECT_TRUE(audio().isEffectPlaying(loopB));
    audio().stopAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(loopB));
}

TEST_F(AudioEngineTest, VolumesAreClampedToZeroToOne) {
    struct Case {
        float asked;
        float kept;
    };
    // Values outside the range move to the nearer end, so -0.2 becomes 0 and 1.7 becomes 1; the
    // infinities behave the same way.
    const Case cases[] = {
        {0.5f, 0.5f},
        {-0.2f, 0.0f},
        {1.7f, 1.0f},
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        audio().setEffectsVolume(c.asked);
        audio().setBackgroundMusicVolume(c.asked);
        EXPECT_FLOAT_EQ(audio().effectsVolume(), c.kept);
        EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), c.kept);
        // Emptying the recorder in each round leaves exactly two records, effects first and music
        // second. A call that changes nothing is still passed on: 1.0 followed by infinity keeps
        // 1.0 and yet gives two records.
        const auto records = recorder().take();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_FLOAT_EQ(records[0].value, c.kept) << "the device gets the clamped value";
        EXPECT_FLOAT_EQ(records[1].value, c.kept);
    }
}

// NaN compares false with every number, so clamping by comparison cannot be relied on to catch it.
// The volume is first set to 0.3, which differs from the default of 1, so that a fall back to the
// default would show.
TEST_F(AudioEngineTest, NotANumberVolumeIsRefusedWithALine) {
    audio().setEffectsVolume(0.3f);
    // Throws away the record of the 0.3 call, so the final check sees only what the NaN call did.
    recorder().take();
    LogCapture log;
    audio().setEffectsVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.3f);
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(recorder().take().empty());
}

TEST_F(AudioEngineTest, MusicPauseResumeStopState) {
    // Pause and resume with nothing started change nothing.
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPaused());
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    // Paused music counts as not playing, so the two queries are never both true in the steps
    // below.
    audio().playBackgroundMusic("bg_home.mp3", false);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_FALSE(audio().isBackgroundMusicPaused());

    audio().pauseBackgroundMusic();
    audio().playBackgroundMusic("bg_home.mp3");  // a new start unpauses
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());

    audio().pauseBackgroundMusic();
    // Stopping also clears the paused state; otherwise the resume that follows would have
    // something to act on.
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_FALSE(audio().isBackgroundMusicPaused());
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying()) << "resume does not restart stopped music";
}

TEST_F(AudioEngineTest, NewBackendGetsTheEngineVolumes) {
    audio().setEffectsVolume(0.0f);
    audio().playBackgroundMusic("bg_home.mp3");
    // The volumes belong to the engine and outlive the backend. Effects at 0 are sent to the new
    // device, while music still at 1 needs no call. recorder() now means the new backend, so the
    // earlier music start is not among its records.
    audio().setBackend(std::make_unique<RecordingAudioBackend>());
    const auto records = recorder().take();
    ASSERT_EQ(records.size(), 1u) << "only the volume that is not the device default";
    EXPECT_EQ(records[0].kind, Kind::EffectsVolume);
    EXPECT_FLOAT_EQ(records[0].value, 0.0f);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying()) << "music is not carried over";
}

TEST_F(AudioEngineTest, ForeignBackendIsNoRecorder) {
    // A backend that refuses each effect and each music start. It is not a RecordingAudioBackend,
    // so recorder() gives null and the fixture's helper of that name must not be used in this
    // test.
    class Silent final : public AudioBackend {
    public:
        bool preloadEffect(const std::string&) override { return true; }
        bool playEffect(int, const std::string&, bool, float, float, float) override { return false; }
        void stopEffect(int) override {}
        void stopAllEffects() override {}
        bool playMusic(const std::string&, bool) override { return false; }
        void stopMusic() override {}
        void pauseMusic() override {}
        void resumeMusic() override {}
        void setEffectsVolume(float) override {}
        void setMusicVolume(float) override {}
        bool isEffectPlaying(int) const override { return false; }
    };
    audio().setBackend(std::make_unique<Silent>());
    EXPECT_EQ(audio().recorder(), nullptr);
    // The file exists, so the 0 comes from the device's refusal and not from a failed lookup.
    EXPECT_EQ(audio().playEffect("fx_button.mp3"), 0) << "a device that cannot play gives id 0";
    audio().playBackgroundMusic("bg_home.mp3");
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

// Needs no engine or files and so does without the fixture. The names are compared as text, not as
// pointers.
TEST(AudioRecordKind, NamesAreShortAndStable) {
    const std::pair<Kind, const char*> names[] = {
        {Kind::PreloadEffect, "preload"},   {Kind::PlayEffect, "play"},         {Kind::StopEffect, "stop"},
        {Kind::StopAllEffects, "stopAll"},  {Kind::PlayMusic, "music"},         {Kind::StopMusic, "stopMusic"},
        {Kind::PauseMusic, "pauseMusic"},   {Kind::ResumeMusic, "resumeMusic"}, {Kind::EffectsVolume, "effectsVolume"},
        {Kind::MusicVolume, "musicVolume"},
    };
    for (const auto& [kind, name] : names) EXPECT_STREQ(audioRecordKindName(kind), name);
}

}  // namespace
