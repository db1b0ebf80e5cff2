// The listening loop run with the host (it listens; the room starts and stops it), the listening
// animation when the host hears the player, the dialog-closed event, and the room's refresh on
// the return from the background.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomsFixture.h"
#include "engine/core/Log.h"
#include "host/HostCallbacks.h"

namespace {

using roomtest::RoomsTest;
using Need = PetPerCent::Need;

// The parameter is the number of the room under test, 1 to 4, so each test of this suite runs once
// per room.
class ListeningRoom : public RoomsTest, public ::testing::WithParamInterface<int> {};

// Room 1 is opened directly, while rooms 2 to 4 are reached by tapping their button in room 1, so
// the start is checked both with and without a fade.
TEST_P(ListeningRoom, TheHostStartsListeningWhenTheRoomHasFadedIn) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    if (GetParam() != 1) {
        tapNode(find(room, "bt_room" + std::to_string(GetParam())));
        // Reading the host's records also empties them. This drops the start of room 1 and the
        // stop on leaving it, so what is read later belongs to the room being entered.
        listening();
        // Still fading in: the host listens only once the room is in front.
        run(0.2f);
        EXPECT_TRUE(listening().empty());
        ASSERT_NE(settle(), nullptr);
    }
    // Exactly one start is expected. For room 1 it is the one recorded while the room opened,
    // since nothing has been read before.
    EXPECT_EQ(listening(), std::vector<std::string>{"start"});
}

TEST_P(ListeningRoom, TheHeardVoiceShowsTheListeningAnimationInTheRoomInFront) {
    setNeed(Need::No, 5.0);  // a hungry pet: its need sound is pending
    RoomBase* room = openRoom(GetParam());
    ASSERT_NE(room, nullptr);
    roomtest::EventLog events;
    events.listen({"R" + std::to_string(GetParam()) + ".start_AniListen"});
    // The need sound must be pending here, or finding it gone after the callback would prove
    // nothing.
    ASSERT_TRUE(room->isScheduled("playEff_Doi"));

    // The room event is posted inside this call: the count is checked before a single frame has
    // run.
    ASSERT_TRUE(HostCallbacks::invoke("abcdef"));
    EXPECT_EQ(events.posted.size(), 1u);
    EXPECT_FALSE(room->isScheduled("playEff_Doi")) << "the need sounds stop at once";
    frames(6);  // 0.05 s
    // The animation does not change at once. At 0.05 s the old one still shows, and by 0.15 s the
    // new one has taken over.
    EXPECT_EQ(petAnimation(*room), "Hungry");
    run(0.1f);
    EXPECT_EQ(petAnimation(*room), "Listen");
    // The mood timer is off while the reaction plays, so it cannot replace the animation halfway.
    // It is back once the reaction has ended.
    EXPECT_FALSE(room->isScheduled(PetMood::kStatusKey));

    // When it has played, the pet shows its need again, and says so.
    run(3.0f);
    EXPECT_EQ(petAnimation(*room), "Hungry");
    EXPECT_TRUE(room->isScheduled(PetMood::kStatusKey));
    EXPECT_TRUE(room->isScheduled("playEff_Doi"));
}

INSTANTIATE_TEST_SUITE_P(Rooms, ListeningRoom, ::testing::Values(1, 2, 3, 4),
                         [](const auto& param) { return "Room" + std::to_string(param.param); });

TEST_F(RoomsTest, ARoomDoesNotAnswerAnotherRoomsEvents) {
    RoomBase* room = openRoom(2);
    ASSERT_NE(room, nullptr);
    run(0.5f);
    const std::string before = petAnimation(*room);
    // The events carry the numbers 1, 3 and 4 while room 2 is in front, so none of them may change
    // its animation or replace it.
    for (const char* name : {"R1.start_AniListen", "R3.start_AniListen", "R4.refreshRoom", "R1.start_TalkingAgain"})
        director().getEventDispatcher().dispatchCustomEvent(name);
    run(0.5f);
    EXPECT_EQ(petAnimation(*room), before);
    EXPECT_EQ(runningRoom(), room);
    // The counter-check: the same event with the room's own number does work, so the silence above
    // was not caused by missing listeners.
    director().getEventDispatcher().dispatchCustomEvent("R2.start_AniListen");
    run(0.2f);
    EXPECT_EQ(petAnimation(*room), "Listen");
}

TEST_F(RoomsTest, NeitherTheBathNorASleepingPetLetsTheHostListen) {
    // The flag is set before the room opens, because opening is what would otherwise record a
    // start.
    data().setBoolWithKey(keys::isGoTam, true);
    ASSERT_NE(openRoom(3), nullptr);
    EXPECT_EQ(listening(), std::vector<std::string>{});
    resetDirector();
    EXPECT_EQ(listening(), std::vector<std::string>{"stop"}) << "the bathroom stops it when it is left";
    // Cleared so that in the bedroom only the sleeping pet can hold the listening back.
    data().setBoolWithKey(keys::isGoTam, false);
    data().setBoolWithKey(keys::kPetIsSleep, true);
    RoomBase* bedroom = openRoom(4);
    ASSERT_NE(bedroom, nullptr);
    EXPECT_TRUE(listening().empty());
    // Both ways to start are tried, at once and after 0.5 s. The 1 s run goes past the delay, so a
    // start that was only postponed would show up.
    bedroom->listening().startKyChatling();
    bedroom->delayStartChatling(0.5f);
    run(1.0f);
    EXPECT_TRUE(listening().empty());
    // With the pet awake the same call does start the host, so the sleep flag alone made the
    // difference.
    data().setBoolWithKey(keys::kPetIsSleep, false);
    bedroom->listening().startKyChatling();
    EXPECT_EQ(listening(), std::vector<std::string>{"start"});
}

TEST_F(RoomsTest, StoppingCancelsAPendingStart) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    listening();
    room->delayStartChatling(3.0f);
    run(1.0f);
    room->stopKyChatling();
    // The start was due 3 s after the request. Stopping at 1 s and running on to 4 s passes that
    // moment, so a start that survived would appear after the stop.
    run(3.0f);
    EXPECT_EQ(listening(), std::vector<std::string>{"stop"});
}

TEST_F(RoomsTest, ANeedSoundStopsTheListeningAndStartsItThreeSecondsLater) {
    setNeed(Need::Sleep, 5.0);
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    listening();
    playedEffects();
    run(8.0f);
    EXPECT_TRUE(contains(playedEffects(), "eff_Yawn.mp3"));
    EXPECT_EQ(listening(), std::vector<std::string>{"stop"});
    // The two runs bracket the three seconds: nothing at 10.9 s, a start by 11.1 s. This also pins
    // the sound to the last tenth of the first 8 s, as an earlier one would bring the start too
    // soon.
    run(2.9f);
    EXPECT_TRUE(listening().empty());
    run(0.2f);
    EXPECT_EQ(listening(), std::vector<std::string>{"start"});
}

TEST_F(RoomsTest, TheDialogClosedEventLetsTheRoomTalkAgain) {
    setNeed(Need::No, 5.0);
    RoomBase* room = openRoom(2);
    ASSERT_NE(room, nullptr);
    room->navigation().goInfor(nullptr);
    ASSERT_TRUE(room->isDialogOpen());
    listening();
    // The event is handled during the dispatch: the dialog flag and the start are checked without
    // running a frame.
    director().getEventDispatcher().dispatchCustomEvent("R2.start_TalkingAgain");
    EXPECT_FALSE(room->isDialogOpen());
    EXPECT_FALSE(room->isScheduled("playEff_Doi"));
    EXPECT_EQ(listening(), std::vector<std::string>{"start"});
}

TEST_F(RoomsTest, TheRefreshEventReloadsTheRoomInFrontAfterAThirdOfASecond) {
    RoomBase* room = openRoom(4);
    ASSERT_NE(room, nullptr);
    // Holding the old room keeps it valid for the check after its replacement, and keeps its
    // address from being reused by the new one.
    qe::RefPtr<RoomBase> old(room);
    director().getEventDispatcher().dispatchCustomEvent("R4.refreshRoom");
    // The reload is due after about 0.33 s: at 0.25 s the old room is still in front, at 0.35 s
    // the new one is.
    run(0.25f);
    EXPECT_EQ(runningRoom(), room);
    run(0.1f);
    RoomBase* fresh = runningRoom();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, room);
    EXPECT_EQ(fresh->roomNumber(), 4);
    EXPECT_EQ(fresh->didLoadCount(), 1);
    EXPECT_FALSE(old->isRunning());
    // A second event while the reload is pending makes no second reload.
    director().getEventDispatcher().dispatchCustomEvent("R4.refreshRoom");
    director().getEventDispatcher().dispatchCustomEvent("R4.refreshRoom");
    run(0.35f);
    RoomBase* third = runningRoom();
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, fresh);
    // Long enough for another reload to happen if the second event had queued one.
    run(0.5f);
    EXPECT_EQ(runningRoom(), third);
}

TEST_F(RoomsTest, AListeningAnimationThatCannotBeShownEndsAtOnce) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    // The pet's animation files are gone: the reaction cannot report its end by itself.
    qe::FileUtils::getInstance().setSearchPaths({"csb", "Plist_Image", "Font", "sounds"});
    // The cache must go too, or an animation loaded while the room opened could still be served
    // without its file.
    qe::GAFAsset::purgeCache();
    qe::LogCapture log;
    room->touchAniPet("Listen", false, RoomBase::Reaction::Listening);
    EXPECT_FALSE(room->isScheduled(PetMood::kStatusKey));
    // Two frames are far shorter than any real reaction, so the mood timer can only be back
    // because the failed animation was ended at once.
    frames(2);
    EXPECT_TRUE(room->isScheduled(PetMood::kStatusKey)) << "the mood loop is running again";
    EXPECT_TRUE(log.contains("Listen")) << log.text();
}

}  // namespace
