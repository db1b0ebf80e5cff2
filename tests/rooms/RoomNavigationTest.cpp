// Moving between the rooms (the white fades, the room in front, what leaving a room does), the
// sound toggle, the profile dialog, the buttons whose screens come later, screen recording, and
// what entering and leaving a room set.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "RoomsFixture.h"
#include "dialogs/Alert.h"
#include "dialogs/InforVC.h"
#include "engine/anim/GAFObject.h"
#include "engine/core/Log.h"
#include "engine/event/ImeDispatcher.h"
#include "engine/scene/Transitions.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "host/HostCallbacks.h"

namespace {

using roomtest::RoomsTest;

// --- between the rooms ---------------------------------------------------------------------------------

struct RouteCase {
    // One move between two rooms, with the length in seconds expected of its white fade.
    int from;
    int to;
    float fade;
};

class Route : public RoomsTest, public ::testing::WithParamInterface<RouteCase> {};

// Follows one move from the tap, through the transition scene, to the state left behind once the
// new room is in front.
TEST_P(Route, FadesThroughWhiteIntoTheOtherRoom) {
    const RouteCase& c = GetParam();
    RoomBase* room = openRoom(c.from);
    ASSERT_NE(room, nullptr);
    run(1.0f);
    // Reading both records empties them, so the first entries below come from the tap and not from
    // opening the room.
    listening();
    playedEffects();
    tapNode(find(room, "bt_room" + std::to_string(c.to)));
    EXPECT_EQ(listening().front(), "stop");
    EXPECT_EQ(playedEffects().front(), "fx_button.mp3");
    // Right after the tap the running scene is the transition, not a room. The room being entered
    // is reached through it.
    auto* fade = dynamic_cast<qe::TransitionFade*>(director().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getFadeColor(), qe::Color3B::WHITE);
    EXPECT_FLOAT_EQ(fade->getDuration(), c.fade);
    ASSERT_NE(fade->getInScene(), nullptr);
    EXPECT_STREQ(fade->getInScene()->className(), ("Room" + std::to_string(c.to)).c_str());

    RoomBase* next = settle();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->roomNumber(), c.to);
    // These two are shared by all the rooms, so they must describe the room just entered and no
    // longer the one that was left.
    EXPECT_EQ(KyLib::roomID, c.to);
    EXPECT_EQ(KyLib::numCall_Clothes_ID, 1);
}

// Builds the 12 moves between different rooms: 4 times 4 pairs, less the 4 from a room to itself.
// Going to room 1 from 2 or 3 takes 0.3 s. Every other move takes 0.5 s, including the one from 4
// to 1.
std::vector<RouteCase> allRoutes() {
    std::vector<RouteCase> routes;
    for (int from = 1; from <= 4; ++from)
        for (int to = 1; to <= 4; ++to)
            if (from != to) routes.push_back({from, to, to == 1 && (from == 2 || from == 3) ? 0.3f : 0.5f});
    return routes;
}

INSTANTIATE_TEST_SUITE_P(Rooms, Route, ::testing::ValuesIn(allRoutes()), [](const auto& param) {
    return "Room" + std::to_string(param.param.from) + "ToRoom" + std::to_string(param.param.to);
});

TEST_F(RoomsTest, TheRoomLeftStopsItsTimersAndItsSounds) {
    setNeed(PetPerCent::Need::No, 5.0);  // a need sound is pending
    RoomBase* room = openRoom(2);
    ASSERT_NE(room, nullptr);
    // The room is still examined after another has replaced it, so the test has to hold a
    // reference of its own.
    qe::RefPtr<RoomBase> keep(room);
    ASSERT_TRUE(room->isScheduled("playEff_Doi"));
    tapNode(find(room, "bt_room4"));
    // The timers are checked straight after the tap, with the fade still to come: they stop when
    // the leaving begins, not when the old room is finally gone.
    EXPECT_FALSE(room->isScheduled("playEff_Doi"));
    EXPECT_FALSE(room->isScheduled(PetMood::kStatusKey));
    EXPECT_FALSE(room->isScheduled("anLabelPer"));
    settle();
    // The animations are checked only after the move has ended. By then the old room's list is
    // empty, so nothing may ask it for its last animation.
    EXPECT_TRUE(room->shownAnimations().empty());
}

// The room that is left, and which of the two flags, bath and sleep, its leaving has to clear.
struct LeavingCase {
    int from;
    bool clearsBath;
    bool wakes;
};

class Leaving : public RoomsTest, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(Leaving, TheBathroomClosesTheBathAndTheBedroomWakesThePet) {
    const LeavingCase& c = GetParam();
    RoomBase* room = openRoom(c.from);
    ASSERT_NE(room, nullptr);
    // Both flags are set for every room, and only after opening, so opening cannot be influenced
    // by them. Each room must clear its own flag and leave the other: room 3 ends with the bath
    // flag off and the sleep flag still on, room 4 the other way round, and room 2 keeps both.
    data().setBoolWithKey(keys::isGoTam, true);
    data().setBoolWithKey(keys::kPetIsSleep, true);
    // No frame runs before the checks, so the flags have to change inside the navigation call
    // itself.
    room->navigation().goRoom1(nullptr);
    EXPECT_EQ(data().getBoolWithKey(keys::isGoTam), !c.clearsBath);
    EXPECT_EQ(data().getBoolWithKey(keys::kPetIsSleep), !c.wakes);
}

INSTANTIATE_TEST_SUITE_P(Rooms, Leaving,
                         ::testing::Values(LeavingCase{2, false, false}, LeavingCase{3, true, false},
                                           LeavingCase{4, false, true}),
                         [](const auto& param) { return "Room" + std::to_string(param.param.from); });

TEST_F(RoomsTest, LeavingTheLivingRoomClearsTheFirstRunMarker) {
    // Fresh data starts with the marker set, which is what makes clearing it visible.
    ASSERT_TRUE(data().getBoolWithKey(keys::kIsRoom1));
    RoomBase* room = openRoom(2);
    ASSERT_NE(room, nullptr);
    room->navigation().goRoom1(nullptr);
    settle();
    EXPECT_TRUE(data().getBoolWithKey(keys::kIsRoom1)) << "only the living room clears it";
    // The same session goes from room 2 to 1 and then to 3. Entering room 1 does not clear the
    // marker, only leaving it does.
    runningRoom()->navigation().goRoom3(nullptr);
    settle();
    EXPECT_FALSE(data().getBoolWithKey(keys::kIsRoom1));
}

TEST_F(RoomsTest, ARoomThatCannotBeBuiltLeavesThePlayerWhereHeIs) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    // The paths change only after room 1 has loaded, so just the next layout fails to be found.
    qe::FileUtils::getInstance().setSearchPaths({"Plist_Image", "Font", "sounds", "Animation"});  // no "csb"
    listening();
    qe::LogCapture log;
    room->navigation().goRoom2(nullptr);
    frames(2);
    EXPECT_EQ(runningRoom(), room);
    EXPECT_TRUE(log.contains("Room2.csb")) << log.text();
    // The move had already stopped the host before the layout failed. The second entry shows that
    // the failed move undoes this, as the room in front would otherwise stay deaf.
    EXPECT_EQ(listening(), (std::vector<std::string>{"stop", "start"})) << "it listens again";
}

// --- entering --------------------------------------------------------------------------------------

struct EnteringCase {
    // The room to open, and whether entering it resets the shared cancel flag. The cases below
    // expect this of rooms 1 and 4 only.
    int room;
    bool clearsCancelPush;
};

class Entering : public RoomsTest, public ::testing::WithParamInterface<EnteringCase> {};

TEST_P(Entering, MarksTheRoomInFrontAndStopsTheMusic) {
    // Every value starts out different from what entering should leave: 0 is no room's number, 10
    // is not the expected 1, and music is playing. A room that skipped one of these steps would
    // therefore fail.
    KyLib::isCancelPush = true;
    KyLib::roomID = 0;
    KyLib::numCall_Clothes_ID = 10;
    qe::AudioEngine::getInstance().playBackgroundMusic("sound_bg_loading.mp3");
    // Confirms that the music really plays, since otherwise the check that entering stops it would
    // pass for nothing.
    ASSERT_TRUE(qe::AudioEngine::getInstance().isBackgroundMusicPlaying());
    RoomBase* room = openRoom(GetParam().room);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(KyLib::roomID, GetParam().room);
    EXPECT_EQ(KyLib::numCall_Clothes_ID, 1);
    // The flag was set to true above, so it is expected to stay true exactly in the rooms that do
    // not clear it.
    EXPECT_EQ(KyLib::isCancelPush, !GetParam().clearsCancelPush);
    EXPECT_FALSE(qe::AudioEngine::getInstance().isBackgroundMusicPlaying());
    EXPECT_EQ(room->getContentSize(), KyLib::getSizeScreen());
    EXPECT_TRUE(room->touch().isPetTouchEnabled());
    // The mood loop runs: the pet shows its mood at once and is looked at again every 120 s.
    EXPECT_EQ(petAnimation(*room), "Normal");
    EXPECT_TRUE(room->isScheduled(PetMood::kStatusKey));
}

INSTANTIATE_TEST_SUITE_P(Rooms, Entering,
                         ::testing::Values(EnteringCase{1, true}, EnteringCase{2, false}, EnteringCase{3, false},
                                           EnteringCase{4, true}),
                         [](const auto& param) { return "Room" + std::to_string(param.param.room); });

TEST_F(RoomsTest, EachLayoutLoadReportsTheRoomsScreenNameOnce) {
    for (int number = 1; number <= 4; ++number) {
        // Clears the calls of the previous pass, so the count of one applies to this layout alone.
        host_->clear();
        // The room is only built from its layout and never put in front, which ties the report to
        // loading and not to entering.
        qe::RefPtr<qe::Node> room(SceneCatalogue::createNode(RoomBase::roomLayoutFile(number)));
        std::vector<HostCall> reports = host_->callsOf(HostMethodId::TrackEvent);
        ASSERT_EQ(reports.size(), 1u) << number;
        EXPECT_EQ(reports[0].args, (std::vector<HostValue>{"Room " + std::to_string(number), "", ""}));
    }
}

TEST_F(RoomsTest, TheNamePlateShowsThePetsName) {
    // The name is stored before the room opens, because the plate is filled while the room is
    // being set up.
    data().setStringWithKey(keys::kNamePet, "Bacon");
    RoomBase* room = openRoom(3);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(find<qe::ui::Text>(room, "lbName")->getString(), "Bacon");
}

TEST_F(RoomsTest, RenamingInTheProfileChangesTheNamePlateAtOnceWithoutReloadingTheRoom) {
    data().setStringWithKey(keys::kNamePet, "Bacon");
    RoomBase* room = openRoom(2);
    ASSERT_NE(room, nullptr);
    room->navigation().goInfor(nullptr);
    run(0.5f);
    tapNode(find(room, "btEdit"));
    run(0.5f);
    auto* field = find<qe::ui::TextField>(room, "nameTextField");
    ASSERT_NE(field, nullptr);
    // The tap gives the field the keyboard focus. Without it the inserted text would have nowhere
    // to go.
    tapNode(field);
    // The letters arrive one by one with a frame between them, as from a keyboard. The result is
    // expected to be "Ham" and not "BaconHam", so the old name must not be left in the field.
    for (const char* c : {"H", "a", "m"}) {
        qe::ImeDispatcher::shared().insertText(c);
        frame();
    }
    auto* plate = find<qe::ui::Text>(room, "lbName");
    ASSERT_NE(plate, nullptr);
    // Typing alone must not touch the plate: the name changes only when it is confirmed.
    EXPECT_EQ(plate->getString(), "Bacon");
    tapNode(find(room, "btNameOk"));
    EXPECT_EQ(plate->getString(), "Ham") << "the room below shows the new name at once";
    // One second leaves time for a delayed reload, so the same room still being in front means
    // that none was requested.
    run(1.0f);
    EXPECT_EQ(runningRoom(), room) << "the room is not reloaded";
    EXPECT_EQ(room->didLoadCount(), 1);
    EXPECT_TRUE(room->navigation().isDialogOpen()) << "the profile stays open over it";
}

// --- sound -----------------------------------------------------------------------------------------

TEST_F(RoomsTest, TheSoundButtonMutesAndUnmutes) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    // The picture ending in Sound1 stands for sound on, the one ending in Sound2 for muted.
    EXPECT_EQ(room->hud().soundButton()->getNormalPicture(), "Pet2_Button_Sound1.png");
    listening();
    playedEffects();

    tapNode(room->hud().soundButton());
    EXPECT_TRUE(data().getBoolWithKey(keys::kSoundMute));
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(room->hud().soundButton()->getNormalPicture(), "Pet2_Button_Sound2.png");
    EXPECT_EQ(listening(), std::vector<std::string>{"stop"});
    // The click that mutes is not heard, while the click that unmutes is, as the last check of
    // this test shows.
    EXPECT_TRUE(playedEffects().empty());

    tapNode(room->hud().soundButton());
    EXPECT_FALSE(data().getBoolWithKey(keys::kSoundMute));
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 1.0f);
    EXPECT_EQ(room->hud().soundButton()->getNormalPicture(), "Pet2_Button_Sound1.png");
    // Unmuting starts the host again at once, without waiting for the next room change.
    EXPECT_EQ(listening(), std::vector<std::string>{"start"});
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"fx_button.mp3"});
}

TEST_F(RoomsTest, AMutedRoomShowsTheMutedPictureAndDoesNotListen) {
    data().setBoolWithKey(keys::kSoundMute, true);
    RoomBase* room = openRoom(2);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->hud().soundButton()->getNormalPicture(), "Pet2_Button_Sound2.png");
    // Opening a room normally records a start, so the empty record shows that the stored mute
    // setting holds it back.
    EXPECT_TRUE(listening().empty());
}

// --- dialogs ---------------------------------------------------------------------------------------

TEST_F(RoomsTest, AnAlertShownOverAnOpenDialogIsDrawnAboveIt) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    room->navigation().goInfor(nullptr);
    frame();
    // The alert is made from its own layout, and show() then attaches it to the room in front, as
    // its parent below proves.
    auto* alert = dynamic_cast<Alert*>(SceneCatalogue::createNode("Alert.csb"));
    ASSERT_NE(alert, nullptr);
    alert->setContent("No videos available at the moment.\nPlease try again later!", "", "Close");
    alert->show();
    frame();
    // The dialog sits at 42 and the alert at 1000000 under the same parent. That gap is what keeps
    // the alert on top, so neither number can change without regard to the other.
    EXPECT_EQ(find(room, "InforVC")->getLocalZOrder(), 42);
    EXPECT_EQ(alert->getParent(), room);
    EXPECT_EQ(alert->getLocalZOrder(), 1000000);
}

TEST_F(RoomsTest, TheLevelBadgeOpensTheProfileAndItsCloseLetsTheRoomListenAgain) {
    setNeed(PetPerCent::Need::No, 5.0);  // hungry: its sound would come 8 s after a change
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    run(0.5f);
    listening();
    playedEffects();
    tapNode(find(room, "splevel_BG"));
    auto* profile = find<InforVC>(room, "InforVC");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getParent(), room);
    EXPECT_EQ(profile->getLocalZOrder(), 42);
    EXPECT_TRUE(room->isDialogOpen());
    EXPECT_EQ(listening(), std::vector<std::string>{"stop"});
    EXPECT_TRUE(contains(playedEffects(), "fx_button.mp3"));
    // Under the dialog the pet says nothing.
    run(9.0f);
    EXPECT_FALSE(contains(playedEffects(), "eff_Hungry.mp3"));

    tapNode(find(profile, "btClose"));
    // Gives the closing time to finish. Only after that is the dialog expected to be gone from the
    // tree and the host to be listening.
    run(1.0f);
    EXPECT_EQ(find(room, "InforVC"), nullptr);
    EXPECT_FALSE(room->isDialogOpen());
    EXPECT_EQ(listening(), std::vector<std::string>{"start"});
}

TEST_F(RoomsTest, ATouchUnderTheProfileDoesNotReachThePet) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    tapNode(find(room, "splevel_BG"));
    run(0.5f);
    const std::string before = petAnimation(*room);
    // The centre of a zone in which a touch would normally count as a slap, so an unchanged
    // animation means the touch never got through.
    const qe::Vec2 at = centreOf(room->touch().touchZones().leftSlap);
    down(at);
    up(at);
    EXPECT_EQ(petAnimation(*room), before);
    // The pet's own touch switch is still on, so it is the dialog above that holds the touch back
    // and not a disabled pet.
    EXPECT_TRUE(room->touch().isPetTouchEnabled());
}

TEST_F(RoomsTest, TheBathroomOpensNoDialogWhileTheBathIsOpen) {
    RoomBase* room = openRoom(3);
    ASSERT_NE(room, nullptr);
    data().setBoolWithKey(keys::isGoTam, true);
    room->navigation().goInfor(nullptr);
    // The request is dropped, not postponed: no dialog is open and no node has been added. Once
    // the flag is off, the same call opens the dialog.
    EXPECT_FALSE(room->isDialogOpen());
    EXPECT_EQ(find(room, "InforVC"), nullptr);
    data().setBoolWithKey(keys::isGoTam, false);
    room->navigation().goInfor(nullptr);
    EXPECT_TRUE(room->isDialogOpen());
}

// --- recording -------------------------------------------------------------------------------------

TEST_F(RoomsTest, TheRecordButtonShowsOnlyWhereTheSystemCanRecord) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(room->navigation().recordButton()->isVisible());
    resetDirector();
    // The answer is set before the second opening, and the director is reset first so that the
    // room is built anew under it.
    host_->setAnswer(HostMethodId::IsLollipopAndAbove, true);
    room = openRoom(1);
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->navigation().recordButton()->isVisible());
    host_->clear();
    playedEffects();
    tapNode(room->navigation().recordButton());
    // One tap gives exactly one request to the host, along with one click sound.
    EXPECT_EQ(host_->callsOf(HostMethodId::ShowVideoOverlay).size(), 1u);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"fx_button.mp3"});
}

TEST_F(RoomsTest, OnlyTheLivingRoomAsksTheSystemBeforeRecording) {
    for (int number : {1, 2}) {
        resetDirector();
        RoomBase* room = openRoom(number);
        ASSERT_NE(room, nullptr);
        playedEffects();
        // The host has not been told that it can record, so neither room may reach the overlay.
        // They differ in the sound: room 1 gives up before the click, room 2 plays it first.
        room->navigation().goRecord(nullptr);
        // The host's own helper still asks before it shows its overlay.
        EXPECT_EQ(playedEffects().empty(), number == 1) << number;
        EXPECT_TRUE(host_->callsOf(HostMethodId::ShowVideoOverlay).empty());
    }
}

TEST_F(RoomsTest, TheRecordButtonBlinksWhileTheHostRecords) {
    host_->setAnswer(HostMethodId::IsLollipopAndAbove, true);
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    qe::ui::Button* record = room->navigation().recordButton();
    HostCallbacks::invoke("onStartVideoRecording");
    // The two pictures alternate: the first shows at 0.45 s and the second at 0.85 s, so both
    // checks fall inside a phase and not on its edge.
    run(0.45f);
    EXPECT_EQ(record->getNormalPicture(), "Pet2_Button_btCamera1.png");
    run(0.4f);
    EXPECT_EQ(record->getNormalPicture(), "Pet2_Button_btCamera2.png");
    // Another start or stop keeps one blink going.
    HostCallbacks::invoke("onStopVideoRecording");
    // Counting the running actions catches a second blink stacked on the first, which would make
    // the two pictures change out of step.
    EXPECT_EQ(record->getNumberOfRunningActions(), 1u);
    HostCallbacks::invoke("onVideoRecordingIntentShowed");
    EXPECT_EQ(record->getNumberOfRunningActions(), 1u);

    // The click handler is taken away on purpose, so finding one after the next callback proves
    // that the callback puts it back. The tap below then shows that it is the right one.
    record->addClickEventListener({});
    HostCallbacks::invoke("onVideoRecordingIntentDismissed");
    EXPECT_TRUE(record->hasClickEventListener());
    host_->clear();
    tapNode(record);
    EXPECT_EQ(host_->callsOf(HostMethodId::ShowVideoOverlay).size(), 1u);
}

}  // namespace

// --- the click of a button that leaves the room ---------------------------------------------------

namespace {

// A button of room 1 that leads out of it, with the scene its tap should end in.
struct LeavingClick {
    const char* button;
    const char* reached;  // the class of the scene in front afterwards
};

// The play ids of "fx_button.mp3" and the ids stopped, in the records since the last take.
struct Clicks {
    std::vector<int> played, stopped;
};
// Empties the recorder and sorts its entries into clicks started and sounds stopped. Without a
// recorder both lists stay empty.
Clicks takeClicks() {
    Clicks c;
    if (qe::RecordingAudioBackend* rec = qe::AudioEngine::getInstance().recorder())
        for (const qe::AudioRecord& r : rec->take()) {
            // Only the end of the path is compared, so the folder the file was found in does not
            // matter.
            if (r.kind == qe::AudioRecord::Kind::PlayEffect && r.file.ends_with("fx_button.mp3"))
                c.played.push_back(r.id);
            // Stops are collected for every sound, not only for clicks, so that the room's other
            // sounds can be looked up by id.
            if (r.kind == qe::AudioRecord::Kind::StopEffect) c.stopped.push_back(r.id);
        }
    return c;
}

}  // namespace

class ClickThatLeaves : public RoomsTest, public ::testing::WithParamInterface<LeavingClick> {};

TEST_P(ClickThatLeaves, IsHeardWhileTheRoomsOwnSoundsStillStop) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    // Stands for a sound of the room that is still playing when the player leaves. Its id is kept
    // to tell it apart from the click.
    const int slap = KySoundManager::getInstance()->playEffect("eff_touch_tat.mp3");
    ASSERT_NE(slap, 0);
    // Drops everything recorded while opening, including the start of the slap, so the only click
    // found later is the one of the tap.
    takeClicks();

    tapNode(find(room, GetParam().button));
    settle();
    ASSERT_NE(director().getRunningScene(), nullptr);
    EXPECT_STREQ(director().getRunningScene()->className(), GetParam().reached);

    const Clicks c = takeClicks();
    // Has to hold before the first entry is read below, because an empty list has none.
    ASSERT_EQ(c.played.size(), 1u);
    const auto stopped = [&c](int id) { return std::find(c.stopped.begin(), c.stopped.end(), id) != c.stopped.end(); };
    EXPECT_FALSE(stopped(c.played[0])) << "the click is not cut by the room's exit";
    EXPECT_TRUE(stopped(slap)) << "the room's own sounds stop when it is left";
}

INSTANTIATE_TEST_SUITE_P(Rooms, ClickThatLeaves,
                         ::testing::Values(LeavingClick{"bt_room2", "Room2"}, LeavingClick{"bt_store", "StoreVC"}),
                         [](const auto& param) { return std::string(param.param.button); });

// --- a wider screen ---------------------------------------------------------------------------------

// What a room computes from the screen's width in code, and where its layout file places its own
// nodes (the buttons, the labels, the name plate: percentages of the room's size).
struct WidthLayout {
    // A snapshot to be compared as a whole: once between a resized room and one opened at the new
    // width, and field by field against expected numbers.
    qe::Size content;
    float backgroundScaleX;
    float touchSpriteX;
    qe::Rect leftSlap, rightLeg;
    float petX;  // the first part of the pet on screen, in the room
    std::vector<std::pair<std::string, qe::Vec2>> laidOut;
    // Compares every field exactly, floats included, so the resize steps must reach the very same
    // values as a fresh entry and not just close ones.
    bool operator==(const WidthLayout&) const = default;
};
// Needs a room that is showing a pet with at least one part, since it takes the last animation and
// that animation's first part. A room that has been left no longer qualifies.
WidthLayout widthLayout(RoomBase& room) {
    const PetAnimation* pet = room.shownAnimations().back();
    std::vector<std::pair<std::string, qe::Vec2>> laidOut;
    for (qe::Node* child : room.getChildren())
        if (room.getChildLayoutRule(child)) laidOut.emplace_back(child->getName(), child->getPosition());
    // Sorted by name, so two rooms compare equal even if their children were added in a different
    // order.
    std::sort(laidOut.begin(), laidOut.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The values are matched to the fields by position, so this list must keep the order of the
    // declaration. The pet's place adds the part's offset to that of its animation, which gives a
    // position in the room.
    return {room.getContentSize(),
            toolkit::findDescendant(&room, "BG")->getScaleX(),
            room.touch().touchSprite()->getPositionX(),
            room.touch().touchZones().leftSlap,
            room.touch().touchZones().rightLeg,
            pet->getPositionX() + pet->parts().front()->getPositionX(),
            std::move(laidOut)};
}

TEST_F(RoomsTest, AWiderScreenReRunsTheRoomsWidthStepsAndChangesNothingElse) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    // The dialog is opened first so that the resize also has to stretch something lying over the
    // room.
    room->navigation().goInfor(nullptr);
    run(1.0f);
    auto* profile = find<InforVC>(room, "InforVC");
    ASSERT_NE(profile, nullptr);
    const WidthLayout narrow = widthLayout(*room);
    // The state of both timers is only noted, not required, because the point is that the resize
    // leaves them as they were.
    const bool labelFadePending = room->isScheduled("anLabelPer");
    const bool moodTickPending = room->isScheduled("setStatusOfPet");
    // Empties the records just before the resize, so any sound or host call found afterwards must
    // come from it.
    listening();
    playedEffects();
    host_->clear();

    director().setFrameSize({1080, 1136});  // the fixed height: 1080 x 1136 design points
    // One frame is enough for the new width to take effect.
    frame();

    EXPECT_EQ(runningRoom(), room) << "not reloaded";
    EXPECT_EQ(room->didLoadCount(), 1);
    const WidthLayout wide = widthLayout(*room);
    EXPECT_EQ(wide.content, qe::Size(1080, 1136));
    // The middle of the new width: 1080 / 2 = 540.
    EXPECT_FLOAT_EQ(wide.touchSpriteX, 540.0f);
    // A zone that keeps its distance from the middle moves by half of the added width. The middle
    // is now at 540, so a shift of 220 means it was at 320, in a room 640 wide.
    EXPECT_FLOAT_EQ(wide.leftSlap.origin.x, narrow.leftSlap.origin.x + 220.0f);
    // Guards the comparison at the end: two empty lists would be equal too and would prove
    // nothing.
    EXPECT_GE(wide.laidOut.size(), 15u) << "the layout file's nodes of the room";
    EXPECT_FLOAT_EQ(find(room, "lbName")->getPositionX(), 540.0f) << "the name plate in the middle";
    // A percentage of the width and not an offset from the middle: 0.86 of 1080 is 928.8.
    EXPECT_FLOAT_EQ(find(room, "bt_room4")->getPositionX(), 0.86f * 1080.0f) << "the last room button";
    // Each bar is placed by code while its button is placed by the layout, so they stay together
    // only if the code's step runs after the layout's.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(room->hud().bar(i)->getPosition(), find(room, "bt_room" + std::to_string(i))->getPosition()) << i;
    // The same holds for the level ring, which has to follow its badge.
    EXPECT_EQ(room->hud().ring()->getPosition(), find(room, "splevel_BG")->getPosition());
    EXPECT_EQ(profile->getContentSize(), qe::Size(1080, 1136)) << "the dialog still covers the screen";
    // Layout steps only: no sound, no call into the host, the timers as they were.
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_TRUE(host_->takeCalls().empty());
    EXPECT_EQ(room->isScheduled("anLabelPer"), labelFadePending);
    EXPECT_EQ(room->isScheduled("setStatusOfPet"), moodTickPending);

    // What the room computes from the width is what a living room entered at that width computes.
    qe::RefPtr<RoomBase> keep(room);
    // The second room is opened with the screen already wide, so it gets its values on the normal
    // way in and serves as the reference for the resized one.
    RoomBase* fresh = openRoom(1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(widthLayout(*fresh), wide);
}
