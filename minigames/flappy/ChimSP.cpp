/*
 * Builds the chick's sprite with its hidden overlays and its body outline, and times the overlays
 * during a crash. Each of the three timed methods takes the fall time t and runs its own sequence
 * on the chick, so they overlap freely. Stopping the chick's actions midway would leave an overlay
 * in whatever state it had reached.
 */
#include "minigames/flappy/ChimSP.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "minigames/GameSprites.h"

namespace {

constexpr int kCollisionTag = 1, kFallingTag = 2, kDieTag = 3;

}  // namespace

ChimSP* ChimSP::create() { return createWithInit<ChimSP>(); }

bool ChimSP::init() {
    if (!qe::Sprite::init()) return false;
    setPicture("chimbay.png");
    runAction(minigames::frameLoop(this,
                                   {"chimbay.png", "chimbay1.png", "chimbay.png", "chimbay.png", "chimbay.png",
                                    "chimbay.png", "chimbay.png", "chimbay.png"},
                                   0.2f));
    // The picture must be set before this, as the overlays are placed by its size.
    const qe::Size size = getContentSize();
    collision_ = minigames::picture("collision.png");
    collision_->setAnchorPoint({0.5f, 0.0f});
    // Turned upside down about its bottom edge, the picture hangs down from the top of the chick.
    collision_->setRotation(180.0f);
    collision_->setPosition(size.width / 2, size.height);
    collision_->setVisible(false);
    addChild(collision_, 1, kCollisionTag);
    falling_ = minigames::picture("falling.png");
    falling_->setRotation(24.0f);
    falling_->setPosition(0, -6 - size.height / 2);
    falling_->setVisible(false);
    addChild(falling_, 1, kFallingTag);
    dead_ = minigames::picture("birdDie1.png");
    dead_->setRotation(90.0f);
    dead_->setPosition(0, size.height);
    dead_->setVisible(false);
    // The loop already runs while the overlay is hidden, so showing it is only a change of
    // visibility.
    dead_->runAction(minigames::frameLoop(dead_, {"birdDie1.png", "birdDie2.png"}, 0.5f));
    addChild(dead_, 1, kDieTag);
    return true;
}

void ChimSP::initWithb2Word(b2World* world, qe::Vec2 point) {
    // In metres around the body's origin. Seven points stay within Box2D's default limit of eight
    // per polygon. ChickenGameLayer::view() repeats the largest y and the smallest x.
    const std::array<b2Vec2, 7> outline = {{{-0.41875f, 0.90625f},
                                            {-0.6375f, 0.759375f},
                                            {-0.7625f, -0.875f},
                                            {-0.41875f, -0.890625f},
                                            {0.290625f, -0.640625f},
                                            {0.76875f, 0.259375f},
                                            {0.228125f, 0.853125f}}};
    makeBody(world, point, outline);
}

void ChimSP::birdHadFalling(float t) {
    // Visible from 0.1 s until t: a fall of 0.4 s shows it for 0.3 s. For a fall shorter than 0.1
    // s the second delay is held at 0 instead of going negative.
    runAction(qe::Sequence::create(
        qe::DelayTime::create(0.1f), qe::CallFunc::create([this] { hiddenBirdHadFalling(); }),
        qe::DelayTime::create(std::max(0.0f, t - 0.1f)), qe::CallFunc::create([this] { showBirdHadFalling(); })));
}

void ChimSP::birdHadCollisionA(float t) {
    // Shown on landing, for a quarter of a second.
    runAction(
        qe::Sequence::create(qe::DelayTime::create(t), qe::CallFunc::create([this] { hiddenBirdHadCollisionA(); }),
                             qe::DelayTime::create(0.25f), qe::CallFunc::create([this] { showBirdHadCollisionA(); })));
}

void ChimSP::birdHadDie(float t) {
    // Starts 0.05 s after the collision overlay has gone, and stays.
    runAction(
        qe::Sequence::create(qe::DelayTime::create(t + 0.3f), qe::CallFunc::create([this] { showBirdHadDie(); })));
}

void ChimSP::hiddenBirdHadFalling() { falling_->setVisible(true); }
void ChimSP::showBirdHadFalling() { falling_->setVisible(false); }
void ChimSP::hiddenBirdHadCollisionA() { collision_->setVisible(true); }
void ChimSP::showBirdHadCollisionA() { collision_->setVisible(false); }
void ChimSP::showBirdHadDie() { dead_->setVisible(true); }
