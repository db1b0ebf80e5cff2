#pragma once

// Flappy chicken's chick: its flapping picture, a dynamic body, and three hidden overlays shown as
// it crashes (the bump on its head, the tumble, and the dazed stars once it lies on the ground).

#include "minigames/BoxGameLayer.h"

class ChimSP : public minigames::BoxChick {
public:
    static ChimSP* create();
    const char* className() const override { return "ChimSP"; }
    bool init() override;

    // Makes the body at `point` (screen points), inactive until the first tap.
    virtual void initWithb2Word(b2World* world, qe::Vec2 point);
    virtual void birdHadFalling(float t);
    virtual void birdHadCollisionA(float t);
    virtual void birdHadDie(float t);
    // These names are the other way round from what they do; they are kept as the game knows them.
    virtual void hiddenBirdHadFalling();     // shows the falling overlay
    virtual void showBirdHadFalling();       // hides it
    virtual void hiddenBirdHadCollisionA();  // shows the collision overlay
    virtual void showBirdHadCollisionA();    // hides it
    virtual void showBirdHadDie();

    qe::Sprite* collisionOverlay() const { return collision_; }
    qe::Sprite* fallingOverlay() const { return falling_; }
    qe::Sprite* deadOverlay() const { return dead_; }

private:
    qe::Sprite* collision_ = nullptr;
    qe::Sprite* falling_ = nullptr;
    qe::Sprite* dead_ = nullptr;
};
