// The pet's reactions in the rooms: the touch zones made from the invisible body, slaps and the leg
// touch with their half-second pause, and tickling: the 7-point threshold, the toilet refusal, the
// mood rising by 0.2 a frame up to 100, and the 45 still frames that end it.

#include <gtest/gtest.h>

#include <cmath>

#include "RoomsFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Text.h"

namespace {

using roomtest::RoomsTest;
using Need = PetPerCent::Need;

// --- zones -----------------------------------------------------------------------------------------

struct ZoneCase {
    // Number passed to openRoom, which builds the room from its layout file.
    int room;
    float spriteY;  // fraction of the screen height
};

// Runs the zone test once per ZoneCase, so a room whose pet stands at another height is measured
// by the same fractions of the body.
class TouchZones : public RoomsTest, public ::testing::WithParamInterface<ZoneCase> {};

// The expected rectangles are worked out again from the sprite's own size and position, so a new
// picture size needs no change here, while a changed fraction does fail.
TEST_P(TouchZones, AreCutFromTheInvisibleBodyOfThePet) {
    const ZoneCase& c = GetParam();
    RoomBase* room = openRoom(c.room);
    ASSERT_NE(room, nullptr);
    const qe::Sprite* body = room->touch().touchSprite();
    ASSERT_NE(body, nullptr);
    // Opacity 0 hides the sprite, yet it keeps its content size and position, and the zones are
    // cut from those.
    EXPECT_EQ(body->getOpacity(), 0);
    EXPECT_EQ(body->getPictureName(), "sp_Pet.png");
    const qe::Size screen = KyLib::getSizeScreen();
    EXPECT_FLOAT_EQ(body->getPositionX(), 0.5f * screen.width);
    EXPECT_FLOAT_EQ(body->getPositionY(), c.spriteY * screen.height);

    const float w = body->getContentSize().width, h = body->getContentSize().height;
    ASSERT_GT(w, 0.0f);
    ASSERT_GT(h, 0.0f);
    // Lower left corner of the body, taking the sprite's position as its centre.
    const float ox = body->getPositionX() - w / 2, oy = body->getPositionY() - h / 2;
    const PetTouch::TouchZones& z = room->touch().touchZones();
    // In fractions of the body, the slap zones span 1/6 to 1/2 and 1/2 to 5/6 across, and 0.4 to
    // 0.9 upwards. The legs span 1/4 to 1/2 and 1/2 to 3/4 across, and 0 to 0.5 upwards. Slap and
    // leg zones therefore overlap between 0.4 and 0.5 of the height, so a touch meant for a leg
    // must stay below 0.4.
    EXPECT_EQ(z.leftSlap, qe::Rect(ox + w / 6, oy + 2 * h / 5, w / 3, h / 2));
    EXPECT_EQ(z.rightSlap, qe::Rect(ox + w / 2, oy + 2 * h / 5, w / 3, h / 2));
    EXPECT_EQ(z.leftLeg, qe::Rect(ox + w / 4, oy, w / 4, h / 2));
    EXPECT_EQ(z.rightLeg, qe::Rect(ox + w / 2, oy, w / 4, h / 2));
}

// Room 2 is the one whose body stands lower, at 0.27 of the screen height instead of 0.4.
INSTANTIATE_TEST_SUITE_P(Rooms, TouchZones,
                         ::testing::Values(ZoneCase{1, 0.4f}, ZoneCase{2, 0.27f}, ZoneCase{3, 0.4f}, ZoneCase{4, 0.4f}),
                         [](const auto& param) { return "Room" + std::to_string(param.param.room); });

// --- slaps and legs ----------------------------------------------------------------------------------

TEST_F(RoomsTest, ASlapOnEitherSideShowsItsAnimationWithItsSoundAndStopsListening) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    for (const auto& [zone, animation] : {std::pair{room->touch().touchZones().leftSlap, "touch_tatL"},
                                          std::pair{room->touch().touchZones().rightSlap, "touch_tatR"}}) {
        // On the second pass this second lets the first slap end and its half-second pause run
        // out; otherwise the right slap would be ignored.
        run(1.0f);
        // Both helpers hand over what was recorded and forget it. Calling them here drops the
        // earlier calls and sounds, so the exact comparisons below see this slap alone.
        listening();
        playedEffects();
        const qe::Vec2 at = centreOf(zone);
        down(at);
        up(at);
        EXPECT_EQ(petAnimation(*room), animation);
        EXPECT_FALSE(room->touch().isPetTouchEnabled());
        EXPECT_EQ(listening(), std::vector<std::string>{"stop"});
        EXPECT_EQ(playedEffects(), std::vector<std::string>{"eff_touch_tat.mp3"});
        // The mood loop waits for the slap to end.
        EXPECT_FALSE(room->isScheduled(PetMood::kStatusKey));
        frame();
    }
}

// The pause is tested from both sides: 0.45 s is 54 frames and still refuses, 0.1 s more makes 66
// frames and accepts.
TEST_F(RoomsTest, ATapWithinHalfASecondOfASlapDoesNothing) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    const qe::Vec2 at = centreOf(room->touch().touchZones().leftSlap);
    down(at);
    up(at);
    run(0.45f);
    // A refused tap must not even add an animation. Comparing names would miss a second slap on
    // the same side, so the count is compared.
    const std::size_t shown = room->shownAnimations().size();
    playedEffects();
    down(at);
    up(at);
    EXPECT_EQ(room->shownAnimations().size(), shown);
    EXPECT_TRUE(playedEffects().empty());
    run(0.1f);
    EXPECT_TRUE(room->touch().isPetTouchEnabled());
    down(at);
    up(at);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"eff_touch_tat.mp3"});
}

// Follows the way back after a slap in order: mood animation, mood loop, then listening. The start
// call must fall between 4 and 5 seconds after the tap, so a longer slap animation or delay would
// move these waits.
TEST_F(RoomsTest, TheSlapEndsBackInTheMoodAndTheHostListensAgainLater) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    const qe::Vec2 at = centreOf(room->touch().touchZones().rightSlap);
    down(at);
    up(at);
    // Drops the "stop" that the slap sent, so that the later checks see just what follows it.
    listening();
    // The slap plays once, then the pet stands happily again and the mood loop runs.
    run(1.0f);
    EXPECT_EQ(petAnimation(*room), "Normal");
    EXPECT_TRUE(room->isScheduled(PetMood::kStatusKey));
    // Half a second after the end, listening is put 3 s off.
    run(3.0f);
    EXPECT_TRUE(listening().empty());
    run(1.0f);
    EXPECT_EQ(listening(), std::vector<std::string>{"start"});
}

struct LegCase {
    int room;
    bool reacts;
};

class LegTouch : public RoomsTest, public ::testing::WithParamInterface<LegCase> {};

// The leg rectangles are computed in all four rooms, as the zone test shows. Rooms 2 and 4 must
// therefore ignore a touch that does lie inside a leg rectangle.
TEST_P(LegTouch, ReactsOnlyWhereTheRoomHasALegZone) {
    RoomBase* room = openRoom(GetParam().room);
    ASSERT_NE(room, nullptr);
    run(1.0f);
    playedEffects();
    // Kept for the rooms that do not react, where the same animation must still be on top after
    // the tap.
    const std::string before = petAnimation(*room);
    // Below the slap zones, on the legs.
    const qe::Vec2 at = legPoint(room->touch().touchZones().leftLeg);
    down(at);
    up(at);
    if (GetParam().reacts) {
        EXPECT_EQ(petAnimation(*room), "touch_leg");
        EXPECT_EQ(playedEffects(), std::vector<std::string>{"eff_touch_leg.mp3"});
        // The id is kept because a later slap needs it to stop this sound; 0 stands for no leg
        // sound.
        EXPECT_GT(room->touch().legSoundId(), 0);
        EXPECT_FALSE(room->touch().isPetTouchEnabled());
    } else {
        EXPECT_EQ(petAnimation(*room), before);
        EXPECT_TRUE(playedEffects().empty());
        EXPECT_TRUE(room->touch().isPetTouchEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, LegTouch,
                         ::testing::Values(LegCase{1, true}, LegCase{2, false}, LegCase{3, true}, LegCase{4, false}),
                         [](const auto& param) { return "Room" + std::to_string(param.param.room); });

// The leg reacts as soon as the finger goes down, so the sound id can be read without an up.
TEST_F(RoomsTest, ASlapStopsThePlayingLegSound) {
    RoomBase* room = openRoom(3);
    ASSERT_NE(room, nullptr);
    down(legPoint(room->touch().touchZones().rightLeg));
    const int legSound = room->touch().legSoundId();
    ASSERT_GT(legSound, 0);
    // 0.6 s is past the half-second pause after the leg touch; a slap sooner would be refused and
    // stop nothing.
    run(0.6f);
    qe::AudioEngine::getInstance().recorder()->take();
    const qe::Vec2 slap = centreOf(room->touch().touchZones().leftSlap);
    down(slap);
    bool stopped = false;
    // The stop is matched by the id of the leg sound, so stopping some other effect does not
    // satisfy the test.
    for (const qe::AudioRecord& r : qe::AudioEngine::getInstance().recorder()->take())
        stopped |= r.kind == qe::AudioRecord::Kind::StopEffect && r.id == legSound;
    EXPECT_TRUE(stopped);
    EXPECT_EQ(room->touch().legSoundId(), 0);
}

// --- tickling ------------------------------------------------------------------------------------------

struct MoveCase {
    qe::Vec2 offset;  // from the first move's point
    bool tickles;
};

class TickleThreshold : public RoomsTest, public ::testing::WithParamInterface<MoveCase> {};

// Each axis is compared with 7 on its own, not the straight distance: (-6, 6) is about 8.5 points
// away and still starts nothing.
TEST_P(TickleThreshold, StartsFromSevenPointsOnEitherAxis) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    const qe::Rect& zone = room->touch().touchZones().leftSlap;
    const qe::Vec2 at = centreOf(zone) + qe::Vec2{0, -20};
    // The touch begins 20 points left of the slap zone, which is also left of the leg zone, so no
    // slap or leg reaction starts before the moves.
    down({zone.minX() - 20, at.y});
    move(at);  // the first move: the point the distance is measured from
    move(at + GetParam().offset);
    EXPECT_EQ(room->touch().isTickling(), GetParam().tickles);
    EXPECT_EQ(room->isScheduled("updateTouchPet"), GetParam().tickles);
    if (GetParam().tickles) {
        EXPECT_EQ(petAnimation(*room), "touch_cu");
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, TickleThreshold,
                         ::testing::Values(MoveCase{{6, 0}, false}, MoveCase{{0, 6}, false}, MoveCase{{-6, 6}, false},
                                           MoveCase{{7, 0}, true}, MoveCase{{0, 7}, true}, MoveCase{{-7, 0}, true},
                                           MoveCase{{0, -7}, true}));

// The first move sets just the reference point, however far it is from the touch's start. A tickle
// needs a second move to measure against it.
TEST_F(RoomsTest, TheFirstMoveOfATouchNeverTickles) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    const qe::Vec2 at = centreOf(room->touch().touchZones().leftSlap);
    down(at - qe::Vec2{80, 0});
    move(at);  // 80 points from where the touch began, but the first move
    EXPECT_FALSE(room->touch().isTickling());
}

// The second move covers 20 points, well over the 7 needed, so distance is not what holds the
// tickle back.
TEST_F(RoomsTest, AMoveOutsideTheSlapZonesStartsNoTickle) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    const qe::Vec2 at = legPoint(room->touch().touchZones().leftLeg);
    down(at);
    move(at);
    move(at + qe::Vec2{20, 0});
    EXPECT_FALSE(room->touch().isTickling());
}

struct ToiletCase {
    double toilet;
    bool tickles;
};

class TickleToilet : public RoomsTest, public ::testing::WithParamInterface<ToiletCase> {};

// The limit belongs to the refusal: 10.0 and 9.0 refuse, 10.1 tickles. The need is stored before
// the room opens.
TEST_P(TickleToilet, APetThatNeedsTheToiletRefuses) {
    setNeed(Need::Vesinh, GetParam().toilet);
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    playedEffects();
    startTickle(*room);
    if (GetParam().tickles) {
        EXPECT_EQ(petAnimation(*room), "touch_cu");
        EXPECT_TRUE(room->touch().isRealTickle());
        EXPECT_TRUE(room->isScheduled("updateTouchPet"));
        EXPECT_EQ(playedEffects(), std::vector<std::string>{"eff_touch_cu.mp3"});
    } else {
        EXPECT_EQ(petAnimation(*room), "touch_notok");
        EXPECT_FALSE(room->touch().isRealTickle());
        EXPECT_FALSE(room->isScheduled("updateTouchPet"));
        EXPECT_TRUE(playedEffects().empty());
        // No tickle frames: the mood stays where it was.
        const double mood = storedNeed(Need::Buon);
        frames(10);
        // One accepted tickle frame would add 0.2, far more than the tolerance, so even a single
        // stray frame fails the test.
        EXPECT_NEAR(storedNeed(Need::Buon), mood, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Toilet, TickleToilet,
                         ::testing::Values(ToiletCase{10.0, false}, ToiletCase{9.0, false}, ToiletCase{10.1, true}),
                         [](const auto& param) {
                             // Test names may hold no decimal point, so the value is multiplied by
                             // ten: 10.1 gives Toilet101 and 9.0 gives Toilet90. Rounding guards
                             // against a product just under a whole number.
                             return "Toilet" + std::to_string(static_cast<int>(std::lround(param.param.toilet * 10)));
                         });

// The finger is never lifted here, so stillness alone ends the tickle: 1 moving frame, 44 still
// ones, and the next still one clears every tickle flag and unschedules the update.
TEST_F(RoomsTest, FortyFourStillFramesKeepATickleRunningAndTheFortyFifthEndsIt) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    startTickle(*room);
    // The first tickle frame sees the move that started it.
    frame();
    ASSERT_TRUE(room->touch().isTickling());
    EXPECT_EQ(room->touch().idleFrames(), 0);
    frames(44);
    EXPECT_TRUE(room->touch().isTickling());
    EXPECT_EQ(room->touch().idleFrames(), 44);
    frame();
    EXPECT_FALSE(room->touch().isTickling());
    EXPECT_FALSE(room->touch().isTouchPending());
    EXPECT_FALSE(room->touch().isRealTickle());
    EXPECT_FALSE(room->isScheduled("updateTouchPet"));
}

TEST_F(RoomsTest, AMoveDuringATickleStartsTheStillCountAgain) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    const qe::Vec2 at = centreOf(room->touch().touchZones().leftSlap);
    startTickle(*room);
    frames(40);
    // Of the 40 frames the first counts as moving, which leaves 39 still ones.
    EXPECT_EQ(room->touch().idleFrames(), 39);
    // Ten points left of the first move passes the 7-point test, so the next frame sees a new
    // point and the count falls from 39 to 0.
    move(at + qe::Vec2{-10, 0});
    frame();
    EXPECT_EQ(room->touch().idleFrames(), 0);
    // A small move (under 7 points from the first move) leaves the point where it was: still.
    move(at + qe::Vec2{3, 0});
    // The finger is now 13 points from its last place but 3 from the first move, and the first
    // move is what counts. The frames are still ones, and the 45th ends the tickle.
    frames(44);
    EXPECT_TRUE(room->touch().isTickling());
    frame();
    EXPECT_FALSE(room->touch().isTickling());
}

TEST_F(RoomsTest, EachTickleFrameRaisesTheMoodByATenthOfFiveAndShowsIt) {
    setNeed(Need::Buon, 15.0);
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    startTickle(*room);
    EXPECT_FLOAT_EQ(room->touch().workingMood(), 15.0f);
    // 30 frames at 0.2 each add 6, from 15 to 21. 29 of them are still, below the 45 that would
    // end the tickle.
    frames(30);
    EXPECT_NEAR(room->touch().workingMood(), 21.0f, 1e-3);
    EXPECT_NEAR(storedNeed(Need::Buon), 21.0, 0.01);
    EXPECT_NEAR(room->hud().bar(1)->getPercentage(), 21.0f, 1e-3);
    EXPECT_EQ(room->hud().label(1)->getString(), "21%");
    EXPECT_TRUE(room->hud().label(1)->isVisible());
    EXPECT_EQ(room->hud().label(1)->getOpacity(), 255);
    // Past 20 the icon turns white again, in a second (the tickle kept going meanwhile).
    const qe::Vec2 at = centreOf(room->touch().touchZones().leftSlap);
    // Swinging between -10 and +10 keeps each move at least 7 points from the first one, so the
    // still count cannot build up during this second. The mood reaches about 45, well short of the
    // cap.
    for (int i = 0; i < 120; ++i) {
        move(at + qe::Vec2{(i % 2 == 0) ? -10.0f : 10.0f, 0});
        frame();
    }
    ASSERT_TRUE(room->touch().isTickling());
    EXPECT_EQ(room->hud().icon(1)->getColor(), qe::Color3B::WHITE);
}

TEST_F(RoomsTest, AtFullMoodTheTickleRaisesNothingAndStillEndsAfterItsStillFrames) {
    setNeed(Need::Buon, 99.5);
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    startTickle(*room);
    // Two frames give 99.7 and then 99.9. The label drops the fraction, hence 99% and not 100%.
    frames(2);
    EXPECT_NEAR(storedNeed(Need::Buon), 99.9, 0.01);
    EXPECT_EQ(room->hud().label(1)->getString(), "99%");
    frames(10);
    // The third frame would reach 100.1, so the working mood is held at 100. That capped value is
    // not written to the store or the label, which both stay at 99.9.
    EXPECT_FLOAT_EQ(room->touch().workingMood(), 100.0f);
    EXPECT_NEAR(storedNeed(Need::Buon), 99.9, 0.01);
    EXPECT_EQ(room->hud().label(1)->getString(), "99%");
    // 45 tickle frames so far, the first of them a moving one.
    frames(33);
    EXPECT_TRUE(room->touch().isTickling());
    frame();
    EXPECT_FALSE(room->touch().isTickling());
}

TEST_F(RoomsTest, AnEndedTickleGoesBackToTheMoodAndLetsTheHostListenAgain) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    startTickle(*room);
    listening();
    // One moving frame and 45 still ones, the shortest run that ends an untouched tickle.
    frames(46);
    ASSERT_FALSE(room->touch().isTickling());
    // The tickle animation ends its last loop, then the tickle sound stops and the mood returns.
    run(1.2f);
    EXPECT_EQ(petAnimation(*room), "Normal");
    EXPECT_TRUE(room->isScheduled(PetMood::kStatusKey));
    // The sound counts as stopped once its name is gone from the sound manager's list; a single
    // match clears the flag.
    bool tickleSoundStopped = true;
    for (const std::string& name : KySoundManager::getInstance()->names())
        tickleSoundStopped &= name != "eff_touch_cu.mp3";
    EXPECT_TRUE(tickleSoundStopped);
    run(3.6f);
    EXPECT_EQ(listening(), std::vector<std::string>{"start"});
}

// The mood starts at 80 and is full after about 100 of the 360 frames, so this also shows the
// animation looping on when there is nothing left to raise.
TEST_F(RoomsTest, TheTickleAnimationLoopsForAsLongAsTheTickleRuns) {
    RoomBase* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    const qe::Vec2 at = centreOf(room->touch().touchZones().leftSlap);
    startTickle(*room);
    // Keep moving for three seconds: the one-shot tickle animation is restarted each time it ends.
    for (int i = 0; i < 360; ++i) {
        move(at + qe::Vec2{(i % 2 == 0) ? -10.0f : 10.0f, 0});
        frame();
    }
    EXPECT_TRUE(room->touch().isTickling());
    EXPECT_EQ(petAnimation(*room), "touch_cu");
    ASSERT_NE(room->shownAnimations().back()->getHead(), nullptr);
    // The name alone would also match a finished animation left on top, so the running state is
    // checked too.
    EXPECT_TRUE(room->shownAnimations().back()->getHead()->isAnimationRunning());
}

// --- the rooms' own rules --------------------------------------------------------------------------------

TEST_F(RoomsTest, OnlyTheLivingRoomsTickleStopsTheNeedSounds) {
    setNeed(Need::No, 5.0);  // hungry: its sound is due 8 s after entering
    for (int number : {1, 2}) {
        RoomBase* room = openRoom(number);
        ASSERT_NE(room, nullptr);
        ASSERT_TRUE(room->isScheduled("playEff_Doi"));
        startTickle(*room);
        // Starting a tickle in room 1 unschedules the hunger sound; in room 2 the sound stays due.
        EXPECT_EQ(room->isScheduled("playEff_Doi"), number != 1) << number;
        // The touch is ended and the director reset, so the next room starts without a finger
        // still down or the old scene running.
        up(centreOf(room->touch().touchZones().leftSlap));
        resetDirector();
    }
}

TEST_F(RoomsTest, TheSleepingPetTakesNoSlapsInTheBedroom) {
    // Sleep is stored before the room opens, because the room must already show the sleeping
    // animation after its first frame.
    data().setBoolWithKey(keys::kPetIsSleep, true);
    setNeed(Need::Sleep, 50.0);
    RoomBase* room = openRoom(4);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(petAnimation(*room), "ngu_ngu");
    const qe::Vec2 at = centreOf(room->touch().touchZones().leftSlap);
    down(at);
    move(at);
    // Ten points from the first move would be enough to tickle a pet that is awake.
    move(at + qe::Vec2{10, 0});
    // A cheek of a sleeping pet gets its sleepy grunt, never a slap or a tickle.
    EXPECT_EQ(petAnimation(*room), "ngu_touch");
    EXPECT_FALSE(room->touch().isTickling());
    // The grunt starts no pause, unlike a slap, which turns pet touches off for half a second.
    EXPECT_TRUE(room->touch().isPetTouchEnabled());
}

}  // namespace
