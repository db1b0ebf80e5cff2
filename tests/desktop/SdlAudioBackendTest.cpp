// Sound through SDL_mixer on SDL's dummy audio driver (opens, mixes, plays nothing aloud), and the
// quiet fall-back to silence when no device opens.

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "desktop/support/OffscreenFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/sdl/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/support/TempDir.h"

namespace qe::test {
namespace {

// `seconds` of a 440 Hz tone as 16-bit mono RIFF WAVE data at 22.05 kHz, as the asset builder
// writes the game's sounds (also under ".mp3" names).
void writeWave(const std::filesystem::path& path, double seconds) {
    constexpr std::uint32_t kRate = 22050;
    // The product is cut to a whole number: 2 seconds give 44100 samples, and 0.05 seconds give
    // 1102 from 1102.5.
    const auto samples = static_cast<std::uint32_t>(seconds * kRate);
    std::ofstream out(path, std::ios::binary);
    // Both writers put out the value's bytes as they lie in memory. RIFF numbers are
    // little-endian, so this relies on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file. That makes 36 bytes of remaining
    // header plus 2 per sample, 88236 for the 2 second tone.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second, then bytes per sample frame and bits per sample. The three must agree with
    // the rate and the single 16-bit channel: 22050 x 2 = 44100.
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / kRate))));
}

// Makes three files for each test: a long tone, a short one, and a text file that no decoder can
// play. The long one lasts 2 seconds so that it is still sounding when a test asks about it, and
// it carries an ".mp3" name over WAVE data.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        useHeadlessSdl();
        writeWave(dir_ / "fx_long.mp3", 2.0);
        writeWave(dir_ / "fx_short.wav", 0.05);
        std::ofstream(dir_ / "broken.mp3") << "not a sound";
    }
    std::string file(const char* name) const { return (dir_ / name).string(); }
    TempDir dir_;
};

TEST_F(SdlAudioBackendTest, WaveDataUnderAnMp3NamePlaysWithItsId) {
    sdl::SdlAudioBackend audio;
    ASSERT_TRUE(audio.open());
    EXPECT_FALSE(audio.isSilent());
    EXPECT_TRUE(audio.preloadEffect(file("fx_long.mp3")));
    // The caller chooses the id, and later questions and stops go by it. An id never given out,
    // like 8 below, simply isn't playing.
    ASSERT_TRUE(audio.playEffect(7, file("fx_long.mp3"), false, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(audio.isEffectPlaying(7));
    EXPECT_FALSE(audio.isEffectPlaying(8));
    audio.stopEffect(7);
    EXPECT_FALSE(audio.isEffectPlaying(7));
}

TEST_F(SdlAudioBackendTest, LoopsPlayUntilStoppedAndStopAllEndsEveryEffect) {
    sdl::SdlAudioBackend audio;
    ASSERT_TRUE(audio.open());
    ASSERT_TRUE(audio.playEffect(1, file("fx_short.wav"), true, 1.0f, -1.0f, 0.5f));
    ASSERT_TRUE(audio.playEffect(2, file("fx_long.mp3"), false, 1.0f, 1.0f, 1.0f));
    SDL_Delay(200);  // four times the short sound's length: only the loop keeps it going
    EXPECT_TRUE(audio.isEffectPlaying(1));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(1));
    EXPECT_FALSE(audio.isEffectPlaying(2));
}

TEST_F(SdlAudioBackendTest, MoreEffectsThanChannelsTakeTheOldestChannel) {
    sdl::SdlAudioBackend audio;
    ASSERT_TRUE(audio.open());
    // One effect more than there are channels. The sounds are long enough that none ends by itself
    // during the loop, so id 1 can only have stopped because its channel was taken.
    for (int id = 1; id <= sdl::SdlAudioBackend::kChannels + 1; ++id)
        ASSERT_TRUE(audio.playEffect(id, file("fx_long.mp3"), false, 1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(audio.isEffectPlaying(1));
    EXPECT_TRUE(audio.isEffectPlaying(2));
    EXPECT_TRUE(audio.isEffectPlaying(sdl::SdlAudioBackend::kChannels + 1));
}

TEST_F(SdlAudioBackendTest, MusicFromWaveDataPausesAndResumes) {
    sdl::SdlAudioBackend audio;
    ASSERT_TRUE(audio.open());
    ASSERT_TRUE(audio.playMusic(file("fx_long.mp3"), true));
    EXPECT_TRUE(Mix_PlayingMusic());
    audio.pauseMusic();
    // SDL_mixer still counts paused music as playing, so the pause has to be asked for separately.
    EXPECT_TRUE(Mix_PausedMusic());
    audio.resumeMusic();
    EXPECT_FALSE(Mix_PausedMusic());
    audio.setMusicVolume(0.5f);
    // A volume of -1 only asks for the current value and changes nothing.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    audio.stopMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(SdlAudioBackendTest, EffectsVolumeScalesEveryChannel) {
    sdl::SdlAudioBackend audio;
    ASSERT_TRUE(audio.open());
    ASSERT_TRUE(audio.playEffect(3, file("fx_long.mp3"), false, 1.0f, 0.0f, 0.5f));
    // The volume changes while the effect is sounding, so it has to reach channels already in use.
    // The result is 0.5 x 0.5 = 0.25 of the maximum, which is 32 of 128.
    audio.setEffectsVolume(0.5f);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);  // gain 0.5 times volume 0.5
    audio.setEffectsVolume(0.0f);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
}

TEST_F(SdlAudioBackendTest, UnreadableSoundIsRefusedWithOneLogLine) {
    sdl::SdlAudioBackend audio;
    ASSERT_TRUE(audio.open());
    // The capture starts after the device is open, so only lines about the sound itself are
    // counted.
    LogCapture log;
    EXPECT_FALSE(audio.playEffect(1, file("broken.mp3"), false, 1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(audio.playEffect(2, file("broken.mp3"), false, 1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(audio.playMusic(file("broken.mp3"), true));
    // Three refusals of the same file, two as an effect and one as music, leave a single line. The
    // complaint is made once per file, not once per call.
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_FALSE(audio.isEffectPlaying(1));
}

// ALSA that cannot open its device says so in several lines of its own on the standard error; the
// player sees only the backend's one line.
TEST_F(SdlAudioBackendTest, AFailedAlsaOpenPrintsNothingButTheOneLine) {
    // The value is copied because a later setenv may invalidate the pointer from getenv. An empty
    // optional records that the variable was not set at all.
    const auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> driver = saved("SDL_AUDIODRIVER"), device = saved("AUDIODEV");
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "quillo-no-such-pcm", 1);
    TempDir dir;
    const std::string errPath = (dir.path() / "stderr.txt").string();
    std::fflush(stderr);
    // ALSA's messages go to the standard error directly and not through the engine's log. The
    // descriptor itself is therefore pointed at a file, and this copy lets it be put back.
    const int savedErr = ::dup(2);
    const int capture = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(capture, 0);
    ::dup2(capture, 2);
    ::close(capture);
    LogCapture log;
    {
        // The inner block ends the backend while the standard error is still redirected, so
        // anything printed on closing is caught as well.
        sdl::SdlAudioBackend audio;
        EXPECT_FALSE(audio.open());
    }
    std::fflush(stderr);
    ::dup2(savedErr, 2);
    ::close(savedErr);
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        // A variable that was unset before is removed again rather than set to an empty text, as
        // the two can mean different things to SDL.
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    };
    restore("SDL_AUDIODRIVER", driver);
    restore("AUDIODEV", device);

    std::ifstream err(errPath);
    const std::string printed((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    EXPECT_TRUE(log.contains("no audio device: sound is off"));
    EXPECT_EQ(log.lineCount(), 1) << log.text();
}

TEST_F(SdlAudioBackendTest, NoSoundDeviceFallsBackToSilence) {
    // A driver that does not exist stands for a machine without sound.
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied before the next line changes the variable, since the pointer from getenv may not stay
    // valid after that.
    const std::string previous = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        LogCapture log;
        sdl::SdlAudioBackend audio;
        EXPECT_FALSE(audio.open());
        EXPECT_TRUE(audio.isSilent());
        EXPECT_TRUE(log.contains("no audio device: sound is off"));
        EXPECT_EQ(log.lineCount(), 1);
        // A silent backend reports success for loading and playing, so callers need no special
        // path on a machine without sound. Nothing counts as playing, though, not even a loop.
        EXPECT_TRUE(audio.preloadEffect(file("fx_long.mp3")));
        EXPECT_TRUE(audio.playEffect(1, file("fx_long.mp3"), true, 1.0f, 0.0f, 1.0f));
        EXPECT_FALSE(audio.isEffectPlaying(1));
        EXPECT_TRUE(audio.playMusic(file("fx_long.mp3"), true));
        audio.setEffectsVolume(0.3f);
        audio.stopAllEffects();
    }
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
}

TEST_F(SdlAudioBackendTest, TheAudioEngineGivesIdsOverTheMixer) {
    // The engine is one shared instance. A backend set here would stay for later tests, so the
    // reset at the end is part of the test.
    AudioEngine& engine = AudioEngine::getInstance();
    auto backend = std::make_unique<sdl::SdlAudioBackend>();
    // The device is opened while the test still holds the backend. The next call moves the pointer
    // into the engine, and it can't be used here afterwards.
    ASSERT_TRUE(backend->open());
    engine.setBackend(std::move(backend));
    const int id = engine.playEffect(file("fx_long.mp3"));
    EXPECT_GT(id, 0);
    EXPECT_TRUE(engine.isEffectPlaying(id));
    engine.stopEffect(id);
    EXPECT_FALSE(engine.isEffectPlaying(id));
    engine.reset();  // back to a recorder, the mixer closes
}

}  // namespace
}  // namespace qe::test
