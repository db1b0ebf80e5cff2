/*
 * Runs the flappy game on a Box2D world whose bodies drive the sprites. The setup leaves the
 * chick's body disabled; the first tap enables it and lets the column timer start producing pairs.
 * Each update steps the world, judges the recorded contacts, takes the scores and only then copies
 * body positions to the sprites. A contact with the chick destroys its body, after which scene
 * actions and timers carry the fall and the result. Node tags tell chick, columns, markers and
 * ground apart throughout.
 */
#include "minigames/flappy/ChickenGameLayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/action/ColorActions.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/TransformActions.h"
#include "engine/asset/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "minigames/GameEnd.h"
#include "minigames/GameSprites.h"
#include "minigames/StateHash.h"
#include "minigames/flappy/ChimSP.h"
#include "minigames/flappy/FlappyBirdManager.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"

namespace {

constexpr float kPoints = qe::PhysicsWorld::kPointsPerMetre;
// Box2D works in metres and the scene in points, so lengths cross over by one of these two
// factors.
constexpr float kMetre = 1.0f / kPoints;
constexpr float kDegrees = 180.0f / 3.14159265358979f;
// One below the ground, so the few points by which a fallen chick sinks under the ground's top
// edge are covered.
constexpr int kChickZ = 187;
constexpr int kGroundZ = 188;
constexpr int kFlashZ = 199;
constexpr float kResultDelay = 0.5f;
constexpr float kReplayDelay = 0.3f;

}  // namespace

qe::Scene* ChickenGameLayer::scene() { return minigames::sceneOf<ChickenGameLayer>(); }

ChickenGameLayer* ChickenGameLayer::create() { return createWithInit<ChickenGameLayer>(); }

ChickenGameLayer::~ChickenGameLayer() = default;

// The bounds are exclusive: a score of 10 still gives 214, and 11 gives 210.
int ChickenGameLayer::gapForScore(int score) {
    if (score > 40) return 202;
    if (score > 20) return 206;
    if (score > 10) return 210;
    return 214;
}

// Quick taps add to a base of 20.2 m/s. After 200 ms, c is 800, k is 1400, x is 1.4 and m is 3,
// which gives 2 * (4.2 + 10.1) = 28.6. From 1000 ms on, or if the clock went backwards, k is 0 and
// only the base is left.
float ChickenGameLayer::flapSpeed(std::int64_t sinceLast) {
    const std::int64_t c = 1000 - sinceLast;
    const int k = (c >= 1 && c <= 1000) ? static_cast<int>(static_cast<double>(c) * 1.5 + 200.0) : 0;
    const double x = k / 1000.0;
    const double m = x <= 0.3 ? 1.0 : (x <= 0.5 ? 2.0 : 3.0);
    return static_cast<float>(2.0 * (x * m + 10.1));
}

bool ChickenGameLayer::init() {
    if (!qe::Layer::init()) return false;
    // 1. and 2. The world's bottom and top are edges.
    if (!initBoxGame(FlappyBirdManager::shareInstance()->scale, {0.0f, kGravity})) return false;
    const float w = size_.width * kMetre, h = size_.height * kMetre;
    const std::array<b2Vec2, 2> edges[] = {{b2Vec2{0, 0}, b2Vec2{w, 0}}, {b2Vec2{0, h}, b2Vec2{w, h}}};
    addEdges(edges);

    // 3.
    qe::Sprite* theme = qe::Sprite::create("theme.jpg");
    theme->setAnchorPoint({0, 0});
    theme->setPosition(0, 0);
    theme->setScaleX(scale_);
    theme->setName("theme");
    addChild(theme, 0);

    // 4.
    score_ = 0;
    ready_ = qe::Label::createWithTTF("GET READY", "Vinhan.ttf", 40);
    ready_->setPosition(size_.width / 2, size_.height / 2 + 200);
    ready_->setTextColor({255, 255, 255, 255});
    addChild(ready_, 120);
    tapHint_ = minigames::picture("chim_tap.png");
    tapHint_->setPosition(size_.width / 2 + 100, size_.height / 2);
    addChild(tapHint_, 12);

    // 5.
    panel_ = minigames::ScorePanel::build(this, kGameIndex);

    // 6.
    schedule([this](float dt) { TaoChuongNgaiVat(dt); }, kColumnSeconds, "TaoChuongNgaiVat");
    scheduleUpdate();

    // 7.
    chick_ = ChimSP::create();
    // The world has to exist before the body is made, and the body before it is stored as user
    // data. The tag is what checkGameOver() looks for in a contact.
    chick_->initWithb2Word(world_.get(), {size_.width / 3, size_.height / 2});
    chick_->setTag(kChickTag);
    chick_->setUserData(chick_->body());
    addChild(chick_, kChickZ);
    TaoNenDat();
    return true;
}

void ChickenGameLayer::onEnter() {
    qe::Layer::onEnter();
    if (!DataManager::getInstance()->getBoolWithKey(keys::kSoundMute))
        qe::AudioEngine::getInstance().playBackgroundMusic("flappy_BG.mp3", true);
}

// --- input ---------------------------------------------------------------------------------------

bool ChickenGameLayer::onTouchBegan(qe::Touch*, qe::Event*) {
    if (dead_) return false;
    // The game's own clock: virtual under the simulator, so a replay taps at the same milliseconds.
    const std::int64_t now = qe::Clock::shared().nowMillis();
    // Zero stands for "no tap yet" and counts as a full second, so the first tap gets the base
    // speed.
    const float v = flapSpeed(lastTapMillis_ == 0 ? 1000 : now - lastTapMillis_);
    lastTapMillis_ = now;
    b2Body* body = chick_->body();
    if (!body) return true;
    if (!body->IsEnabled()) {
        body->SetEnabled(true);
        started_ = 1;
        ready_->setVisible(false);
        tapHint_->setVisible(false);
    }
    // update() tilts the chick only while it is above the height of the latest tap.
    referenceHeight_ = body->GetPosition().y;
    // The speed replaces the old one instead of adding to it, so a tap lifts the chick equally
    // whether it was falling or rising.
    body->SetLinearVelocity({0.0f, v});
    body->SetAwake(true);
    return true;
}

// --- the world -----------------------------------------------------------------------------------

void ChickenGameLayer::createBodyMap(qe::Sprite* sprite) {
    // Only ground tiles are stretched by scale_, so the tag must be set before this is called.
    const float width = sprite->getContentSize().width * (sprite->getTag() == kGroundTag ? scale_ : 1.0f);
    b2FixtureDef fixture;
    fixture.friction = 0.9f;
    fixture.restitution = 0.2f;
    fixture.density = 0.4f;
    fixture.filter.categoryBits = 4;
    fixture.filter.maskBits = 9;
    addKinematicBox(sprite, width, fixture)->SetLinearVelocity({kScrollSpeed, 0.0f});
}

void ChickenGameLayer::TaoChuongNgaiVat(float) {
    if (!started_ || dead_) return;
    qe::Sprite* lower = minigames::picture("cotdung.png");
    qe::Sprite* upper = minigames::picture("cotdoc.png");
    lower->setTag(kColumnTag);
    upper->setTag(kColumnTag);
    addChild(lower);
    addChild(upper);
    const float lowerHeight = lower->getContentSize().height;
    const float upperHeight = upper->getContentSize().height;
    // With offset 0 the lower column's top edge lies at about y = 400, since positions are those
    // of the picture's centre.
    const int base = static_cast<int>(400.0f - lowerHeight * 0.5f);
    const int gap = gapForScore(score_);
    // For a height of 1136 and a gap of 214 this is 362, the span over which the opening may move
    // up.
    const int range = static_cast<int>(size_.height - 160 - 400 - static_cast<float>(gap));
    int offset = 0;
    // A screen too short for any range keeps every gap at its lowest place.
    if (range > 0) {
        // The shift clears the top bit, so the cast cannot give a negative number and a negative
        // remainder. Offsets run from 0 to range - 1, or from 1 to range when the second draw
        // mirrors them. Both draws come from the shared generator, so adding or dropping one
        // changes everything drawn later in a replay.
        offset = static_cast<int>(qe::Random::shared().nextUint32() >> 1) % range;
        if (qe::Random::shared().nextUint32() & 1u) offset = range - offset;
    }
    const int lowerY = base + offset;
    lower->setPosition(kSpawnX, static_cast<float>(lowerY));
    // The opening is exactly `gap` high only if both pictures have the same height; otherwise it
    // differs by half their difference.
    upper->setPosition(kSpawnX, std::trunc(static_cast<float>(lowerY + gap) + upperHeight));
    qe::Sprite* marker = minigames::picture("diem1.png");
    marker->setTag(kMarkerTag);
    // The marker travels below the world's bottom edge, out of the chick's way. It is counted by
    // its x position in checkTangDiem(), not by a contact.
    marker->setPosition(kSpawnX, -100);
    addChild(marker, 10);
    createBodyMap(marker);
    createBodyMap(upper);
    createBodyMap(lower);
}

// Keeps two ground tiles in being. At the start they are centred at half and one and a half screen
// widths; later, when update() has removed the one that left on the left, a new tile is joined to
// the right end of the one that remains.
void ChickenGameLayer::TaoNenDat() {
    std::vector<qe::Sprite*> tiles;
    for (qe::Node* child : getChildren())
        if (child->getTag() == kGroundTag) tiles.push_back(static_cast<qe::Sprite*>(child));
    if (tiles.size() >= 2) return;
    auto makeTile = [this](float x) {
        qe::Sprite* tile = minigames::picture("datnam.png");
        tile->setTag(kGroundTag);
        tile->setBlendMode(qe::BlendMode::Opaque);
        tile->setScaleX(scale_);
        tile->setPosition(x, tile->getContentSize().height * 0.5f);
        addChild(tile, kGroundZ);
        createBodyMap(tile);
        return tile;
    };
    if (tiles.empty()) {
        makeTile(size_.width * 0.5f);
        makeTile(size_.width * 1.5f);
    } else {
        makeTile(tiles[0]->getPositionX() + tiles[0]->getContentSize().width * scale_);
    }
}

void ChickenGameLayer::update(float dt) {
    // 1.
    stepWorld(dt);
    // 2.
    checkGameOver();
    // Comes after the contact check, so a chick that crashes in this step no longer scores.
    checkTangDiem();
    // 3. A body may go on the way.
    forEachSpriteBody([this](b2Body* body, qe::Sprite* sprite) {
        if (sprite == chick_) {
            const float height = body->GetPosition().y;
            // Before the first tap the reference is still 0 and takes the height at which the
            // chick hangs.
            if (referenceHeight_ == 0) referenceHeight_ = height;
            if (height > referenceHeight_) {
                const bool rising = previousHeight_ < height;
                previousHeight_ = height;
                // The angle is in radians: rising at 18 m/s gives 0.4, about 23 degrees. Once the
                // chick sinks again it is set level.
                body->SetTransform(body->GetPosition(), rising ? body->GetLinearVelocity().y / 45.0f : 0.0f);
            }
        }
        const b2Vec2 p = body->GetPosition();
        sprite->setPosition(p.x * kPoints, p.y * kPoints);
        // Box2D counts angles anticlockwise in radians, the sprite clockwise in degrees.
        sprite->setRotation(-body->GetAngle() * kDegrees);
        if (sprite != chick_) {
            const float width = sprite->getContentSize().width * (sprite->getTag() == kGroundTag ? scale_ : 1.0f);
            // Goes once the right edge is more than a point past the screen's left side.
            if (sprite->getPositionX() + 1 < -width / 2) destroyWithBody(sprite);
        }
    });
    // 4.
    if (dead_) return;
    TaoNenDat();
    checkGameOver();
}

void ChickenGameLayer::checkTangDiem() {
    if (dead_) return;
    std::vector<qe::Node*> collected;
    // With a width of 640 a marker counts as soon as its x is below 254. Markers are gathered
    // first and destroyed after the loop, so the child list does not change while it is being
    // walked.
    for (qe::Node* child : getChildren())
        if (child->getTag() == kMarkerTag && static_cast<int>(child->getPositionX() - 40) < size_.width / 3)
            collected.push_back(child);
    if (collected.empty()) return;
    playEffect("andiem.mp3");
    score_ += static_cast<int>(collected.size());
    panel_.setScore(score_);
    for (qe::Node* marker : collected) destroyWithBody(marker);
}

void ChickenGameLayer::checkGameOver() {
    if (dead_) {
        contacts_.contacts.clear();
        return;
    }
    for (const minigames::MyContact& record : contacts_.contacts) {
        auto* a = minigames::nodeOf<qe::Node>(record.fixtureA->GetBody());
        auto* b = minigames::nodeOf<qe::Node>(record.fixtureB->GetBody());
        const bool caseA = a && a->getTag() == kChickTag;
        const bool caseB = !caseA && b && b->getTag() == kChickTag;
        if (!caseA && !caseB) continue;
        // 1.
        world_->DestroyBody(chick_->body());
        chick_->forgetBody();
        chick_->setUserData(nullptr);
        chick_->stopAllActions();
        // 2. A chick already at the ground falls for no time, never for less.
        const float y = chick_->getPositionY();
        const float h = chick_->getContentSize().height;
        // The fall time grows with the height above the resting place, up to 0.5 s from the top of
        // the screen. With a height of 1136 and h = 58, a chick at y = 645 gets 0.5 * 491 / 982 =
        // 0.25 s.
        const float t = std::max(0.0f, 0.5f * (y - kGroundTop - h / 2 + 3) / (size_.height - kGroundTop - h / 2 + 3));
        // 3.
        chick_->runAction(qe::MoveTo::create(t, {chick_->getPositionX(), h / 2 + kGroundTop - 3}));
        chick_->runAction(qe::RotateTo::create(caseA ? 0.25f : 0.15f, 90.0f));
        scheduleOnce([this](float dt) { chimcamdau(dt); }, t, "chimcamdau");
        // 4.
        if (caseA || t > 0.3f) {
            chick_->birdHadCollisionA(t);
            chick_->birdHadFalling(t);
            playEffect("vacham.mp3");
            playEffect("camdau.mp3");
        }
        chick_->birdHadDie(t);
        // 5.
        GameOver();
        break;
    }
    contacts_.contacts.clear();
}

void ChickenGameLayer::chimcamdau(float) { playEffect("chamdat.mp3"); }

void ChickenGameLayer::GameOver() {
    unscheduleUpdate();
    unschedule("TaoChuongNgaiVat");
    dead_ = 1;
    // The chick's own tag is not above kChickTag, so the fall just started on it goes on while
    // columns and ground tiles stop.
    for (qe::Node* child : getChildren())
        if (child->getTag() > kChickTag) child->stopAllActions();
    qe::TextureCache::getInstance().removeUnusedTextures();
    flashWhite(kFlashZ);
    scheduleOnce([this](float) { addEarnCoinView(); }, kResultDelay, "addEarnCoinView");
}

void ChickenGameLayer::addEarnCoinView() { minigames::endGame({.index = kGameIndex, .score = score_}, this); }

void ChickenGameLayer::refreshGame() { replayAfter(kReplayDelay, &ChickenGameLayer::scene); }

// --- what a player sees --------------------------------------------------------------------------

ChickenGameLayer::View ChickenGameLayer::view() const {
    View v;
    v.started = started_ != 0;
    v.dead = dead_ != 0;
    v.score = score_;
    v.chickX = chick_->getPositionX();
    v.chickY = chick_->getPositionY();
    // The highest point of the outline in ChimSP::initWithb2Word(); the 0.7625 below is its
    // leftmost. Change them together.
    v.chickHalfHeight = 0.90625f * kPoints;
    if (b2Body* body = chick_->body()) v.chickVy = body->GetLinearVelocity().y * kPoints;
    v.gravity = kGravity * kPoints;
    v.worldTop = size_.height;
    const std::int64_t now = qe::Clock::shared().nowMillis();
    v.nextFlapSpeed = flapSpeed(lastTapMillis_ == 0 ? 1000 : now - lastTapMillis_) * kPoints;
    // The pair whose right side the chick has not passed yet, the nearest first.
    const float chickLeft = v.chickX - 0.7625f * kPoints;
    // A value no column reaches, so that staying above 1e8 means there is no pair ahead.
    float bestX = 1e9f;
    for (qe::Node* column : getChildren()) {
        if (column->getTag() != kColumnTag) continue;
        if (column->getPositionX() + column->getContentSize().width / 2 < chickLeft) continue;
        bestX = std::min(bestX, column->getPositionX());
    }
    if (bestX < 1e8f) {
        v.hasGap = true;
        v.gapTop = size_.height;
        for (qe::Node* child : getChildren()) {
            // Both columns of a pair share their x, so one point of tolerance finds the partner.
            if (child->getTag() != kColumnTag || std::fabs(child->getPositionX() - bestX) > 1) continue;
            const auto* column = static_cast<const qe::Sprite*>(child);
            const qe::Size size = column->getContentSize();
            v.gapLeft = column->getPositionX() - size.width / 2;
            v.gapRight = column->getPositionX() + size.width / 2;
            // Both columns carry the same tag, so the picture's name tells the lower from the
            // upper.
            if (column->getPictureName() == "cotdung.png")
                v.gapBottom = column->getPositionY() + size.height / 2;
            else
                v.gapTop = column->getPositionY() - size.height / 2;
        }
    }
    return v;
}

// Children are mixed in list order and floats by their exact bytes, so a different order or the
// smallest drift in a position changes the result. Speeds, rotations and the time of the last tap
// are left out.
std::uint64_t ChickenGameLayer::stateHash() const {
    minigames::StateHash hash;
    hash.mix(score_);
    hash.mix(dead_);
    for (const qe::Node* child : getChildren()) {
        const qe::Vec2 p = child->getPosition();
        hash.mix(child->getTag());
        hash.mix(p.x);
        hash.mix(p.y);
    }
    return hash.value();
}
