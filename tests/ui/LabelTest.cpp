// Labels measure their text with the font file, wrap at a width, align their lines, and without
// the font measure with an estimate after one log line.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/support/UiFixture.h"

namespace qe::test {
namespace {

// A font the build machine has (the toolchain installs it); the game ships its own.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A skip in SetUp keeps the test's body from running, so on a machine without the font
        // these tests are skipped instead of failing.
        if (!std::filesystem::exists(kSystemFont)) GTEST_SKIP() << "no DejaVu font on this machine";
    }
};

TEST_F(LabelTest, TheFontGivesTheSize) {
    Label* label = Label::createWithTTF("Hello", kSystemFont, 40);
    ASSERT_TRUE(label->isFontResolved());
    // A copy, because the label's own size changes with each setString below.
    Size one = label->getContentSize();
    EXPECT_GT(one.width, 40.0f);
    EXPECT_GT(one.height, 40.0f);
    label->setString("Hello Hello");
    // Two words and a space should come to a little over twice the width; 1.8 leaves room for
    // rounding.
    EXPECT_GT(label->getContentSize().width, one.width * 1.8f);
    // Twice the size, about twice as wide (whole-point hinting aside).
    label->setString("Hello");
    label->setFontSize(80);
    EXPECT_NEAR(label->getContentSize().width / one.width, 2.0f, 0.1f);
    // Compared exactly: a single-line label and measureLine have to arrive at the same width.
    EXPECT_EQ(Label::measureLine("Hello", kSystemFont, 80).width, label->getContentSize().width);
}

TEST_F(LabelTest, AWidthWrapsAtSpacesAndKeepsTheWidth) {
    float wide = Label::measureLine("one two", kSystemFont, 30).width;
    // One point wider than "one two", so these two words fit and "three" has to wrap. The height
    // of 0 leaves the box as high as its lines, here two.
    Label* label = Label::createWithTTF("one two three", kSystemFont, 30, Size{wide + 1, 0});
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"one two", "three"}));
    EXPECT_FLOAT_EQ(label->getContentSize().width, wide + 1);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 2 * label->getLineHeight());
    // A word wider than the line is broken.
    label->setString("abcdefghijklmnopqrstuvwxyz");
    // With no space to wrap at, the word must be split, and the split must not leave an empty line
    // before or between the pieces.
    EXPECT_GT(label->getLines().size(), 1u);
    for (const std::string& line : label->getLines()) EXPECT_FALSE(line.empty());
}

TEST_F(LabelTest, LinesAreAlignedInTheBox) {
    Label* label =
        Label::createWithTTF("ab", kSystemFont, 20, Size{200, 100}, TextHAlignment::Right, TextVAlignment::Bottom);
    TextRenderInfo info = label->getRenderInfo();
    ASSERT_EQ(info.lines.size(), 1u);
    // Right alignment puts the line's end at the box's width of 200. Its top is measured upwards
    // from the bottom edge, so a single line at the bottom has its top one line height up.
    EXPECT_NEAR(info.lines[0].x + info.lines[0].width, 200.0f, 1e-3f);
    EXPECT_NEAR(info.lines[0].top, label->getLineHeight(), 1e-3f);
    EXPECT_EQ(info.fontPath, kSystemFont);
}

TEST_F(LabelTest, TheRenderInfoCarriesTheShownColour) {
    Label* label = Label::createWithTTF("x", kSystemFont, 20);
    label->setTextColor({200, 100, 50, 255});
    label->setColor({128, 255, 255});
    label->setOpacity(51);
    TextRenderInfo info = label->getRenderInfo();
    // Each channel is the text colour times the node's colour over 255: 200 * 128 / 255 is about
    // 100.4 and gives 100, while 100 and 50 are multiplied by 255 / 255 and stay. The opacity of
    // 51 becomes the alpha.
    EXPECT_EQ(info.color, (Color4B{100, 100, 50, 51}));
}

// Derives from UiTest directly, because these tests name fonts that do not exist and need none on
// the machine.
class LabelWithoutFontTest : public UiTest {};

TEST_F(LabelWithoutFontTest, AMissingFontIsEstimatedAfterOneLine) {
    LogCapture log;
    Label* a = Label::createWithTTF("abcd", "Only Here.ttf", 20);
    Label* b = Label::createWithTTF("ab", "Only Here.ttf", 20);
    EXPECT_FALSE(a->isFontResolved());
    // The estimate is 0.55 of the font size for each character: 4 * 20 * 0.55 = 44, and 22 for the
    // two letters of the other label.
    EXPECT_FLOAT_EQ(a->getContentSize().width, 4 * 20 * 0.55f);
    EXPECT_FLOAT_EQ(b->getContentSize().width, 2 * 20 * 0.55f);
    EXPECT_GT(a->getContentSize().height, 0.0f);
    EXPECT_TRUE(log.contains("Only Here.ttf"));
    // Counted after two labels have used the missing font; a third one, even at another size, must
    // add nothing.
    int lines = log.lineCount();
    Label::createWithTTF("more", "Only Here.ttf", 30);
    EXPECT_EQ(log.lineCount(), lines) << "logged once per font";
}

TEST_F(LabelWithoutFontTest, BrokenTextIsMeasuredNotTrusted) {
    // The length of 2 is given explicitly. 0xC3 opens a two-byte UTF-8 character whose second byte
    // is absent; it counts as one character, so the width is 2 * 10 * 0.55 = 11.
    Label* label = Label::createWithTTF(std::string("a\xC3", 2), "Not A Font.ttf", 10);  // half a character
    EXPECT_FLOAT_EQ(label->getContentSize().width, 2 * 10 * 0.55f);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), (Size{0, 0}));
    // A negative size must not turn into a negative width; it measures as 0.
    label->setFontSize(-5);
    label->setString("abc");
    EXPECT_EQ(label->getContentSize().width, 0.0f);
}

TEST_F(LabelWithoutFontTest, TextsAndTitlesSizeByTheirText) {
    ui::Text* text = ui::Text::create("abc", "Not A Font.ttf", 20);
    EXPECT_FLOAT_EQ(text->getContentSize().width, 3 * 20 * 0.55f);
    // A fixed area replaces the measured size, 33 wide before, in both directions.
    text->setTextAreaSize({100, 40});
    EXPECT_EQ(text->getContentSize(), (Size{100, 40}));
    ui::Button* button = ui::Button::create();
    button->setTitleText("   50");
    // Leading spaces are part of the title and must not be trimmed.
    EXPECT_EQ(button->getTitleText(), "   50");
}

}  // namespace
}  // namespace qe::test
