/*
 * Checks how a PetAnimationList swaps the pet's animation without a gap: show() adds the new one
 * to the room at once, and a pass 0.035 seconds later takes older ones from the front of the list.
 * The tests step time with run() to either side of that moment, then compare the list's length
 * with the number of PetAnimation children in room_. The two can differ, since clearing or
 * destroying the list leaves the children in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PetFixture.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "pet/PetAnimationList.h"

namespace {

class PetAnimationListTest : public PetRoomTest {
protected:
    // How many pet animations the room shows.
    std::size_t onScreen() const {
        return static_cast<std::size_t>(
            std::count_if(room_->getChildren().begin(), room_->getChildren().end(),
                          [](qe::Node* n) { return dynamic_cast<PetAnimation*>(n) != nullptr; }));
    }
    void showNormal(PetAnimationList& list) {
        list.show(PetAnimation::create("Normal", true), *room_,
                  PetAnimationList::roomPosition(PetAnimation::kRoomOffsetY));
    }
};

TEST_F(PetAnimationListTest, TheNewAnimationIsPlacedAddedAndTheOldOneGoesAfter35Milliseconds) {
    PetAnimationList list(*room_);
    showNormal(list);
    // Lets any pass from the first show go by, so that the 35 milliseconds measured below start at
    // the second show.
    run(0.1, 0.01);
    PetAnimation* first = list.back();
    ASSERT_NE(first, nullptr);

    PetAnimation* second = PetAnimation::create("Hungry", true);
    list.show(second, *room_, PetAnimationList::roomPosition(PetAnimation::kKitchenOffsetY), 2);
    EXPECT_EQ(second->getParent(), room_.get());
    EXPECT_EQ(second->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(second->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(second->getPositionY(), -0.23f * KyLib::getSizeScreen().height);
    // Both are on screen until the pass: the pet never blinks out.
    run(0.03, 0.01);
    EXPECT_EQ(onScreen(), 2u);
    run(0.01, 0.01);
    EXPECT_EQ(onScreen(), 1u);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list.back(), second);
}

TEST_F(PetAnimationListTest, TwoAnimationsWithin35MillisecondsShareOnePassThatLeavesTheNewest) {
    PetAnimationList list(*room_);
    showNormal(list);
    run(0.1, 0.01);
    showNormal(list);
    run(0.02, 0.01);
    // This third show comes 0.02 seconds after the second and must not restart the timer: the pass
    // falls at 0.035, so it is over at 0.04 instead of waiting until 0.055.
    showNormal(list);
    PetAnimation* newest = list.back();
    EXPECT_EQ(list.size(), 3u);
    run(0.02, 0.01);  // the pass of the second show, 0.035 s after it
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list.back(), newest);
    EXPECT_EQ(onScreen(), 1u);
    run(0.1, 0.01);
    EXPECT_EQ(onScreen(), 1u);
}

struct PassCase {
    std::size_t shown;
    std::size_t left;
};

class CleanUpPass : public PetAnimationListTest, public ::testing::WithParamInterface<PassCase> {};

// A pass takes up to size / 2 + 1 in integer division and stops when one is left: of 5 it takes 3
// and leaves 2, while of 2 it may take 2 but takes 1.
TEST_P(CleanUpPass, RemovesFromTheFrontAtMostHalfPlusOneWhileTwoRemain) {
    PetAnimationList list(*room_);
    for (std::size_t i = 0; i < GetParam().shown; ++i) showNormal(list);
    PetAnimation* newest = list.back();
    // Cancels the scheduled pass, so that the direct call below is the one being measured.
    list.unscheduleRemoval();
    list.removeAniPet(0.0f);
    EXPECT_EQ(list.size(), GetParam().left);
    EXPECT_EQ(onScreen(), GetParam().left);
    EXPECT_EQ(list.back(), newest);
}

INSTANTIATE_TEST_SUITE_P(Lengths, CleanUpPass,
                         ::testing::Values(PassCase{1, 1}, PassCase{2, 1}, PassCase{3, 1}, PassCase{4, 1},
                                           PassCase{5, 2}, PassCase{6, 2}, PassCase{7, 3}));

TEST_F(PetAnimationListTest, TheRoomsStopTheRemovedAnimationsActionsAndTheBathDoesNot) {
    for (PetAnimationList::Removal removal :
         {PetAnimationList::Removal::Cleanup, PetAnimationList::Removal::KeepActions}) {
        PetAnimationList list(*room_, removal);
        showNormal(list);
        // The reference keeps the removed animation alive for the checks, and the 10 second fade
        // is still unfinished when the pass runs, so the action count tells whether removal
        // stopped it.
        qe::RefPtr<PetAnimation> old(list.back());
        old->runAction(qe::FadeOut::create(10.0f));
        showNormal(list);
        run(0.05, 0.01);
        EXPECT_EQ(old->getParent(), nullptr);
        EXPECT_EQ(old->getNumberOfRunningActions(), removal == PetAnimationList::Removal::Cleanup ? 0u : 1u);
        old->stopAllActions();
        list.back()->removeFromParent();
    }
}

TEST_F(PetAnimationListTest, ANullAnimationChangesNothing) {
    PetAnimationList list(*room_);
    showNormal(list);
    qe::LogCapture log;
    list.show(nullptr, *room_, {0, 0});
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(PetAnimationListTest, ClearForgetsTheAnimationsButLeavesTheScene) {
    PetAnimationList list(*room_);
    showNormal(list);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(onScreen(), 1u);
}

TEST_F(PetAnimationListTest, AListDestroyedBeforeItsPassLeavesNoTimerBehind) {
    {
        PetAnimationList list(*room_);
        showNormal(list);
        showNormal(list);
    }
    run(0.1, 0.01);  // under AddressSanitizer a pass left behind would touch the freed list
    // Both remain because the pass went with the list; had it run, one would be left.
    EXPECT_EQ(onScreen(), 2u);
}

}  // namespace
