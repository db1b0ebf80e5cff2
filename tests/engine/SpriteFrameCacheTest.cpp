/*
 * Checks how atlas plists become sprite frames in SpriteFrameCache, and how the plist parser turns
 * text into values and geometry. The cache tests write plist text and pictures to files, load an
 * atlas by its short name, then look frames up by name or count them. Frames point at a texture
 * held by TextureCache, so several tests look at both singletons. Refusals are observed through
 * LogCapture, which has to exist before the load it watches. The last tests call the parser
 * directly, with no files and no fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/asset/Plist.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/support/PictureFixture.h"

using namespace qe;
using qe::test::patternImage;
using qe::test::plistDocument;

namespace {

// A format-2 atlas of three frames on a 64 x 32 picture: a plain one, a rotated one, a trimmed one.
const char* kFormat2Body = R"(<dict>
  <key>frames</key>
  <dict>
    <key>plain.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{16,8}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{16,8}}</string>
      <key>sourceSize</key><string>{16,8}</string>
    </dict>
    <key>turned.png</key>
    <dict>
      <key>frame</key><string>{{16,0},{20,10}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{20,10}</string>
    </dict>
    <key>trimmed.png</key>
    <dict>
      <key>frame</key><string>{{30,2},{12,6}}</string>
      <key>offset</key><string>{2,-1}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{20,12}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>size</key><string>{64,32}</string>
    <key>textureFileName</key><string>sheet.png</string>
  </dict>
</dict>)";

class SpriteFrameCacheTest : public qe::test::PictureTest {
protected:
    // The cache is a singleton shared by the whole process, so a test that loads several atlases
    // in a loop has to empty it between rounds.
    SpriteFrameCache& frames() { return SpriteFrameCache::getInstance(); }

    // The plist and its picture go into the same "atlases" directory, and the plist names the
    // picture without a path. The picture is 64 x 32 whatever it is called, so the frames in the
    // body have to fit that size. The body is the top-level dict alone; plistDocument supplies the
    // text around it.
    void writeSheet(const std::string& plist, const std::string& body, const std::string& picture = "sheet.png") {
        writePng(picture, patternImage(64, 32), "atlases");
        writeText("atlases/" + plist, plistDocument(body));
    }
};

struct FrameExpectation {
    const char* name;
    // Width and height are those of the frame as drawn, also when it is rotated in the sheet.
    Rect rect;
    bool rotated;
    Vec2 offset;
    // Size before trimming: 20 x 12 for "trimmed.png", whose rect is 12 x 6.
    Size original;
};

// Loads one atlas and compares each frame with a table. The rotated row shows the convention:
// "turned.png" is listed as 20 x 10, but it takes up 10 x 20 in the sheet, from (16, 0) to (26,
// 20).
TEST_F(SpriteFrameCacheTest, FramesOfTheCommonFormatKeepRectRotationOffsetAndSourceSize) {
    writeSheet("sheet.plist", kFormat2Body);
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheet.plist"));
    EXPECT_TRUE(frames().isSpriteFramesWithFileLoaded("sheet.plist"));
    EXPECT_EQ(frames().frameCount(), 3u);
    const FrameExpectation table[] = {
        {"plain.png", {0, 0, 16, 8}, false, {0, 0}, {16, 8}},
        {"turned.png", {16, 0, 20, 10}, true, {0, 0}, {20, 10}},
        {"trimmed.png", {30, 2, 12, 6}, false, {2, -1}, {20, 12}},
    };
    // Nothing in this test loads the picture itself, so finding it here shows that loading the
    // atlas did.
    Texture2D* sheet = TextureCache::getInstance().getTextureForKey("sheet.png");
    ASSERT_NE(sheet, nullptr) << "the picture named by the metadata is loaded";
    for (const FrameExpectation& row : table) {
        SCOPED_TRACE(row.name);
        SpriteFrame* frame = frames().getSpriteFrameByName(row.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRect(), row.rect);
        EXPECT_EQ(frame->isRotated(), row.rotated);
        EXPECT_EQ(frame->getOffset(), row.offset);
        EXPECT_EQ(frame->getOriginalSize(), row.original);
        // Comparing pointers proves that the three frames share one texture instead of each
        // holding a copy.
        EXPECT_EQ(frame->getTexture(), sheet);
    }
}

// The same trimmed frame is written in two other layouts and must come out with the rect, offset
// and original size that format 2 gives it.
TEST_F(SpriteFrameCacheTest, OlderAndNewerLayoutsGiveTheSameFrames) {
    // Format 0 spells each number as its own key. The original height is given as -12 and is
    // expected back as 12, so the sign has to be dropped on the way in.
    const std::string format0 = R"(<dict><key>frames</key><dict>
      <key>trimmed.png</key><dict>
        <key>x</key><real>30</real><key>y</key><real>2</real>
        <key>width</key><real>12</real><key>height</key><real>6</real>
        <key>offsetX</key><real>2</real><key>offsetY</key><real>-1</real>
        <key>originalWidth</key><real>20</real><key>originalHeight</key><real>-12</real>
      </dict></dict>
      <key>metadata</key><dict><key>format</key><integer>0</integer></dict></dict>)";
    // Format 3 uses other key names for the same values, takes the picture from
    // realTextureFileName, and can list further names for a frame under aliases.
    const std::string format3 = R"(<dict><key>frames</key><dict>
      <key>trimmed.png</key><dict>
        <key>aliases</key><array><string>alias.png</string></array>
        <key>spriteOffset</key><string>{2,-1}</string>
        <key>spriteSize</key><string>{12,6}</string>
        <key>spriteSourceSize</key><string>{20,12}</string>
        <key>textureRect</key><string>{{30,2},{12,6}}</string>
        <key>textureRotated</key><false/>
      </dict></dict>
      <key>metadata</key><dict><key>format</key><integer>3</integer>
        <key>realTextureFileName</key><string>sheet.png</string></dict></dict>)";
    struct Layout {
        const char* plist;
        std::string body;
        const char* picture;  // format 0 names no picture: the atlas's own name with ".png"
    };
    for (const Layout& layout :
         {Layout{"zero.plist", format0, "zero.png"}, Layout{"three.plist", format3, "sheet.png"}}) {
        SCOPED_TRACE(layout.plist);
        // Both layouts define "trimmed.png". Without this, the frame from the first round could
        // satisfy the lookup in the second.
        frames().removeSpriteFrames();
        writeSheet(layout.plist, layout.body, layout.picture);
        ASSERT_TRUE(frames().addSpriteFramesWithFile(layout.plist));
        SpriteFrame* frame = frames().getSpriteFrameByName("trimmed.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRect(), (Rect{30, 2, 12, 6}));
        EXPECT_EQ(frame->getOffset(), (Vec2{2, -1}));
        EXPECT_EQ(frame->getOriginalSize(), (Size{20, 12}));
        EXPECT_FALSE(frame->isRotated());
    }
    // This relies on the format 3 layout being last in the loop, because its frames are the ones
    // still in the cache. The alias must give the same frame object, not an equal one.
    EXPECT_EQ(frames().getSpriteFrameByName("alias.png"), frames().getSpriteFrameByName("trimmed.png"));
}

// A caller that already has a texture can pass it in, and the picture named by the metadata is
// then left alone.
TEST_F(SpriteFrameCacheTest, AtlasWithAPictureAlreadyDecodedUsesThatPicture) {
    writeSheet("sheet.plist", kFormat2Body);
    // The size matches the sheet so that the frames still fit. The file name differs, so the two
    // textures have different keys and can be told apart.
    writePng("other.png", patternImage(64, 32, 99));
    Texture2D* picture = TextureCache::getInstance().addImage("other.png");
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheet.plist", picture));
    EXPECT_EQ(frames().getSpriteFrameByName("plain.png")->getTexture(), picture);
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("sheet.png"), nullptr)
        << "the metadata's picture is not loaded";
}

// Two atlases both define "plain.png". The later load takes the name over, and removing the
// earlier atlas must not take the frame away from its new owner.
TEST_F(SpriteFrameCacheTest, RemovingAnAtlasRemovesOnlyTheFramesItStillOwns) {
    writeSheet("sheet.plist", kFormat2Body);
    // These frames give nothing but a rect, so offset, rotated and sourceSize are optional in
    // format 2. The 4 x 4 size tells this "plain.png" from the 16 x 8 one in the first sheet.
    writeText("atlases/second.plist", plistDocument(R"(<dict><key>frames</key><dict>
      <key>plain.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>
      <key>extra.png</key><dict><key>frame</key><string>{{4,0},{4,4}}</string></dict>
      </dict><key>metadata</key><dict><key>format</key><integer>2</integer>
      <key>textureFileName</key><string>sheet.png</string></dict></dict>)"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheet.plist"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("second.plist"));  // replaces "plain.png"
    // 3 frames plus 2, less the one name they share.
    EXPECT_EQ(frames().frameCount(), 4u);

    frames().removeSpriteFramesFromFile("sheet.plist");
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("sheet.plist"));
    EXPECT_EQ(frames().getSpriteFrameByName("turned.png"), nullptr);
    EXPECT_EQ(frames().getSpriteFrameByName("trimmed.png"), nullptr);
    ASSERT_NE(frames().getSpriteFrameByName("plain.png"), nullptr) << "now the second atlas's frame";
    EXPECT_EQ(frames().getSpriteFrameByName("plain.png")->getRect(), (Rect{0, 0, 4, 4}));
    // Of the 4 frames, "turned.png" and "trimmed.png" are gone, leaving "plain.png" and
    // "extra.png".
    EXPECT_EQ(frames().frameCount(), 2u);

    frames().removeSpriteFramesFromFile("second.plist");
    EXPECT_EQ(frames().frameCount(), 0u);
    // With no frame left, nothing holds the picture.
    AutoreleasePool::shared().clear();
    // The pool has to be cleared first: a reference still waiting there would count as a use, and
    // the texture would stay.
    TextureCache::getInstance().removeUnusedTextures();
    EXPECT_EQ(TextureCache::getInstance().textureCount(), 0u);
}

// Removal must also forget that the file was loaded. If the name stayed marked, the second load
// could be skipped and the count would be 0 instead of 3.
TEST_F(SpriteFrameCacheTest, AtlasCanBeLoadedAgainAfterRemoval) {
    writeSheet("sheet.plist", kFormat2Body);
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheet.plist"));
    frames().removeSpriteFramesFromFile("sheet.plist");
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheet.plist"));
    EXPECT_EQ(frames().frameCount(), 3u);
}

struct BadAtlas {
    // Label shown by SCOPED_TRACE, so that a failure tells which row it came from.
    const char* what;
    std::string text;  // the whole file
};

// Each is a file that must be refused whole: false, a log line naming the file, no frame added.
std::vector<BadAtlas> badAtlases() {
    // A valid frame placed ahead of the bad one. A loader that added frames as it read them would
    // leave this one behind, and the frame count of 0 expected by the test would catch it.
    const std::string frameOk = "<key>ok.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>";
    // Wraps extra frame entries in an otherwise valid atlas, so the entry or the format passed in
    // is what gets it refused. The format is a string because it is pasted into the text.
    auto atlas = [&](const std::string& framesBody, const std::string& format = "2") {
        return plistDocument("<dict><key>frames</key><dict>" + frameOk + framesBody +
                             "</dict><key>metadata</key><dict><key>format</key><integer>" + format +
                             "</integer><key>textureFileName</key><string>sheet.png</string></dict></dict>");
    };
    // One tag here and 5000 from the loop make 5001 open arrays.
    std::string deep = "<array>";
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    // The bounds rows are worked out against the 64 x 32 picture. "Outside" reaches x = 60 + 8 =
    // 68, past 64. "Rotated outside" is 40 x 8 as drawn and would fit unrotated, but in the sheet
    // it is 8 wide and 40 high, past 32. In "infinite number", 1e999 is well formed but too large
    // for a floating-point value.
    return {
        {"empty file", ""},
        {"not XML", "frames = { plain.png = {0,0,16,8} }"},
        {"truncated XML", atlas("").substr(0, 200)},
        {"no plist element", "<?xml version=\"1.0\"?><dict></dict>"},
        {"top level an array", plistDocument("<array><string>x</string></array>")},
        {"no frames", plistDocument("<dict><key>metadata</key><dict/></dict>")},
        {"frames not a dict", plistDocument("<dict><key>frames</key><string>all</string></dict>")},
        {"frame not a dict", atlas("<key>bad.png</key><string>{{0,0},{4,4}}</string>")},
        {"frame rect missing", atlas("<key>bad.png</key><dict><key>offset</key><string>{0,0}</string></dict>")},
        {"frame rect garbled", atlas("<key>bad.png</key><dict><key>frame</key><string>{{0,0},{4}}</string></dict>")},
        {"frame rect not numbers",
         atlas("<key>bad.png</key><dict><key>frame</key><string>{{a,b},{c,d}}</string></dict>")},
        {"negative size", atlas("<key>bad.png</key><dict><key>frame</key><string>{{0,0},{-4,4}}</string></dict>")},
        {"outside the picture",
         atlas("<key>bad.png</key><dict><key>frame</key><string>{{60,0},{8,8}}</string></dict>")},
        {"rotated outside the picture", atlas("<key>bad.png</key><dict><key>frame</key><string>{{0,0},{40,8}}</"
                                              "string><key>rotated</key><true/></dict>")},
        {"bad offset", atlas("<key>bad.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
                             "<key>offset</key><string>left</string></dict>")},
        {"infinite number", atlas("<key>bad.png</key><dict><key>frame</key><string>{{0,0},{1e999,4}}</string></dict>")},
        {"unknown format", atlas("", "7")},
        {"key without value", plistDocument("<dict><key>frames</key></dict>")},
        {"value without key", plistDocument("<dict><string>lonely</string></dict>")},
        {"bad integer", plistDocument("<dict><key>frames</key><dict/><key>n</key><integer>ten</integer></dict>")},
        {"unknown element", plistDocument("<dict><key>frames</key><frames/></dict>")},
        {"nested too deep", plistDocument("<dict><key>frames</key><dict/><key>deep</key>" + deep + "</dict>")},
    };
}

// Runs every row of badAtlases() through the same file name and expects the same outcome each
// time.
TEST_F(SpriteFrameCacheTest, MalformedAtlasIsRefusedWithALogLineNamingTheFile) {
    // The picture exists, so a row cannot be refused merely because its texture is missing.
    writePng("sheet.png", patternImage(64, 32), "atlases");
    for (const BadAtlas& bad : badAtlases()) {
        SCOPED_TRACE(bad.what);
        // Each round starts from an empty cache, so a count of 0 afterwards speaks for this row
        // alone.
        frames().removeSpriteFrames();
        writeText("atlases/bad.plist", bad.text);
        // Created inside the loop so that the line count starts again for each row.
        LogCapture log;
        EXPECT_FALSE(frames().addSpriteFramesWithFile("bad.plist"));
        EXPECT_EQ(log.lineCount(), 1) << log.text();
        EXPECT_TRUE(log.contains("bad.plist")) << log.text();
        EXPECT_EQ(frames().frameCount(), 0u);
        EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("bad.plist"));
    }
}

// A refused atlas must not disturb what is loaded: the bad file stops in the middle of its dict,
// and the 3 earlier frames must remain.
TEST_F(SpriteFrameCacheTest, FramesAlreadyKnownSurviveABadAtlas) {
    writeSheet("sheet.plist", kFormat2Body);
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheet.plist"));
    writeText("atlases/bad.plist", "<plist><dict><key>frames</key>");
    LogCapture log;
    EXPECT_FALSE(frames().addSpriteFramesWithFile("bad.plist"));
    EXPECT_EQ(frames().frameCount(), 3u);
}

// Covers two failures: the plist is absent, or the plist is good but its picture is not there.
TEST_F(SpriteFrameCacheTest, MissingAtlasOrPictureGivesOneLogLine) {
    {
        // The inner block ends this capture before the second one starts, so each counts its own
        // line.
        LogCapture log;
        EXPECT_FALSE(frames().addSpriteFramesWithFile("absent.plist"));
        EXPECT_EQ(log.lineCount(), 1);
        EXPECT_TRUE(log.contains("absent.plist")) << log.text();
    }
    // "gone.png" is never written. The log line has to name the atlas, which is the file the
    // caller asked for.
    writeText("atlases/lonely.plist", plistDocument(R"(<dict><key>frames</key><dict/>
        <key>metadata</key><dict><key>format</key><integer>2</integer>
        <key>textureFileName</key><string>gone.png</string></dict></dict>)"));
    LogCapture log;
    EXPECT_FALSE(frames().addSpriteFramesWithFile("lonely.plist"));
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains("lonely.plist")) << log.text();
}

// Reads one value of each kind, then checks the conversions and what a missing key gives.
TEST(PlistTest, ReadsEveryValueKind) {
    PlistResult result = parsePlist(plistDocument(R"(<dict>
        <key>s</key><string>text &amp; more</string>
        <key>i</key><integer>-42</integer>
        <key>r</key><real>2.5</real>
        <key>t</key><true/>
        <key>f</key><false/>
        <key>a</key><array><integer>1</integer><string>2</string></array>
        <key>d</key><dict><key>inner</key><string>{1,2}</string></dict>
      </dict>)"));
    ASSERT_TRUE(result) << result.error().text();
    // A reference into result, which therefore has to outlive v.
    const PlistValue& v = *result;
    EXPECT_EQ(v["s"].asString(), "text & more");
    EXPECT_EQ(v["i"].asInteger(), -42);
    EXPECT_DOUBLE_EQ(v["r"].asReal(), 2.5);
    EXPECT_TRUE(v["t"].asBool());
    // The fallback is true, so getting false proves that the stored value was read.
    EXPECT_FALSE(v["f"].asBool(true));
    ASSERT_EQ(v["a"].asArray().size(), 2u);
    EXPECT_EQ(v["a"].asArray()[1].asInteger(), 2) << "numbers written as text still read as numbers";
    EXPECT_EQ(parsePlistPoint(v["d"]["inner"].asString()), (Vec2{1, 2}));
    EXPECT_TRUE(v["missing"].isNull());
    // Looking up a key in a null value gives null again, so a chain of lookups needs no check at
    // each step; the fallback appears at the end.
    EXPECT_EQ(v["missing"]["deeper"].asString("none"), "none");
}

// Spaces between the parts are accepted, but the braces must balance and nest as expected. A
// result that fails to parse tests as false.
TEST(PlistTest, GeometryStrings) {
    EXPECT_EQ(parsePlistRect("{{1,2},{3,4}}"), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(parsePlistRect(" { {1.5, 2} , {3,4} } "), (Rect{1.5f, 2, 3, 4}));
    // A negative size is valid at this level. Refusing one for a frame is left to the atlas
    // loader, as the "negative size" row above shows.
    EXPECT_EQ(parsePlistSize("{10,-3}"), (Size{10, -3}));
    EXPECT_FALSE(parsePlistRect("{{1,2},{3,4}"));
    EXPECT_FALSE(parsePlistRect("{1,2,3,4}"));
    EXPECT_FALSE(parsePlistPoint("{1}"));
    EXPECT_FALSE(parsePlistPoint(""));
    // The whole string has to be used up: a good size with text after it is refused.
    EXPECT_FALSE(parsePlistSize("{1,2}x"));
}

}  // namespace
