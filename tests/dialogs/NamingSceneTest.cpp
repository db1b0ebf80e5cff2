// The naming scene ("AddNameVC.csb") on its own: the name panel, the confirmation that turns it
// into the year panel, the year picker (start, buttons, busy time, snapping, ties), the year's
// confirmation into the living room, and bad input.

#include <gtest/gtest.h>

#include "DialogsFixture.h"
#include "dialogs/AddNameVC.h"
#include "engine/scene/TransitionScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace {

using namespace dialogtest;

// Fixture for the naming scene. open() has to run first, because it fills the three pointers that
// the other helpers use. confirmName() then leads to the year panel, and only from there do
// pressPicker(), middleRowText() and pickerCentre() have a picker to work on, since getPicker() is
// null while the name is still being asked for.
class NamingSceneTest : public DialogsTest {
protected:
    // The scene as the loading screen opens it: the launch has loaded the atlas.
    AddNameVC* open() {
        qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(AddNameVC::kAtlas);
        auto* scene = dynamic_cast<AddNameVC*>(SceneCatalogue::createScene(AddNameVC::kLayoutFile));
        EXPECT_NE(scene, nullptr);
        // EXPECT_NE records a failure but does not stop, so this return keeps the lines below from
        // using a null scene. The tests repeat the check with ASSERT_NE, which ends them.
        if (!scene) return nullptr;
        startScene(scene);
        scene_ = scene;
        field_ = find<qe::ui::TextField>(scene, "nameTextField");
        ok_ = find<qe::ui::Button>(scene, "btNameOk");
        return scene;
    }
    // Types a name and confirms it; the year panel is up afterwards.
    void confirmName(std::string_view name) {
        tapNode(field_);
        typeAscii(name);
        tapNode(ok_);
        // Long enough for the name panel to shrink away and the year panel to reach full size, so
        // a picker press that follows lands on a panel at rest.
        run(0.6f);
    }
    // A press of a picker button and the time its move takes.
    void pressPicker(std::string_view handler) {
        // Finds the button by the handler bound to it and not by its node name, so a test names
        // the action it wants. A handler that neither button carries taps nothing, and the year
        // then stays as it was.
        for (qe::Node* n : {find(scene_, "btBackAge"), find(scene_, "btNextAge")})
            if (auto* w = dynamic_cast<qe::ui::Widget*>(n); w && w->getCallbackName() == handler) tapNode(w);
        // Waits out the move, since presses during a move are ignored. The tests that press many
        // times in a row count on each press being taken.
        run(0.25f);
    }
    // The year in the picker's middle row, as the rows show it.
    std::string middleRowText() {
        qe::ui::ScrollView* picker = scene_->getPicker();
        const float r = scene_->getRowHeight();
        // The offset is zero or negative, so its negation is the content height at the lower edge
        // of the view. The view is three rows high, which puts its middle 1.5 rows further up. At
        // an offset of -31 rows the middle is at 32.5 rows, inside the row from 32 to 33 that
        // shows 2001.
        const float middle = -picker->getContentOffset().y + 1.5f * r;
        for (qe::Node* row : picker->getInnerContainer()->getChildren()) {
            // The lower edge counts as inside and the upper edge does not, so a middle exactly on
            // a boundary belongs to one row only, the upper one.
            if (row->getPositionY() <= middle && middle < row->getPositionY() + r) {
                if (row->getChildren().empty()) return "";
                return static_cast<qe::ui::Text*>(row->getChildren().front())->getString();
            }
        }
        return "<none>";
    }
    qe::Vec2 pickerCentre() { return centreOf(scene_->getPicker()); }
    // Looks at direct children only, which is enough because the picker is added straight to
    // "pickerBG".
    static int pickersIn(const qe::Node* node) {
        int count = 0;
        for (qe::Node* child : node->getChildren())
            if (dynamic_cast<qe::ui::ScrollView*>(child)) ++count;
        return count;
    }

    AddNameVC* scene_ = nullptr;
    qe::ui::TextField* field_ = nullptr;
    qe::ui::Button* ok_ = nullptr;
};

// --- the name -------------------------------------------------------------------------------------

TEST_F(NamingSceneTest, AFreshInstallationShowsTheNamePanelWithOkDisabled) {
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(find(scene_, "nameBG")->isVisible());
    EXPECT_FALSE(find(scene_, "ageBG")->isVisible());
    EXPECT_FALSE(ok_->isEnabled());
    // The disabled button is also dimmed, to 100 out of 255; typing a name brings back full
    // opacity.
    EXPECT_EQ(ok_->getOpacity(), 100);
    EXPECT_EQ(field_->getTextHorizontalAlignment(), qe::TextHAlignment::Center);
    EXPECT_EQ(field_->getTextVerticalAlignment(), qe::TextVAlignment::Center);
    EXPECT_EQ(scene_->getPicker(), nullptr);
}

TEST_F(NamingSceneTest, TypingShowsTheNameWithABlinkingCursor) {
    ASSERT_NE(open(), nullptr);
    tapNode(field_);
    typeAscii("Quillo");
    auto* label = find<qe::ui::Text>(scene_, "nameLabel");
    // Both forms are accepted because the cursor may be in either state at this moment. The off
    // state puts two spaces in place of the underscore.
    EXPECT_TRUE(label->getString() == "Quillo_" || label->getString() == "Quillo  ") << label->getString();
    EXPECT_TRUE(ok_->isEnabled());
    EXPECT_EQ(ok_->getOpacity(), 255);
    // Each half second the label is written again and the cursor state flips.
    std::vector<std::string> seen;
    // Samples are as far apart as the flips, so neighbours must differ and the first and third
    // must agree, whichever state comes first.
    for (int i = 0; i < 3; ++i) {
        run(0.5f);
        seen.push_back(label->getString());
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[0], seen[2]);
}

TEST_F(NamingSceneTest, ConfirmingTheNameStoresItAndTurnsToTheYearPanel) {
    ASSERT_NE(open(), nullptr);
    tapNode(field_);
    typeAscii("Quillo");
    // The result is dropped on purpose: reading the list empties it, so the comparison below sees
    // only the sound of the OK press.
    effectsPlayed();
    tapNode(ok_);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"fx_button.mp3"});
    EXPECT_EQ(data().getStringWithKey(keys::kNamePet), "Quillo");
    EXPECT_TRUE(data().getBoolWithKey(keys::kisAddName));
    // Name and year have separate flags. With only the first one set, the scene opens on the year
    // panel the next time.
    EXPECT_FALSE(data().getBoolWithKey(keys::kisAddAge));
    EXPECT_FALSE(field_->getAttachWithIME()) << "the keyboard closes";
    ASSERT_NE(scene_->getPicker(), nullptr) << "the picker is built at once";
    qe::Node* nameBG = find(scene_, "nameBG");
    qe::Node* ageBG = find(scene_, "ageBG");
    // Catches the panel in the middle of its turn; the further 0.5 s below lets the turn finish.
    run(0.1f);
    EXPECT_LT(nameBG->getScaleX(), 1.0f) << "the name panel shrinks away";
    run(0.5f);
    EXPECT_FALSE(nameBG->isVisible());
    EXPECT_TRUE(ageBG->isVisible());
    EXPECT_FLOAT_EQ(ageBG->getScaleX(), 1.0f);
    // A second press (the button was still on screen while it shrank) changes nothing.
    scene_->onNameOk(ok_);
    // A second confirmation that got through would build another picker here, so the count shows
    // that the handler itself refuses it.
    EXPECT_EQ(pickersIn(find(scene_, "pickerBG")), 1);
}

TEST_F(NamingSceneTest, AFirstSpaceIsRemovedAndOkStaysDisabled) {
    ASSERT_NE(open(), nullptr);
    tapNode(field_);
    typeAscii(" ");
    EXPECT_EQ(field_->getString(), "");
    EXPECT_FALSE(ok_->isEnabled());
    // Calls the handler directly, past the disabled button, to show that it checks for an empty
    // name on its own.
    scene_->onNameOk(ok_);
    EXPECT_FALSE(data().getBoolWithKey(keys::kisAddName)) << "an empty name cannot be confirmed";
}

TEST_F(NamingSceneTest, ANameConfirmedEarlierOpensOnTheYearPanel) {
    // Both values must be stored before open(), because the scene picks its panel from them as it
    // starts.
    data().setStringWithKey(keys::kNamePet, "Quillo");
    data().setBoolWithKey(keys::kisAddName, true);
    ASSERT_NE(open(), nullptr);
    EXPECT_FALSE(find(scene_, "nameBG")->isVisible());
    EXPECT_TRUE(find(scene_, "ageBG")->isVisible());
    ASSERT_NE(scene_->getPicker(), nullptr);
    // No year has been stored yet, so the picker stands on its starting year, just as it does
    // after a fresh confirmation.
    EXPECT_EQ(scene_->selectedYear(), 2001);
}

// --- the picker -----------------------------------------------------------------------------------

TEST_F(NamingSceneTest, ThePickerHasFiftyRowsOfAThirdAndStartsOn2001) {
    ASSERT_NE(open(), nullptr);
    confirmName("Quillo");
    qe::ui::ScrollView* picker = scene_->getPicker();
    ASSERT_NE(picker, nullptr);
    qe::Node* area = find(scene_, "layerAge");
    EXPECT_EQ(area->getLocalZOrder(), 5);
    EXPECT_EQ(picker->getParent(), find(scene_, "pickerBG"));
    EXPECT_EQ(picker->getLocalZOrder(), 2);
    EXPECT_EQ(picker->getViewSize(), area->getContentSize());
    EXPECT_EQ(picker->getPosition(), area->getBoundingBox().origin);
    // Three rows fill the view, so the chosen year has one neighbour showing above it and one
    // below.
    const float r = area->getContentSize().height / 3;
    EXPECT_FLOAT_EQ(scene_->getRowHeight(), r);
    // The 50 rows are the 48 years from 1970 to 2017 plus a blank row at each end. Without the
    // blanks the first and last year could never reach the middle of the view.
    EXPECT_FLOAT_EQ(picker->getInnerContainerSize().height, 50 * r);
    const auto& rows = picker->getInnerContainer()->getChildren();
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_TRUE(rows.front()->getChildren().empty());
    EXPECT_TRUE(rows.back()->getChildren().empty());
    auto* first = static_cast<qe::ui::Text*>(rows[1]->getChildren().front());
    // Row i holds the year 1969 + i, so row 1 is 1970 and row 48 is 2017.
    auto* last = static_cast<qe::ui::Text*>(rows[48]->getChildren().front());
    EXPECT_EQ(first->getString(), "1970");
    EXPECT_EQ(last->getString(), "2017");
    EXPECT_EQ(first->getFontName(), "UTM Futura Extra.ttf");
    EXPECT_FLOAT_EQ(first->getFontSize(), 45);
    EXPECT_FLOAT_EQ(first->getScaleX(), 0.8f);
    // An offset of -k rows puts row k + 1 in the middle, which is the year 1970 + k. With k = 31
    // that is 2001.
    EXPECT_FLOAT_EQ(picker->getContentOffset().y, -31 * r);
    EXPECT_EQ(scene_->selectedYear(), 2001);
    EXPECT_EQ(middleRowText(), "2001");
}

TEST_F(NamingSceneTest, NextAgeWalksDownTo1970AndStopsThere) {
    ASSERT_NE(open(), nullptr);
    confirmName("Quillo");
    // One row per press: 2001 - 31 = 1970, the lowest year, reached at offset 0.
    for (int i = 0; i < 31; ++i) pressPicker("nextAge");
    EXPECT_EQ(scene_->selectedYear(), 1970);
    EXPECT_EQ(middleRowText(), "1970");
    effectsPlayed();
    // One press beyond the end. It must leave the year alone and must also stay silent, which is
    // why the sounds were emptied just before.
    pressPicker("nextAge");
    EXPECT_EQ(scene_->selectedYear(), 1970);
    EXPECT_TRUE(effectsPlayed().empty()) << "an ignored press makes no sound";
}

TEST_F(NamingSceneTest, BackAgeWalksUpTo2017AndStopsThere) {
    ASSERT_NE(open(), nullptr);
    confirmName("Quillo");
    // 2001 + 16 = 2017, the highest year, at an offset of -47 rows.
    for (int i = 0; i < 16; ++i) pressPicker("backAge");
    EXPECT_EQ(scene_->selectedYear(), 2017);
    EXPECT_EQ(middleRowText(), "2017");
    pressPicker("backAge");
    EXPECT_EQ(scene_->selectedYear(), 2017);
}

TEST_F(NamingSceneTest, PressesDuringAMoveAreIgnored) {
    ASSERT_NE(open(), nullptr);
    confirmName("Quillo");
    // Calling the handler directly keeps the time between presses to the run() calls alone, with
    // no tap in between.
    scene_->backAge(nullptr);
    run(0.1f);
    scene_->backAge(nullptr);  // 0.1 s later: still busy
    run(0.2f);
    // Only the first press counted; had the second been queued or added, the year would now be
    // 2003.
    EXPECT_EQ(scene_->selectedYear(), 2002);
    scene_->backAge(nullptr);  // 0.3 s after the first: free again
    run(0.25f);
    EXPECT_EQ(scene_->selectedYear(), 2003);
}

TEST_F(NamingSceneTest, ButtonsTakeHalfRowsTowardsTheEarlierYear) {
    ASSERT_NE(open(), nullptr);
    confirmName("Quillo");
    qe::ui::ScrollView* picker = scene_->getPicker();
    const float r = scene_->getRowHeight();
    // 30.5 rows is an exact tie between 2000 (30 rows) and 2001 (31 rows). The buttons take it as
    // 30 and then move by one, so backAge goes to 31 and nextAge to 29.
    picker->setContentOffset({0, -30.5f * r});
    scene_->backAge(nullptr);
    run(0.25f);
    EXPECT_FLOAT_EQ(picker->getContentOffset().y, -31 * r) << "from 30.5 rows, one later is 31";
    // The first press left the picker at 31 rows, so the tie has to be set up again; from 31,
    // nextAge would go to 30 and prove nothing about ties.
    picker->setContentOffset({0, -30.5f * r});
    scene_->nextAge(nullptr);
    run(0.25f);
    EXPECT_FLOAT_EQ(picker->getContentOffset().y, -29 * r) << "from 30.5 rows, one earlier is 29";
}

TEST_F(NamingSceneTest, SnappingTakesHalfRowsTowardsTheLaterYear) {
    ASSERT_NE(open(), nullptr);
    confirmName("Quillo");
    qe::ui::ScrollView* picker = scene_->getPicker();
    const float r = scene_->getRowHeight();
    // The same tie as in the button test, but settling goes the other way: 30.5 rows becomes 31,
    // the later year.
    picker->setContentOffset({0, -30.5f * r});
    scene_->updateScrollView();
    run(0.3f);
    EXPECT_FLOAT_EQ(picker->getContentOffset().y, -31 * r);
    EXPECT_EQ(scene_->selectedYear(), 2001);
}

TEST_F(NamingSceneTest, ADragThatStopsBetweenRowsSnapsToTheNearest) {
    ASSERT_NE(open(), nullptr);
    confirmName("Quillo");
    const float r = scene_->getRowHeight();
    const qe::Vec2 from = pickerCentre();
    // 1.3 rows upwards, slowly, then held still before letting go: no glide.
    const qe::Vec2 to = from + qe::Vec2{0, 1.3f * r};
    auto& input = director().getEventDispatcher();
    input.touchBegan(1, from);
    // Forty small steps with a frame after each give a slow drag, about 0.03 rows per frame.
    for (int i = 1; i <= 40; ++i) {
        input.touchMoved(1, qe::Vec2::lerp(from, to, i / 40.0f));
        frame();
    }
    run(0.3f);
    input.touchEnded(1, to);
    run(0.6f);
    // The picker started at -31 rows and the drag moved it up by 1.3, to -29.7. The nearest whole
    // row is -30, which is the year 2000.
    EXPECT_FLOAT_EQ(scene_->getPicker()->getContentOffset().y, -30 * r);
    EXPECT_EQ(scene_->selectedYear(), 2000);
    EXPECT_EQ(middleRowText(), "2000");
}

TEST_F(NamingSceneTest, AFlingPastEitherEndSnapsToTheEnd) {
    ASSERT_NE(open(), nullptr);
    confirmName("Quillo");
    // Stops two rows short of 2017, so that the drag below, 3.5 rows long, passes the end even
    // before any glide is added.
    for (int i = 0; i < 14; ++i) pressPicker("backAge");
    ASSERT_EQ(scene_->selectedYear(), 2015);
    const float r = scene_->getRowHeight();
    const qe::Vec2 c = pickerCentre();
    // Starts one row off the centre, which is still inside the view, as that reaches 1.5 rows each
    // way. It ends outside the view.
    drag(c + qe::Vec2{0, r}, c - qe::Vec2{0, 2.5f * r}, 4);  // fast, downwards: later years
    // Leaves time for the glide, the return from beyond the end and the snap to finish.
    run(3.0f);
    EXPECT_EQ(scene_->selectedYear(), 2017);
    EXPECT_FLOAT_EQ(scene_->getPicker()->getContentOffset().y, -47 * r);

    // 2017 - 45 = 1972, again two rows from the end, this time the early one.
    for (int i = 0; i < 45; ++i) pressPicker("nextAge");
    ASSERT_EQ(scene_->selectedYear(), 1972);
    drag(c - qe::Vec2{0, r}, c + qe::Vec2{0, 2.5f * r}, 4);  // fast, upwards: earlier years
    run(3.0f);
    EXPECT_EQ(scene_->selectedYear(), 1970);
    EXPECT_FLOAT_EQ(scene_->getPicker()->getContentOffset().y, 0);
}

// --- the year -------------------------------------------------------------------------------------

TEST_F(NamingSceneTest, ConfirmingTheYearStoresItAndFadesIntoTheLivingRoom) {
    ASSERT_NE(open(), nullptr);
    confirmName("Quillo");
    pressPicker("nextAge");
    pressPicker("nextAge");
    // Drops what the host and the sound list gathered so far, so the exact comparisons below cover
    // the confirmation alone.
    host_->clear();
    effectsPlayed();
    tapNode(find(scene_, "btAgeOk"));
    EXPECT_EQ(data().getStringWithKey(keys::kAgePet), "1999");
    EXPECT_TRUE(data().getBoolWithKey(keys::kisAddAge));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"fx_button.mp3"});
    // The living room reports its screen name when its layout is loaded, just before the year.
    EXPECT_EQ(reports(), (std::vector<std::vector<std::string>>{{"Room 1", "", ""}, {"Nhập Tuổi", "1999", "1999"}}));
    // While the fade lasts, the running scene is the transition itself, and the room is found
    // inside it as the incoming scene.
    auto* transition = dynamic_cast<qe::TransitionScene*>(director().getRunningScene());
    ASSERT_NE(transition, nullptr) << "a fade, not a cut";
    EXPECT_STREQ(transition->className(), "TransitionFade");
    ASSERT_NE(transition->getInScene(), nullptr);
    EXPECT_STREQ(transition->getInScene()->className(), "Room1");
    // A second press during the fade changes nothing.
    scene_->onOk(nullptr);
    // Longer than the fade, after which the room is the running scene. From here on scene_ has
    // left the stage and is not used again.
    run(0.7f);
    EXPECT_STREQ(director().getRunningScene()->className(), "Room1");
    // Still the two reports from before: the second press neither reported the year again nor
    // opened another room.
    EXPECT_EQ(reports().size(), 2u);
    EXPECT_EQ(qe::SpriteFrameCache::getInstance().getSpriteFrameByName("AddNameVC_Panel.png"), nullptr)
        << "the atlas is removed when the scene leaves";
}

TEST_F(NamingSceneTest, WithoutTheLivingRoomTheSceneStaysAndSaysSo) {
    ASSERT_NE(open(), nullptr);
    confirmName("Quillo");
    // Changed only after the scene is up, so its own layout was found and just the living room's
    // layout is out of reach.
    qe::FileUtils::getInstance().setSearchPaths({"Plist_Image", "Font", "sounds"});  // no "csb"
    qe::LogCapture log;
    tapNode(find(scene_, "btAgeOk"));
    run(0.7f);
    // The failed load must not start a transition, so the naming scene is still the running one
    // after the time a fade would take.
    EXPECT_EQ(director().getRunningScene(), scene_);
    EXPECT_TRUE(log.contains("Room1.csb")) << log.text();
}

// --- bad input ------------------------------------------------------------------------------------

TEST_F(NamingSceneTest, SeveralHundredTypedCharactersStopAtTheFieldsLimit) {
    ASSERT_NE(open(), nullptr);
    tapNode(field_);
    std::string name;
    for (int i = 0; i < 300; ++i) name += static_cast<char>('a' + i % 26);
    typeAscii(name);
    // Of the 300 letters the field keeps the first 14, "abcdefghijklmn", and the confirmation
    // stores exactly what the field holds.
    EXPECT_EQ(field_->getString(), name.substr(0, 14));
    tapNode(ok_);
    EXPECT_EQ(data().getStringWithKey(keys::kNamePet), name.substr(0, 14));
}

TEST_F(NamingSceneTest, BrokenUtf8FromTheKeyboardIsRefusedWithALogLine) {
    ASSERT_NE(open(), nullptr);
    tapNode(field_);
    typeAscii("Qu");
    qe::LogCapture log;
    // The byte FF never occurs in UTF-8. In the second input E2 announces a three-byte character,
    // but 28 is not a continuation byte. Each input is refused as a whole and logged once, hence
    // two lines.
    typeAtOnce("\xFF");
    typeAtOnce("\xE2\x28\xA1");
    EXPECT_EQ(field_->getString(), "Qu");
    EXPECT_EQ(log.lineCount(), 2) << log.text();
    EXPECT_TRUE(log.contains("not UTF-8"));
    typeAscii("i");
    EXPECT_EQ(field_->getString(), "Qui") << "typing goes on normally";
}

TEST_F(NamingSceneTest, ALayoutWithoutThePickerLogsAndTheNameStillWorks) {
    // Leaves out "layerAge" and "pickerBG", the two nodes the picker is built from, along with the
    // year panel's buttons.
    const std::string layout = R"({"root": {"type": "Scene", "class": "AddNameVC", "children": [
        {"type": "Panel", "name": "background", "size": [640, 1136], "children": [
          {"type": "Panel", "name": "nameBG", "size": [500, 400], "position": [70, 300], "children": [
            {"type": "TextField", "name": "nameTextField", "size": [400, 80], "position": [250, 250]},
            {"type": "Text", "name": "nameLabel"},
            {"type": "Button", "name": "btNameOk", "size": [200, 80], "position": [250, 80], "callback": "onNameOk"}]},
          {"type": "Panel", "name": "ageBG", "size": [500, 400], "position": [70, 300]}]}]}})";
    qe::LogCapture log;
    auto* scene = dynamic_cast<AddNameVC*>(qe::CSLoader::createNodeFromString(layout, "AddNameVC.csb"));
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(log.contains("\"layerAge\"")) << log.text();
    EXPECT_TRUE(log.contains("\"pickerBG\"")) << log.text();
    startScene(scene);
    // Works on the local scene because open() was not used here, so the fixture's pointers are
    // still null and confirmName() cannot be called.
    tapNode(find(scene, "nameTextField"));
    typeAscii("Bo");
    tapNode(find(scene, "btNameOk"));
    EXPECT_EQ(data().getStringWithKey(keys::kNamePet), "Bo");
    EXPECT_EQ(scene->getPicker(), nullptr);
    run(0.6f);
    // Both handlers have to cope with a null picker. The press must not move the year either, or
    // 2002 would be stored below.
    scene->backAge(nullptr);
    scene->onOk(nullptr);
    EXPECT_EQ(data().getStringWithKey(keys::kAgePet), "2001") << "without a picker the starting year stands";
}

}  // namespace
