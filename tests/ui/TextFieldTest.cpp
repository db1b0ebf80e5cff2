// The text field: typed text and deletes arrive through the keyboard dispatcher, each followed by
// its event (the listener may still change the text); attaching and detaching report once.

#include <gtest/gtest.h>

#include "engine/event/ImeDispatcher.h"
#include "engine/ui/TextField.h"
#include "ui/support/UiFixture.h"

namespace qe::test {
namespace {

using E = ui::TextField::EventType;

// Keeps a 300 by 60 field on a running scene and appends each event it reports to one list, so a
// test can compare the whole sequence, order and repeats included.
class TextFieldTest : public UiTest {
protected:
    void SetUp() override {
        // Comes first because it saves the resource root and search paths that the base TearDown
        // puts back.
        UiTest::SetUp();
        scene = startScene();
        field = ui::TextField::create("name", "missing.ttf", 30);
        field->setContentSize({300, 60});
        field->setPosition({320, 500});
        field->addEventListener([this](Ref*, E e) { events.push_back(e); });
        scene->addChild(field);
    }

    Scene* scene = nullptr;
    ui::TextField* field = nullptr;
    std::vector<E> events;
};

TEST_F(TextFieldTest, ATapOpensTheKeyboardForTheField) {
    tap({320, 500});
    EXPECT_TRUE(field->getAttachWithIME());
    EXPECT_EQ(ImeDispatcher::shared().attached(), field);
    EXPECT_EQ(events, (std::vector<E>{E::AttachWithIme}));
}

TEST_F(TextFieldTest, TypedTextAndDeletesComeWithTheirEvents) {
    field->attachWithIME();
    ImeDispatcher::shared().insertText("A");
    ImeDispatcher::shared().insertText("\xC3\xA9");  // é, two bytes
    EXPECT_EQ(field->getString(), "A\xC3\xA9");
    // Three bytes are stored, 1 for "A" and 2 for the accented letter, yet the length is 2.
    EXPECT_EQ(field->getStringLength(), 2u);
    ImeDispatcher::shared().deleteBackward();
    EXPECT_EQ(field->getString(), "A") << "the whole character goes";
    EXPECT_EQ(events, (std::vector<E>{E::AttachWithIme, E::InsertText, E::InsertText, E::DeleteBackward}));
}

TEST_F(TextFieldTest, TheListenerMayCutWhatWasTyped) {
    field->addEventListener([this](Ref*, E e) {
        // The event test must stand first: the attach event arrives while the string is still
        // empty, and back() on an empty string is undefined.
        if (e == E::InsertText && field->getString().back() == '!')
            field->setString(field->getString().substr(0, field->getString().size() - 1));
    });
    field->attachWithIME();
    ImeDispatcher::shared().insertText("a");
    ImeDispatcher::shared().insertText("!");
    EXPECT_EQ(field->getString(), "a");
}

TEST_F(TextFieldTest, TheMaximumLengthCountsCharacters) {
    field->setMaxLengthEnabled(true);
    field->setMaxLength(3);
    field->attachWithIME();
    // Four bytes but two characters, so one place of the three is left. The "xyz" that follows is
    // cut to "x" rather than refused whole.
    ImeDispatcher::shared().insertText("\xC3\xA9\xC3\xA9");
    ImeDispatcher::shared().insertText("xyz");
    EXPECT_EQ(field->getString(), "\xC3\xA9\xC3\xA9x");
}

TEST_F(TextFieldTest, ReturnClosesTheKeyboard) {
    field->attachWithIME();
    // The line break is not stored: "ok" goes in with a single InsertText, then the field
    // detaches.
    ImeDispatcher::shared().insertText("ok\n");
    EXPECT_EQ(field->getString(), "ok");
    EXPECT_FALSE(field->getAttachWithIME());
    EXPECT_EQ(ImeDispatcher::shared().attached(), nullptr);
    EXPECT_EQ(events, (std::vector<E>{E::AttachWithIme, E::InsertText, E::DetachWithIme}));
}

TEST_F(TextFieldTest, AnotherFieldTakingTheKeyboardDetachesThisOne) {
    field->attachWithIME();
    // Has no listener of its own, so the list holds only what the first field reports.
    ui::TextField* other = ui::TextField::create();
    scene->addChild(other);
    other->attachWithIME();
    EXPECT_FALSE(field->getAttachWithIME());
    EXPECT_EQ(events, (std::vector<E>{E::AttachWithIme, E::DetachWithIme}));
    ImeDispatcher::shared().insertText("x");
    EXPECT_EQ(other->getString(), "x");
    EXPECT_EQ(field->getString(), "");
}

TEST_F(TextFieldTest, LeavingTheStageDetaches) {
    field->attachWithIME();
    // The parent may hold the last reference, so the checks after this read the dispatcher and the
    // recorded events, not the field.
    field->removeFromParent();
    EXPECT_EQ(ImeDispatcher::shared().attached(), nullptr);
    EXPECT_EQ(events.back(), E::DetachWithIme);
    EXPECT_EQ(std::count(events.begin(), events.end(), E::DetachWithIme), 1);
}

TEST_F(TextFieldTest, DeletingFromAnEmptyFieldDoesNothing) {
    field->attachWithIME();
    // Nothing is removed, so no DeleteBackward is reported either.
    ImeDispatcher::shared().deleteBackward();
    EXPECT_EQ(events, (std::vector<E>{E::AttachWithIme}));
}

TEST_F(TextFieldTest, CentredTextStaysInTheMiddleOfTheBox) {
    field->setTextHorizontalAlignment(TextHAlignment::Center);
    field->setTextVerticalAlignment(TextVAlignment::Center);
    field->setString("Pig");
    TextRenderInfo info = field->getVirtualRenderer()->getRenderInfo();
    ASSERT_EQ(info.lines.size(), 1u);
    // Left edge plus half the line's width is the line's middle, which must fall at 300 / 2 = 150.
    EXPECT_NEAR(info.lines[0].x + info.lines[0].width / 2, 150.0f, 1e-3f);
    EXPECT_EQ(field->getContentSize(), (Size{300, 60}));
}

}  // namespace
}  // namespace qe::test
