// The built assets against what the game asks for: every required name resolves through the
// search directories, every built file is well-formed, and the atlas packer, the atlas loader and
// the drawing contract agree on where each frame's pixels are.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/SearchPaths.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/ImageDecoder.h"
#include "engine/asset/Plist.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

using namespace qe;
namespace fs = std::filesystem;

namespace {

// The three roots come in as macros, so where the tests look is fixed when they are compiled.
// kRoot holds the built game assets with their manifest.txt, kFixtures the test pictures with a
// manifest of their own, and kSources the lists of names the game requires.
const fs::path kRoot = QUILLO_ASSET_ROOT;
const fs::path kFixtures = QUILLO_FIXTURE_ROOT;
const fs::path kSources = QUILLO_ASSET_SOURCES;

// Non-blank, non-comment lines of a list file.
std::vector<std::string> readList(const fs::path& file) {
    // Order and duplicates are kept as they stand in the file. Trailing spaces and carriage
    // returns go before the blank test, so a line of spaces alone counts as blank, and a list with
    // Windows line endings gives the same names.
    std::vector<std::string> lines;
    std::ifstream in(file);
    // A non-fatal check, because gtest's ASSERT macros need a function returning void. An
    // unreadable file therefore marks the test failed and gives an empty list, and callers that
    // would pass on an empty list assert that it is not.
    EXPECT_TRUE(in) << "cannot read " << file;
    std::string text;
    while (std::getline(in, text)) {
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        lines.push_back(text);
    }
    return lines;
}

// Gives at most `count` bytes from the start. A shorter file makes read() stop early, and the
// string is cut to what gcount() reports, so callers must check the size before they index; a file
// that cannot be opened gives an empty string.
std::string readBytes(const fs::path& file, std::size_t count) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Points the process-wide FileUtils at the built assets for one test and puts back what was there.
// The sprite frame and texture caches are singletons too, so they are emptied afterwards;
// otherwise a frame loaded by one test could hide that it is missing in the next.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils& files = FileUtils::getInstance();
        // Saved before anything is changed, since TearDown restores exactly these two values, also
        // for a test that moves the resource root itself.
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.getSearchPaths();
        files.setResourceRoot(kRoot);
        // The launch sequence's order: the sixteen directories first.
        std::vector<std::string> paths;
        // emplace_back builds an owned std::string from each view; push_back would not compile, as
        // that conversion is explicit.
        for (std::string_view dir : quillo::assets::kSearchDirectories) paths.emplace_back(dir);
        files.setSearchPaths(paths);
    }
    void TearDown() override {
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        Director::reset();
        FileUtils::getInstance().setResourceRoot(savedRoot_);
        FileUtils::getInstance().setSearchPaths(savedPaths_);
    }

private:
    fs::path savedRoot_;
    std::vector<std::string> savedPaths_;
};

TEST_F(AssetsTest, EverySearchDirectoryExists) {
    for (std::string_view dir : quillo::assets::kSearchDirectories)
        EXPECT_TRUE(fs::is_directory(kRoot / std::string(dir))) << dir;
}

TEST_F(AssetsTest, EveryNameTheGameAsksForResolves) {
    const std::vector<std::string> names = readList(kSources / "required-names.txt");
    // With no names the loop below would find nothing missing and the test would pass without
    // having looked anything up.
    ASSERT_FALSE(names.empty());
    std::vector<std::string> missing;
    // Takes the log lines of the lookups, so that the failure text below is the one list of what
    // is missing.
    LogCapture quiet;
    for (const std::string& name : names)
        if (FileUtils::getInstance().fullPathForFilename(name).empty()) missing.push_back(name);
    std::ostringstream list;
    for (const std::string& m : missing) list << "\n  " << m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " names do not resolve to a built asset:" << list.str();
}

// Each line of the list is an atlas name, a space and a frame name. Misses are collected and
// reported together, so one run shows them all.
TEST_F(AssetsTest, EveryFrameTheGameAsksForIsInItsAtlas) {
    std::vector<std::string> missing;
    for (const std::string& line : readList(kSources / "required-frames.txt")) {
        const auto space = line.find(' ');
        ASSERT_NE(space, std::string::npos) << "bad line: " << line;
        // The split is at the first space, so an atlas name cannot contain one, while a frame name
        // may.
        const std::string atlas = line.substr(0, space), frame = line.substr(space + 1);
        // An atlas that does not load counts as a miss for each of its frames, since the lookup
        // after || is then skipped. An atlas on several lines is passed in again each time, so a
        // repeated load has to report success as well.
        if (!SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas) ||
            !SpriteFrameCache::getInstance().getSpriteFrameByName(frame))
            missing.push_back(atlas + " " + frame);
    }
    std::ostringstream list;
    for (const std::string& m : missing) list << "\n  " << m;
    EXPECT_TRUE(missing.empty()) << "frames not found:" << list.str();
}

// Each built file is what its name says: pictures decode, atlases load, ".mp3" sounds are MPEG
// audio (a frame sync first) and ".wav" ones RIFF WAVE, fonts are TrueType.
TEST_F(AssetsTest, EveryBuiltFileIsWellFormed) {
    const std::vector<std::string> files = readList(kRoot / "manifest.txt");
    ASSERT_FALSE(files.empty());
    for (const std::string& rel : files) {
        // Adds the file's name to any failure in this pass. The ASSERT checks below leave the
        // whole test, so files later in the manifest are not looked at after one of them fails.
        SCOPED_TRACE(rel);
        const fs::path path = kRoot / rel;
        ASSERT_TRUE(fs::is_regular_file(path));
        EXPECT_GT(fs::file_size(path), 0u);
        const std::string ext = path.extension().string();
        if (ext == ".png" || ext == ".jpg") {
            std::string error;
            auto image = decodeImageFile(path.string(), &error);
            ASSERT_TRUE(image) << error;
            EXPECT_GT(image->width, 0);
        } else if (ext == ".plist") {
            auto text = FileUtils::getInstance().getStringFromFile(path.string());
            ASSERT_TRUE(text);
            PlistResult parsed = parsePlist(*text);
            ASSERT_TRUE(parsed) << parsed.error().text();
            // Only a plist with both dictionaries is taken for an atlas and loaded as one; any
            // other plist just has to parse.
            if ((*parsed)["frames"].isDict() && (*parsed)["metadata"].isDict()) {
                LogCapture log;
                EXPECT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(path.string())) << log.text();
            }
        } else if (ext == ".mp3") {
            const std::string head = readBytes(path, 4);
            // Fatal, because the next lines index into the string.
            ASSERT_EQ(head.size(), 4u);
            // Plain char may be signed, and then the byte 0xFF would compare as -1 and not as 255,
            // hence the casts.
            EXPECT_EQ(static_cast<unsigned char>(head[0]), 0xFF);
            // The sync is eleven set bits: the whole first byte and the top three of the second.
            // 0xFB & 0xE0 is 0xE0 and passes, 0x7B & 0xE0 is 0x60 and fails.
            EXPECT_EQ(static_cast<unsigned char>(head[1]) & 0xE0, 0xE0) << "an MPEG frame sync";
            EXPECT_NE(head, "RIFF");
        } else if (ext == ".wav") {
            const std::string head = readBytes(path, 12);
            ASSERT_EQ(head.size(), 12u);
            EXPECT_EQ(head.substr(0, 4), "RIFF");
            // Bytes 4 to 7 between the two tags hold the RIFF size, which is not checked.
            EXPECT_EQ(head.substr(8, 4), "WAVE");
        } else if (ext == ".ttf") {
            // The length is given because the literal starts with a zero byte: without it the
            // string would end there and be empty.
            EXPECT_EQ(readBytes(path, 4), std::string("\x00\x01\x00\x00", 4));
        }
    }
}

// The test fixtures are built beside the game's assets, not among them: none of their files is in
// the game's folders, and the game's manifest names none of them.
TEST_F(AssetsTest, TestFixturesDoNotShipWithTheGame) {
    const std::vector<std::string> fixtures = readList(kFixtures / "manifest.txt");
    ASSERT_FALSE(fixtures.empty());
    for (const std::string& rel : fixtures) {
        EXPECT_TRUE(fs::is_regular_file(kFixtures / rel)) << rel;
        EXPECT_FALSE(fs::exists(kRoot / rel)) << rel << " is among the game's assets";
    }
    LogCapture quiet;
    // An empty result means the name did not resolve. The root is still the game's here, so this
    // asks the same question as the game's own lookup.
    EXPECT_EQ(FileUtils::getInstance().fullPathForFilename("fixture_atlas.plist"), "");
    // rfind from position 0 can match only at the very start, which makes it a prefix test:
    // "fixture_a.png" gives 0, "my_fixture_a.png" gives npos.
    for (const std::string& rel : readList(kRoot / "manifest.txt"))
        EXPECT_EQ(fs::path(rel).filename().string().rfind("fixture_", 0), std::string::npos) << rel;
}

TEST_F(AssetsTest, FontsCarryTheirLicence) { EXPECT_TRUE(fs::is_regular_file(kRoot / "Font" / "DejaVu-LICENSE.txt")); }

// The fixture frames are quadrant pictures: red top left, green top right, blue bottom left,
// yellow bottom right. Sampling the atlas where the drawing contract says each corner of the
// drawn picture lies must find that corner's colour, for plain, turned and trimmed frames alike.
TEST_F(AssetsTest, PackedFramesSampleTheirOwnPixelsThroughTheDrawingContract) {
    // Only the root moves to the fixtures; the search directories stay as SetUp left them, and
    // TearDown restores both.
    FileUtils::getInstance().setResourceRoot(kFixtures);
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("fixture_atlas.plist"));
    // What the atlas must report for a frame: whether it was packed turned, its size before
    // trimming, and the offset that goes with the trimming.
    struct Row {
        const char* frame;
        bool rotated;
        Size original;
        Vec2 offset;
    };
    const Row table[] = {
        {"fixture_quadrants.png", false, {40, 30}, {0, 0}},
        {"fixture_tall.png", true, {16, 48}, {0, 0}},
        {"fixture_trimmed.png", false, {40, 40}, {10, 6}},
    };
    // Bottom left, bottom right, top left, top right.
    const std::array<std::array<std::uint8_t, 3>, 4> colours{{{0, 0, 255}, {255, 255, 0}, {255, 0, 0}, {0, 255, 0}}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.frame);
        SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(row.frame);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->isRotated(), row.rotated);
        EXPECT_EQ(frame->getOriginalSize(), row.original);
        EXPECT_EQ(frame->getOffset(), row.offset);
        TexturedQuad quad;
        quad.source = frame->getRect();
        quad.rotated = frame->isRotated();
        // The four points are in atlas pixels, in the same corner order as `colours`, and already
        // allow for a turned frame. That is why one loop serves all three rows.
        const auto uv = quadTexCoords(quad);
        const Vec2 centre = (uv[0] + uv[1] + uv[2] + uv[3]) / 4.0f;
        const Texture2D* texture = frame->getTexture();
        for (int corner = 0; corner < 4; ++corner) {
            // Two pixels in from the corner, towards the middle.
            const Vec2 d = centre - uv[static_cast<std::size_t>(corner)];
            // Scales the step so that its longer side is 2 pixels. In a 40 x 30 area the middle is
            // (20, 15) away, the factor is 2 / 20, and the step is (2, 1.5). Without it, a point
            // on the right or bottom edge would truncate to a pixel just outside the frame.
            const Vec2 p = uv[static_cast<std::size_t>(corner)] + d * (2.0f / std::max(std::fabs(d.x), std::fabs(d.y)));
            const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
            // Rows follow one another with four bytes a pixel: in an atlas 64 wide, pixel (3, 2)
            // starts at (2 * 64 + 3) * 4 = 524.
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(texture->getPixelsWide()) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            const auto& pixels = texture->getPixels();
            EXPECT_EQ(pixels[i], colours[static_cast<std::size_t>(corner)][0]) << "corner " << corner;
            EXPECT_EQ(pixels[i + 1], colours[static_cast<std::size_t>(corner)][1]) << "corner " << corner;
            EXPECT_EQ(pixels[i + 2], colours[static_cast<std::size_t>(corner)][2]) << "corner " << corner;
            EXPECT_EQ(pixels[i + 3], 255) << "corner " << corner;
        }
    }
}

// Backgrounds cover the whole screen on any phone shape: at least the design size, and opaque.
TEST_F(AssetsTest, RoomBackgroundsCoverTheScreenAndAreOpaque) {
    const std::pair<const char*, const char*> rooms[] = {{"Pet2_Button.plist", "Pet2_R1_BG.png"},
                                                         {"Pet2_R2.plist", "Pet2_R2_BG.png"},
                                                         {"Pet2_R3_1.plist", "Pet2_R3_BG.png"},
                                                         {"Pet2_R4.plist", "Pet2_R4_BG.png"}};
    for (const auto& [atlas, name] : rooms) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas));
        SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr);
        EXPECT_GE(frame->getOriginalSize().width, 640);
        EXPECT_GE(frame->getOriginalSize().height, 1136);
        EXPECT_EQ(frame->getRect().size, frame->getOriginalSize()) << "nothing trimmed: opaque to the edges";
        const Rect& r = frame->getRect();
        const Texture2D* texture = frame->getTexture();
        // Counted and checked once, so that a see-through background gives one failure and not
        // thousands.
        std::size_t transparent = 0;
        // Every seventh pixel each way is enough to notice a see-through area and keeps the test
        // quick: a 640 x 1136 frame takes 92 x 163 = 14996 samples. The byte read is the fourth of
        // each pixel, its alpha.
        for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); y += 7)
            for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); x += 7)
                if (texture->getPixels()[(static_cast<std::size_t>(y) *
                                              static_cast<std::size_t>(texture->getPixelsWide()) +
                                          static_cast<std::size_t>(x)) *
                                             4 +
                                         3] != 255)
                    ++transparent;
        EXPECT_EQ(transparent, 0u);
    }
}

}  // namespace
