/*
 * Poses the ninja: a pose sets a state number, cancels the actions running on the ninja and plays
 * one timeline animation. A caller must therefore start a run after the pose, not before it.
 * StickHeroGame reads the state to decide what a press does.
 */
#include "minigames/stickhero/StickHero.h"

#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/TransformActions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "toolkit/Screens.h"

namespace {

constexpr float kRunSpeed = 1.5f;
constexpr float kFallSeconds = 0.35f;
constexpr float kFallY = -150.0f;
constexpr float kFlipStep = 10.0f;

}  // namespace

StickHero* StickHero::create() { return catalogue::create<StickHero>(); }

void StickHero::didLoadFromCSB() { setScale(kScale); }

void StickHero::play(std::string_view animation, bool loop, float speed) {
    stopAllActions();
    qe::ActionTimeline* timeline = qe::CSLoader::createTimeline(kLayoutFile);
    runAction(timeline);
    timeline->setTimeSpeed(speed);
    timeline->play(animation, loop);
}

void StickHero::stay() {
    state_ = kStanding;
    play("anim_stay", true);
}

void StickHero::prepare() {
    state_ = kGrowing;
    play("anim_prepare", true);
}

void StickHero::run() {
    state_ = kRunning;
    play("anim_run", true, kRunSpeed);
}

void StickHero::kick() {
    state_ = kKicking;
    play("anim_kick", false);
}

void StickHero::fall(std::function<void()> then) {
    stay();
    // Set after stay(), which leaves kStanding; in that state a press during the drop would start
    // a new stick.
    state_ = kFalling;
    runAction(qe::Sequence::create(qe::EaseIn::create(qe::MoveTo::create(kFallSeconds, {getPositionX(), kFallY}), 2.0f),
                                   qe::CallFunc::create([then = std::move(then)] {
                                       if (then) then();
                                   })));
}

// Plays no animation and stops no action, so a run in progress carries on. The new sign of the y
// scale picks the state, and two flips cancel the 10 units out.
void StickHero::flip() {
    setScaleY(-getScaleY());
    if (getScaleY() > 0) {
        state_ = kRunning;
        setPositionY(getPositionY() + kFlipStep);
    } else {
        state_ = kUpsideDown;
        setPositionY(getPositionY() - kFlipStep);
    }
}
