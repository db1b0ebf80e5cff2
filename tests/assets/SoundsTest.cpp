// Every sound of the game decoded by decoders the project did not write: Debian's libmpg123, and
// SDL_mixer as the desktop game loads its effects. Each must give back exactly the samples that
// were synthesised, in place: as many (the encoder's padding dropped), not shifted (its delay
// dropped) and alike in shape, so that a looped effect or the music has no gap at its joint. The
// synthesised samples and the counts come from the builder's report among the test fixtures
// (sounds.txt and pcm/).

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = QUILLO_ASSET_ROOT;
const fs::path kFixtures = QUILLO_FIXTURE_ROOT;
constexpr long kRate = 22050;

struct SoundFacts {
    std::string path;
    std::size_t samples = 0;
    int delay = 0;
    int padding = 0;
    std::string reference;
};

std::vector<SoundFacts> readFacts() {
    std::vector<SoundFacts> out;
    std::ifstream in(kFixtures / "sounds.txt");
    EXPECT_TRUE(in) << "no sounds.txt among the test fixtures";
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        SoundFacts f;
        words >> f.path >> f.samples >> f.delay >> f.padding >> f.reference;
        EXPECT_TRUE(words) << "bad line: " << line;
        out.push_back(f);
    }
    return out;
}

// The samples of a 16-bit mono RIFF WAVE file as the builder writes it (a 44-byte header).
std::vector<short> readWave(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<short> out;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) return out;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        out.push_back(
            static_cast<short>(static_cast<std::uint8_t>(bytes[i]) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
    return out;
}

struct Decoded {
    long rate = 0;
    int channels = 0;
    std::vector<short> samples;
    std::string error;
};

// The whole file through libmpg123, honouring the information frame (gapless decoding), as
// 16-bit mono at the file's own rate.
Decoded decodeWithMpg123(const fs::path& file) {
    Decoded out;
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) {
        out.error = mpg123_plain_strerror(err);
        return out;
    }
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    mpg123_format_none(h);
    mpg123_format(h, kRate, MPG123_MONO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(h, file.c_str()) != MPG123_OK) {
        out.error = mpg123_strerror(h);
        mpg123_delete(h);
        return out;
    }
    int encoding = 0;
    mpg123_getformat(h, &out.rate, &out.channels, &encoding);
    std::vector<unsigned char> buffer(16384);
    for (;;) {
        std::size_t done = 0;
        err = mpg123_read(h, buffer.data(), buffer.size(), &done);
        for (std::size_t i = 0; i + 1 < done; i += 2)
            out.samples.push_back(static_cast<short>(buffer[i] | (buffer[i + 1] << 8)));
        if (err == MPG123_DONE) break;
        if (err != MPG123_OK && err != MPG123_NEW_FORMAT) {
            out.error = mpg123_strerror(h);
            break;
        }
    }
    mpg123_close(h);
    mpg123_delete(h);
    return out;
}

// How alike two signals are when `b` is moved `lag` samples later (1 the same shape, 0 unrelated).
double likeness(const std::vector<short>& a, const std::vector<short>& b, long lag) {
    double ab = 0, aa = 0, bb = 0;
    for (long i = 0; i < static_cast<long>(a.size()); ++i) {
        const long j = i - lag;
        if (j < 0 || j >= static_cast<long>(b.size())) continue;
        ab += static_cast<double>(a[static_cast<std::size_t>(i)]) * b[static_cast<std::size_t>(j)];
        aa += static_cast<double>(a[static_cast<std::size_t>(i)]) * a[static_cast<std::size_t>(i)];
        bb += static_cast<double>(b[static_cast<std::size_t>(j)]) * b[static_cast<std::size_t>(j)];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// The root-mean-square level of `count` samples from `from`.
double level(const std::vector<short>& a, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count && i < a.size(); ++i) sum += static_cast<double>(a[i]) * a[i];
    return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

TEST(SoundsTest, TheBuilderReportsEveryShippedSound) {
    const std::vector<SoundFacts> facts = readFacts();
    ASSERT_FALSE(facts.empty());
    std::size_t shipped = 0;
    std::ifstream manifest(kRoot / "manifest.txt");
    for (std::string line; std::getline(manifest, line);)
        if (fs::path(line).extension() == ".mp3") ++shipped;
    EXPECT_EQ(facts.size(), shipped);
}

// The shifts a decoder that kept the encoder's delay (576 samples) or the decoder's own (529), or
// both, would give.
constexpr long kWrongLags[] = {529, 576, 1105, -529, -576, -1105};

TEST(SoundsTest, Mpg123GivesBackExactlyTheSynthesisedSamples) {
    for (const SoundFacts& f : readFacts()) {
        SCOPED_TRACE(f.path);
        const Decoded d = decodeWithMpg123(kRoot / f.path);
        ASSERT_EQ(d.error, "");
        EXPECT_EQ(d.rate, kRate);
        EXPECT_EQ(d.channels, 1);
        EXPECT_GT(f.delay, 0) << "the information frame records the encoder's delay";
        EXPECT_EQ(d.samples.size(), f.samples) << "encoder delay and padding dropped";
        const std::vector<short> reference = readWave(kFixtures / f.reference);
        ASSERT_EQ(reference.size(), f.samples);
        const double inPlace = likeness(d.samples, reference, 0);
        EXPECT_GE(inPlace, 0.9) << "the decoded sound has the synthesised shape";
        for (long lag : kWrongLags) EXPECT_GT(inPlace, likeness(d.samples, reference, lag)) << "shifted by " << lag;
        // Where a looped sound joins itself, its first and last 256 samples sound as loud as the
        // synthesised ones: no silence was left at either end.
        const std::size_t edge = std::min<std::size_t>(256, f.samples / 4);
        if (d.samples.size() != f.samples) continue;
        EXPECT_GE(level(d.samples, 0, edge), 0.5 * level(reference, 0, edge) - 30) << "the start";
        EXPECT_GE(level(d.samples, f.samples - edge, edge), 0.5 * level(reference, f.samples - edge, edge) - 30)
            << "the end";
    }
}

// The desktop mixer loads each sound into memory whole (Mix_LoadWAV_RW, which reads the format from
// the content): opened at the sounds' own format, the chunk holds exactly the synthesised samples.
TEST(SoundsTest, TheDesktopMixerLoadsEverySoundWithoutAGap) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(static_cast<int>(kRate), AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    for (const SoundFacts& f : readFacts()) {
        SCOPED_TRACE(f.path);
        SDL_RWops* source = SDL_RWFromFile((kRoot / f.path).c_str(), "rb");
        ASSERT_NE(source, nullptr);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        EXPECT_EQ(chunk->alen / 2, f.samples);
        const std::vector<short> reference = readWave(kFixtures / f.reference);
        const auto* pcm = reinterpret_cast<const short*>(chunk->abuf);
        const std::vector<short> loaded(pcm, pcm + chunk->alen / 2);
        const double inPlace = likeness(loaded, reference, 0);
        EXPECT_GE(inPlace, 0.9);
        for (long lag : kWrongLags) EXPECT_GT(inPlace, likeness(loaded, reference, lag)) << "shifted by " << lag;
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
