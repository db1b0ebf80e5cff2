#pragma once

// The ninja of Ninja Jump, built from "Ninja.csb" (its layout reader attaches this class). Its
// position is its bottom-right corner. It only changes its pose and its state; the scene moves it.
//
// States: 1 standing, 2 crouching (charging), 3 crouched (the charging pose held), 0 flying,
// 4 landing. A charge can start only from 1.
//
// The lift is how far above its column the ninja leaves when it jumps: 40 while standing, lowered
// by 4/3 every 1/60 s while it crouches, until the crouch ends.

#include <functional>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/HandlerOwner.h"
#include "engine/ui/Widget.h"

namespace ninja {

class Hero : public qe::ui::Widget, public qe::HandlerOwner {
public:
    enum State : int { kFlying = 0, kStanding = 1, kCrouching = 2, kCrouched = 3, kLanding = 4 };
    static constexpr double kStandingLift = 40.0;
    static constexpr double kLiftStep = 4.0 / 3.0;
    static constexpr int kLiftSteps = 30;

    static Hero* create();
    const char* className() const override { return "Hero"; }
    void didLoadFromCSB() override;

    // Crouches to charge: state 2, the lift starts falling, "anim_prepare" at double speed.
    void prepare();
    // The end of "anim_prepare": state 3, the lift stops falling, "anim_prepared" looped.
    void prepared();
    // Leaves the column: state 0, raised by the lift, "anim_fly" looped.
    void fly();
    // Touches down: state 4, "anim_land" once, then stay().
    void land();
    // Ready: state 1, lift 40, "anim_stay" looped.
    void stay();

    int getState() const { return state_; }
    double getLift() const { return lift_; }
    // The pose being played ("anim_stay", ...), for tests and dumps.
    std::string_view getAnimation() const;

private:
    // Stops every action of the hero and plays `sequence` of the hero's timeline; `atEnd` runs when
    // a play once reaches its last frame.
    void play(std::string_view sequence, bool loop, float speed, std::function<void()> atEnd);
    // Moves the hero up by the lift.
    void raiseByLift();

    int state_ = kStanding;
    double lift_ = kStandingLift;
    qe::RefPtr<qe::ActionTimeline> timeline_;
};

}  // namespace ninja
