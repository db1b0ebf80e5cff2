/*
 * Plays one sequence of the layout's timeline for each state and keeps the lift that a jump uses.
 * prepare() leads to prepared() and land() to stay() when their sequences end; fly() and land()
 * wait for the caller. No method checks the state, so the caller keeps the order.
 */
#include "minigames/ninja/Hero.h"

#include "engine/action/Actions.h"
#include "engine/layout/CSLoader.h"
#include "state/KySoundManager.h"

namespace ninja {

namespace {

constexpr char kLayout[] = "Ninja.csb";

}  // namespace

Hero* Hero::create() {
    auto* hero = new Hero();
    if (!hero->init()) {
        delete hero;
        return nullptr;
    }
    hero->autorelease();
    return hero;
}

void Hero::didLoadFromCSB() { setAnchorPoint({1.0f, 0.0f}); }

std::string_view Hero::getAnimation() const {
    return timeline_ ? std::string_view(timeline_->getPlayingSequence()) : std::string_view();
}

void Hero::play(std::string_view sequence, bool loop, float speed, std::function<void()> atEnd) {
    // This also ends the lowering of the lift begun in prepare(), so the lift keeps the value it
    // had when the next pose starts.
    stopAllActions();
    timeline_ = qe::CSLoader::createTimeline(kLayout);
    runAction(timeline_.get());
    timeline_->setTimeSpeed(speed);
    if (atEnd) {
        timeline_->setLastFrameCallFunc(std::move(atEnd));
    } else {
        timeline_->clearLastFrameCallFunc();
    }
    timeline_->play(sequence, loop);
}

void Hero::raiseByLift() { setPositionY(static_cast<float>(getPositionY() + lift_)); }

void Hero::prepare() {
    KySoundManager::getInstance()->playEffect("fx_compress.mp3");
    state_ = kCrouching;
    play("anim_prepare", false, 2.0f, [this] { prepared(); });
    auto* lower = qe::CallFunc::create([this] { lift_ -= kLiftStep; });
    // Started after play(), which would otherwise stop it. Fifteen steps bring the lift from 40 to
    // 20, all thirty to about 0.
    runAction(qe::Repeat::create(qe::Sequence::create(lower, qe::DelayTime::create(1.0f / 60.0f)), kLiftSteps));
}

void Hero::prepared() {
    state_ = kCrouched;
    raiseByLift();
    play("anim_prepared", true, 1.0f, nullptr);
}

void Hero::fly() {
    // Comes before the flying sound, which it would otherwise cut off too.
    KySoundManager::getInstance()->stopAllEffect();
    KySoundManager::getInstance()->playEffect("fx_fly.mp3");
    raiseByLift();
    state_ = kFlying;
    play("anim_fly", true, 1.0f, nullptr);
}

void Hero::land() {
    KySoundManager::getInstance()->playEffect("fx_land.mp3");
    state_ = kLanding;
    play("anim_land", false, 1.0f, [this] { stay(); });
}

void Hero::stay() {
    lift_ = kStandingLift;
    state_ = kStanding;
    play("anim_stay", true, 1.0f, nullptr);
}

}  // namespace ninja
