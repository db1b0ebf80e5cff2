// Every file parser of the engine says in which file, where in it and what is wrong, in the one
// shape of ParseError, and the loaders' log lines carry that place.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/GAFData.h"
#include "engine/asset/Plist.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/Texture2D.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/layout/LayoutData.h"
#include "engine/particle/ParticleConfig.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/support/PictureFixture.h"

using namespace qe;
using qe::test::plistDocument;

namespace {

// The parse is stored as a function, not as a finished result, so it runs inside the test loop and
// a failure there is reported under the row's name.
struct PlaceCase {
    const char* what;
    std::function<ParseError()> parse;
    const char* file;
    const char* position;
    const char* message;  // part of the message
};

// Turns an expected failure into its error. If the parse succeeds after all, the expectation fails
// and an empty ParseError is returned, so error() is not read from a success.
template <typename T>
ParseError failureOf(const Result<T>& result) {
    EXPECT_FALSE(result);
    return result ? ParseError{} : result.error();
}

std::vector<PlaceCase> placeCases() {
    // Columns count from 1. In the layout row, four spaces, "a", a colon, a space, 1 and a comma
    // fill columns 1 to 11, so the second comma is at 12. In the XML value row, the integer
    // element opens at column 15, after two spaces and the 12 characters of the key element.
    return {
        // A syntax error is placed by line and column, whatever the format.
        {"layout syntax",
         [] { return failureOf(parseLayoutFile("{\n  \"root\": {\n    \"a\": 1,,\n  }\n}", "A.csb")); }, "A.csb",
         "line 3, column 12", "not valid JSON"},
        {"animation syntax", [] { return failureOf(parseGAFText("{\"version\": 1,\n\n  tru", "Pig.gaf")); }, "Pig.gaf",
         "line 3", "not valid JSON"},
        {"XML syntax", [] { return failureOf(parsePlist("<plist>\n<dict>\n<key>a</key>\n</plist>", "fx.plist")); },
         "fx.plist", "line 4", "not well-formed XML"},
        {"XML value",
         [] { return failureOf(parsePlist("<plist>\n<dict>\n  <key>n</key><integer>ten</integer>\n</dict></plist>")); },
         "", "line 3, column 15", "bad integer <integer>"},
        // A file that parses but says something wrong is placed by the path to the value.
        {"layout node",
         [] {
             // The number 1 does not pass for true, and the place is built from the child's name,
             // giving root/kid.
             return failureOf(parseLayoutFile(R"({"root": {"children": [{"name": "kid", "visible": 1}]}})", "B.csb"));
         },
         "B.csb", "root/kid", "\"visible\" must be true or false"},
        {"particle key",
         [] {
             // maxParticles is valid, so the word given for speed is the fault that must be named.
             PlistValue::Dict root{{"maxParticles", PlistValue::fromInteger(10)},
                                   {"speed", PlistValue::fromString("fast")}};
             return failureOf(ParticleConfig::fromPlist(PlistValue::fromDict(root), "puff.plist"));
         },
         "puff.plist", "key \"speed\"", "not a finite number"},
        // A fault of the whole file has no place within it.
        {"no root", [] { return failureOf(parseLayoutFile("{}", "C.csb")); }, "C.csb", "", "no \"root\""},
    };
}

TEST(ParseErrorPlaceTest, ParsersNameTheFileThePlaceAndTheFault) {
    for (const PlaceCase& c : placeCases()) {
        SCOPED_TRACE(c.what);
        // Copied out before the checks, so the parser runs once per row.
        const ParseError error = c.parse();
        EXPECT_EQ(error.file, c.file);
        // A line without a column matches any column; an empty place must be empty.
        const std::string expected = c.position;
        if (expected.empty()) {
            EXPECT_EQ(error.position, "");
        } else {
            EXPECT_EQ(error.position.substr(0, expected.size()), expected) << error.text();
        }
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.text();
    }
}

// The first fixture is a complete triangle and the second a circle without its "circle" entry, so
// the log must point at index 1, counting from 0.
TEST(ParseErrorPlaceTest, ShapeFileLogLineNamesTheBrokenFixture) {
    const std::string text = plistDocument(R"(<dict><key>bodies</key><dict>
        <key>pig</key><dict><key>fixtures</key><array>
          <dict><key>fixture_type</key><string>POLYGON</string>
            <key>polygons</key><array><array><string>{0,0}</string><string>{4,0}</string><string>{4,4}</string></array></array></dict>
          <dict><key>fixture_type</key><string>CIRCLE</string></dict>
        </array></dict></dict></dict>)");
    LogCapture log;
    EXPECT_FALSE(PhysicsShapeCache::getInstance().addShapesWithText(text, "object/bodies.plist"));
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    EXPECT_TRUE(log.contains("\"object/bodies.plist\"")) << log.text();
    EXPECT_TRUE(log.contains("body \"pig\".fixtures[1]: a circle fixture needs \"circle\"")) << log.text();
    // One broken fixture drops the whole body, the valid triangle included.
    EXPECT_FALSE(PhysicsShapeCache::getInstance().hasBody("pig"));
}

TEST(ParseErrorPlaceTest, AtlasLogLineNamesTheBrokenFrame) {
    // The buffer holds four bytes for each of the 8 by 8 pixels, 256 in all.
    RefPtr<Texture2D> picture(new Texture2D("sheet.png", 8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 0xff)));
    // A new object starts with one reference and the RefPtr adds another; this drops the first,
    // leaving the RefPtr as sole owner.
    picture->release();
    // The frame's size part has one number, {4}, where a width and a height are needed, so the
    // rectangle cannot be read.
    const std::string text = plistDocument(R"(<dict><key>frames</key><dict>
        <key>leaf.png</key><dict><key>frame</key><string>{{0,0},{4}}</string></dict>
      </dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict>)");
    LogCapture log;
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithText(text, "leaves.plist", picture.get()));
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    EXPECT_TRUE(log.contains("\"leaves.plist\"")) << log.text();
    EXPECT_TRUE(log.contains("frame \"leaf.png\": bad \"frame\"")) << log.text();
}

}  // namespace
