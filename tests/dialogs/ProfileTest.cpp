// The dialog frame as the profile dialog ("InforVC.csb") and the renaming dialog ("EditName.csb")
// use it on top of a room: entering, touch blocking, handlers by name, the one-shot close, the share
// buttons, renaming, and a layout that lacks a node.

#include <gtest/gtest.h>

#include "DialogsFixture.h"
#include "dialogs/EditName.h"
#include "dialogs/InforVC.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace {

using namespace dialogtest;

// Fixture that puts the profile dialog on top of a plain room scene. SetUp() stores the pet's
// name, its level and the room number before any dialog exists, because the dialog shows or uses
// them; each test then calls openProfile() itself, after any changes of its own to the stored
// data.
class ProfileTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        data().setStringWithKey(keys::kNamePet, "Quillo");
        data().setIntergerWithKey(keys::kLevelPet, 12);
        // The room number decides which event the closing profile posts: with 3 it is
        // "R3.start_TalkingAgain". The log listens for room 1's event too, so a wrong room would
        // show up in it.
        KyLib::roomID = 3;
        events_.listen({"R1.start_TalkingAgain", "R3.start_TalkingAgain", "event.updatebt"});
        room_ = startScene();
    }
    // Opens the profile as a room's goInfor does.
    InforVC* openProfile() {
        auto* profile = dynamic_cast<InforVC*>(SceneCatalogue::createNode("InforVC.csb"));
        EXPECT_NE(profile, nullptr);
        // Guards the lines that follow EXPECT_NE, which does not stop on failure. The tests check
        // the returned pointer again.
        if (profile) room_->addChild(profile, InforVC::kZOrder);
        // One frame is enough for the dialog to enter and "show" to begin, but not for it to
        // finish.
        frame();
        return profile;
    }

    // Collects the events named in SetUp() in the order they are posted, so comparing the whole
    // list also catches an event posted twice.
    EventLog events_;
    qe::Scene* room_ = nullptr;
};

// --- the frame ------------------------------------------------------------------------------------

TEST_F(ProfileTest, EnteringCoversTheScreenPlaysShowAndReportsTheScreen) {
    InforVC* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getContentSize(), director().getVisibleSize());
    EXPECT_EQ(reports(), (std::vector<std::vector<std::string>>{{"Infor VC", "", ""}}));
    qe::Node* bg = find(profile, "BG");
    EXPECT_LT(bg->getScaleX(), 0.6f) << "\"show\" starts with the panel small";
    // Outlasts "show". Other tests wait the same time before they tap, so that the dialog is no
    // longer busy.
    run(0.4f);
    EXPECT_FLOAT_EQ(bg->getScaleX(), 1.0f);
    EXPECT_FALSE(profile->isBusy());
}

TEST_F(ProfileTest, ShowsTheNameTheLevelAndTheSizeClass) {
    InforVC* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(text(profile, "name_lb"), "Quillo");
    EXPECT_EQ(text(profile, "level_lb"), "12");
    EXPECT_EQ(text(profile, "size_lb"), "KID");
}

TEST_F(ProfileTest, SizeClassesByLevel) {
    struct Row {
        int level;
        const char* size;
    };
    // Both ends of each size class, for example 11 and 20 for "KID", so a limit that is off by one
    // fails. Level 0 falls into the lowest class, and 99 shows that the last one goes on past 41.
    const Row rows[] = {{1, "TODDLER"},  {5, "TODDLER"},  {6, "PRESHOOLER"}, {10, "PRESHOOLER"}, {11, "KID"},
                        {20, "KID"},     {21, "TWEEN"},   {30, "TWEEN"},     {31, "TEEN"},       {40, "TEEN"},
                        {41, "STUDENT"}, {99, "STUDENT"}, {0, "TODDLER"}};
    for (const Row& row : rows) {
        EXPECT_EQ(InforVC::sizeNameForLevel(row.level), row.size) << row.level;
        data().setIntergerWithKey(keys::kLevelPet, row.level);
        // The static function maps a given level; this call goes through the level in storage,
        // which was set on the line before.
        EXPECT_EQ(InforVC::create()->returnSizeOfPet(), row.size) << row.level;
    }
}

TEST_F(ProfileTest, NothingUnderTheOpenDialogIsTouched) {
    auto* roomButton = qe::ui::Button::create();
    roomButton->setContentSize({120, 120});
    roomButton->setPosition({60, 1076});  // a room corner, outside the profile's panel
    int presses = 0;
    roomButton->addClickEventListener([&](qe::Ref*) { ++presses; });
    roomButton->setTouchEnabled(true);
    room_->addChild(roomButton, 21);
    TouchProbe probe;
    ASSERT_NE(openProfile(), nullptr);
    run(0.4f);
    // The first tap is on the room's button, beside the panel; the second is at the middle of the
    // screen, on the panel. The dialog has to stop both.
    tap({60, 1076});
    tap({320, 568});
    frame();
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(probe.began, 0);
}

TEST_F(ProfileTest, HandlerNamesAreMappedAndUnknownOnesAreNot) {
    InforVC* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    for (const char* name : {"goClose", "onShare", "onEdit"})
        EXPECT_TRUE(static_cast<bool>(profile->onLocateClickCallback(name))) << name;
    // A name the dialog does not know gives back an empty function, which converts to false.
    EXPECT_FALSE(static_cast<bool>(profile->onLocateClickCallback("onOK")));
    // Click and touch handlers are looked up separately, so "goClose" is found as a click handler
    // only.
    EXPECT_FALSE(static_cast<bool>(profile->onLocateTouchCallback("goClose")));
    EXPECT_TRUE(find<qe::ui::Widget>(profile, "btClose")->hasClickEventListener());
}

TEST_F(ProfileTest, ClosingTwiceQuicklyRunsTheEndOfCloseOnce) {
    InforVC* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    // Closing takes the dialog out of the room, which may drop the last reference. This one keeps
    // it alive so that its parent can be checked afterwards.
    qe::RefPtr<InforVC> keep(profile);
    run(0.4f);
    effectsPlayed();
    qe::Node* close = find(profile, "btClose");
    tapNode(close);
    // Arrives while "hide" is still playing. It has to be ignored completely, so there is one
    // click sound now and one event later.
    tapNode(close);
    EXPECT_TRUE(events_.posted.empty()) << "the event waits for the end of \"hide\"";
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"fx_button.mp3"});
    run(0.5f);
    EXPECT_EQ(events_.posted, std::vector<std::string>{"R3.start_TalkingAgain"});
    EXPECT_EQ(profile->getParent(), nullptr);
}

TEST_F(ProfileTest, ADialogLeftWithItsSceneDoesNotRunItsEndOfClose) {
    InforVC* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    run(0.4f);
    tapNode(find(profile, "btClose"));
    // Replaces the scene while "hide" is still running, so the end of the animation, which would
    // post the event, is never reached in the dialog.
    director().replaceScene(qe::Scene::create());
    run(0.5f);
    EXPECT_TRUE(events_.posted.empty());
}

// --- sharing --------------------------------------------------------------------------------------

TEST_F(ProfileTest, ShareButtonsGoToTheHostByTheirTagWithoutAClick) {
    InforVC* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    run(0.4f);
    // The list of host calls is compared as a whole below, so the calls made while the dialog
    // opened have to go first.
    host_->clear();
    effectsPlayed();
    tapNode(find(profile, "btFacebook"));
    EXPECT_TRUE(KyLib::isCancelRefreshRoom);
    EXPECT_TRUE(KyLib::isCancelPush);
    tapNode(find(profile, "btTwitter"));
    tapNode(find(profile, "btFeedback"));
    tapNode(find(profile, "btRate"));
    std::vector<HostMethodId> methods;
    for (const HostCall& call : host_->calls()) methods.push_back(call.method);
    EXPECT_EQ(methods, (std::vector<HostMethodId>{HostMethodId::OnFacebook, HostMethodId::OnTwitter,
                                                  HostMethodId::OnFeedback, HostMethodId::OnRate}));
    const HostCall& facebook = host_->calls().front();
    // The size is asserted before the arguments are indexed. The std::get calls also check the
    // types, as they throw when another type is held.
    ASSERT_EQ(facebook.args.size(), 2u);
    EXPECT_EQ(std::get<std::string>(facebook.args[0]), "My Best Friend Forever, My Angel!");
    EXPECT_EQ(std::get<bool>(facebook.args[1]), false);
    EXPECT_TRUE(effectsPlayed().empty()) << "share presses make no click";

    // Closing the profile gives the room its refreshes back.
    tapNode(find(profile, "btClose"));
    // Checked without waiting for "hide": the flags are cleared by the press itself, not at the
    // end of the close as the event is.
    EXPECT_FALSE(KyLib::isCancelRefreshRoom);
    EXPECT_FALSE(KyLib::isCancelPush);
}

TEST_F(ProfileTest, MailOnTheMailDayMakesTheShareRewardReadyAtOnce) {
    data().setIntergerWithKey(keys::kEventShare, 3);
    // Both flags numbered 4 start as false, so the done flag found below can only come from the
    // mail press.
    data().setBoolWithKey(keys::numbered(keys::kEventCell, 4), false);
    data().setBoolWithKey(keys::numbered(keys::kEventDone, 4), false);
    InforVC* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    run(0.4f);
    tapNode(find(profile, "btMail"));
    EXPECT_EQ(host_->callsOf(HostMethodId::OnMail).size(), 1u);
    EXPECT_TRUE(data().getBoolWithKey(keys::numbered(keys::kEventDone, 4)));
    EXPECT_EQ(events_.posted, std::vector<std::string>{"event.updatebt"});
}

// --- renaming -------------------------------------------------------------------------------------

class RenameTest : public ProfileTest {
protected:
    // The base SetUp() must come first, as openProfile() needs the room and the stored values. A
    // failed ASSERT in here keeps the test body from running, so the tests can use the pointers
    // unchecked.
    void SetUp() override {
        ProfileTest::SetUp();
        profile_ = openProfile();
        ASSERT_NE(profile_, nullptr);
        // Lets "show" finish before the edit button is tapped; the sounds are emptied next so that
        // only that tap is heard.
        run(0.4f);
        effectsPlayed();
        tapNode(find(profile_, "btEdit"));
        editor_ = dynamic_cast<EditName*>(find(profile_, "EditName"));
        ASSERT_NE(editor_, nullptr);
        field_ = find<qe::ui::TextField>(editor_, "nameTextField");
        ASSERT_NE(field_, nullptr);
    }
    InforVC* profile_ = nullptr;
    EditName* editor_ = nullptr;
    qe::ui::TextField* field_ = nullptr;
};

TEST_F(RenameTest, OpensAboveTheProfileWithItsAtlasAndSlidesIn) {
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"fx_button.mp3"});
    EXPECT_EQ(editor_->getParent(), profile_);
    EXPECT_EQ(editor_->getLocalZOrder(), 1000);
    EXPECT_NE(qe::SpriteFrameCache::getInstance().getSpriteFrameByName("AddNameVC_Panel.png"), nullptr);
    EXPECT_EQ(reports().back(), (std::vector<std::string>{"EditName VC", "", ""}));
    qe::Node* panel = find(editor_, "nameBG");
    const qe::Size visible = director().getVisibleSize();
    // No time is run between the tap and this check, so the slide has hardly begun.
    EXPECT_GT(panel->getPositionY(), visible.height) << "the panel starts above the screen";
    run(0.3f);
    EXPECT_FLOAT_EQ(panel->getPositionX(), visible.width * 0.5f);
    // The resting place is the middle of the width and 55 percent of the height, for example 624.8
    // on a screen 1136 high.
    EXPECT_FLOAT_EQ(panel->getPositionY(), visible.height * 0.55f);
    auto* ok = find<qe::ui::Button>(editor_, "btNameOk");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(ok->getOpacity(), 100);
    EXPECT_EQ(field_->getString(), "");
    // A second tap that landed in the same frame opens nothing more.
    profile_->onEdit(nullptr);
    int editors = 0;
    // Counts the editors among the profile's children; a second onEdit that was not refused would
    // make it two.
    for (qe::Node* child : profile_->getChildren()) editors += dynamic_cast<EditName*>(child) ? 1 : 0;
    EXPECT_EQ(editors, 1);
}

TEST_F(RenameTest, TheCursorBlinksEveryHalfSecond) {
    run(0.3f);
    tapNode(field_);
    typeAscii("Bo");
    auto* label = find<qe::ui::Text>(editor_, "nameLabel");
    std::vector<std::string> seen;
    // Four samples, half a second apart, cover two full blinks, so the text must alternate
    // strictly.
    for (int i = 0; i < 4; ++i) {
        run(0.5f);
        seen.push_back(label->getString());
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[0], seen[2]);
    EXPECT_EQ(seen[1], seen[3]);
    for (const std::string& s : seen) EXPECT_TRUE(s == "Bo_" || s == "Bo  ") << s;
}

TEST_F(RenameTest, OkStoresTheNameAndTheProfileShowsIt) {
    run(0.3f);
    tapNode(field_);
    // The accented letter is one key press but two bytes in UTF-8, so the stored name has five
    // characters in six bytes.
    typeEach({"B", "\u00E9", "l", "l", "a"});
    effectsPlayed();
    tapNode(find(editor_, "btNameOk"));
    EXPECT_EQ(data().getStringWithKey(keys::kNamePet), "B\u00E9lla");
    // The label changes with the press, while the editor is still sliding out, so the profile does
    // not wait for the editor to be removed.
    EXPECT_EQ(text(profile_, "name_lb"), "B\u00E9lla");
    EXPECT_FALSE(field_->getAttachWithIME()) << "the keyboard closes";
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"fx_button.mp3"});
    // Keeps the editor alive past its removal, so that its parent and the last position of its
    // panel can still be read.
    qe::RefPtr<EditName> watch(editor_);
    run(0.7f);
    EXPECT_EQ(watch->getParent(), nullptr) << "removed at the end of \"hide\"";
    EXPECT_LT(find(watch.get(), "nameBG")->getPositionY(), 0.0f) << "the panel left downwards";
    // The editor still exists here, held by the reference above, so the atlas goes when the dialog
    // leaves the scene and not when it is destroyed.
    EXPECT_EQ(qe::SpriteFrameCache::getInstance().getSpriteFrameByName("AddNameVC_Panel.png"), nullptr)
        << "the atlas goes with the dialog";
    EXPECT_EQ(profile_->getParent(), room_) << "the profile stays open";
}

TEST_F(RenameTest, CloseKeepsTheStoredName) {
    run(0.3f);
    tapNode(field_);
    typeAscii("Zed");
    // The typed text is in the field but was not confirmed, so neither the stored name nor the
    // profile's label may change.
    tapNode(find(editor_, "btClose"));
    EXPECT_EQ(data().getStringWithKey(keys::kNamePet), "Quillo");
    EXPECT_EQ(text(profile_, "name_lb"), "Quillo");
    qe::RefPtr<EditName> watch(editor_);
    run(0.7f);
    EXPECT_EQ(watch->getParent(), nullptr);
}

TEST_F(RenameTest, AVeryLongTypedNameStopsAtTheFieldsLimit) {
    run(0.3f);
    tapNode(field_);
    typeAscii(std::string(400, 'x'));
    // The same limit of 14 characters as in the naming scene; the other 386 are dropped.
    EXPECT_EQ(field_->getString(), std::string(14, 'x'));
    tapNode(find(editor_, "btNameOk"));
    EXPECT_EQ(data().getStringWithKey(keys::kNamePet), std::string(14, 'x'));
}

TEST_F(RenameTest, BrokenUtf8FromTheKeyboardIsRefusedWithOneLogLine) {
    run(0.3f);
    tapNode(field_);
    typeAscii("Al");
    qe::LogCapture log;
    // C3 announces a two-byte character, but 28 is not a continuation byte. The whole input is
    // refused, including 28, which alone would be a valid "(".
    typeAtOnce("\xC3\x28");
    EXPECT_EQ(field_->getString(), "Al");
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    EXPECT_TRUE(log.contains("not UTF-8"));
}

// --- a layout that lacks a node -------------------------------------------------------------------

TEST_F(ProfileTest, ALayoutWithoutANodeLogsAndTheDialogStillWorks) {
    // The profile's layout with "name_lb" left out.
    const std::string layout = R"({"root": {"type": "Panel", "class": "InforVC", "name": "InforVC",
        "size": [640, 1136], "touchEnabled": true, "children": [
          {"type": "ImageView", "name": "BG", "size": [560, 760], "position": [320, 568], "children": [
            {"type": "Text", "name": "level_lb", "text": ""},
            {"type": "Text", "name": "size_lb", "text": ""},
            {"type": "Button", "name": "btClose", "size": [80, 80], "position": [500, 700], "callback": "goClose"}]}]},
        "timeline": {"sequences": [{"name": "show", "start": 0, "end": 5}, {"name": "hide", "start": 6, "end": 10}]}})";
    // Has to be in place before the node is created, since the missing label is reported during
    // creation.
    qe::LogCapture log;
    auto* profile = dynamic_cast<InforVC*>(qe::CSLoader::createNodeFromString(layout, "InforVC.csb"));
    ASSERT_NE(profile, nullptr);
    // The edit and share buttons are absent from this layout too, yet only the missing label is
    // logged.
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    EXPECT_TRUE(log.contains("\"name_lb\"")) << log.text();
    room_->addChild(profile, InforVC::kZOrder);
    run(0.2f);
    EXPECT_EQ(text(profile, "level_lb"), "12");
    // Has no label to write to and must simply return. This is the call a rename would lead to.
    profile->setNameString();
    tapNode(find(profile, "btClose"));
    run(0.5f);
    // The close still runs to its end, because the layout keeps a "hide" sequence and the event is
    // posted when that is over.
    EXPECT_EQ(events_.posted, std::vector<std::string>{"R3.start_TalkingAgain"});
}

}  // namespace
