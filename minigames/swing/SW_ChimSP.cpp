/*
 * Draws the chick as one picture with two children, a blink and a propeller, and steps them
 * through its flight. init must come first, since the later steps use those children. Getting
 * ready shows the blink, starts the slow spin and builds the fast one; taking off swaps the spins;
 * dying removes the propeller. The propeller and fast-spin pointers double as state: once one is
 * null, the steps that need it are skipped.
 */
#include "minigames/swing/SW_ChimSP.h"

#include <box2d/box2d.h>

#include <array>

#include "engine/action/Action.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "minigames/GameSprites.h"
#include "state/KyLib.h"

namespace {

// Both spins carry this tag, so take-off can stop the slow one without keeping a pointer to it.
constexpr int kSpinTag = 5;
const std::vector<std::string_view> kPropellerFrames = {"sw_canhquat1.png", "sw_canhquat2.png", "sw_canhquat3.png",
                                                        "sw_canhquat4.png", "sw_canhquat5.png"};

}  // namespace

SW_ChimSP* SW_ChimSP::create() { return createWithInit<SW_ChimSP>(); }

SW_ChimSP::~SW_ChimSP() {
    if (fastSpin_) fastSpin_->release();
}

bool SW_ChimSP::init() {
    if (!qe::Sprite::init()) return false;
    setPicture("sw_chimbay.png");
    const qe::Size size = getContentSize();
    const bool wide = KyLib::getDeviceScreen().width > 768;
    blink_ = minigames::picture("sw_chim_chopmat.png");
    blink_->setPosition(wide ? qe::Vec2{24, 62} : qe::Vec2{23, 56});
    blink_->setVisible(false);
    addChild(blink_, 1);
    propeller_ = minigames::picture("sw_canhquat1.png");
    propeller_->setPosition(size.width * 0.5f + 1, size.height - (wide ? 5.0f : 4.0f));
    addChild(propeller_, 2);
    return true;
}

// The outline runs anticlockwise from the top left in Box2D metres, about 1.61 wide and 2.97 high.
void SW_ChimSP::initWithb2Word(b2World* world, qe::Vec2 point) {
    const std::array<b2Vec2, 6> outline = {{{-0.453125f, 1.490625f},
                                            {-0.796875f, 0.121875f},
                                            {-0.24375f, -1.46875f},
                                            {0.275f, -1.48125f},
                                            {0.815625f, 0.265625f},
                                            {0.384375f, 1.446875f}}};
    makeBody(world, point, outline);
}

void SW_ChimSP::chimChuanBiBay() {
    blink_->setVisible(true);
    scheduleOnce([this](float dt) { chimChopMat(dt); }, 0.1f, "chimChopMat");
    if (!propeller_) return;
    qe::Action* slow = minigames::frameLoop(propeller_, kPropellerFrames, 0.15f);
    slow->setTag(kSpinTag);
    propeller_->runAction(slow);
    // Nothing runs the fast spin yet, so it is retained here; the check stops a repeated call from
    // leaking it.
    if (!fastSpin_) {
        fastSpin_ = minigames::frameLoop(propeller_, kPropellerFrames, 0.04f);
        fastSpin_->setTag(kSpinTag);
        fastSpin_->retain();
    }
}

void SW_ChimSP::chimChopMat(float) { blink_->setVisible(false); }

void SW_ChimSP::chimBayThanhThao() {
    if (!propeller_ || !fastSpin_) return;
    propeller_->stopAllActionsByTag(kSpinTag);
    propeller_->runAction(fastSpin_);
    fastSpin_->release();
    // Cleared so that the destructor does not release the spin again and a second take-off returns
    // early.
    fastSpin_ = nullptr;
    fast_ = true;
}

void SW_ChimSP::chimFlipWhenChangeDirection() { setFlippedX(!isFlippedX()); }

void SW_ChimSP::chimHasDie() {
    if (!propeller_) return;
    propeller_->stopAllActions();
    propeller_->removeFromParent();
    propeller_ = nullptr;
}
