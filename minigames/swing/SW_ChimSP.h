#pragma once

// Swing chicken's chick: the chick in its propeller hat, with a blink and the propeller turning
// slowly while it gets ready and fast once it flies. Its body is dynamic and feels no vertical
// gravity, only the game's sideways pull, so it keeps its height.

#include "minigames/BoxGameLayer.h"

namespace qe {
class Action;
}

class SW_ChimSP : public minigames::BoxChick {
public:
    static SW_ChimSP* create();
    const char* className() const override { return "SW_ChimSP"; }
    bool init() override;
    ~SW_ChimSP() override;

    // Makes the body at `point` (screen points), inactive until the first tap.
    virtual void initWithb2Word(b2World* world, qe::Vec2 point);
    virtual void chimChuanBiBay();
    virtual void chimChopMat(float dt);
    virtual void chimBayThanhThao();
    virtual void chimFlipWhenChangeDirection();
    virtual void chimHasDie();

    qe::Sprite* propeller() const { return propeller_; }
    qe::Sprite* blink() const { return blink_; }
    bool isFlyingFast() const { return fast_; }

private:
    qe::Sprite* blink_ = nullptr;
    qe::Sprite* propeller_ = nullptr;
    qe::Action* fastSpin_ = nullptr;  // retained until used
    bool fast_ = false;
};
