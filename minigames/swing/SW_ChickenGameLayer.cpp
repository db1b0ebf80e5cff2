/*
 * A Box2D world carries the tower here: girders, hammers, score markers, ground and background
 * tiles are kinematic bodies scrolling past a chick that sideways gravity pulls left or right. The
 * first tap enables the chick's body and starts a one-second wait; from then on each tap turns the
 * pull round and rows arrive on a timer. Every frame steps the world first, then handles contacts
 * and score, and only then copies the bodies' places to their sprites. A recorded contact of the
 * chick ends the game: its body is destroyed, actions take over its sprite, and the tower runs
 * backwards until its lowest girder is home.
 */
#include "minigames/swing/SW_ChickenGameLayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include "engine/action/ColorActions.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/TransformActions.h"
#include "engine/asset/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "minigames/GameEnd.h"
#include "minigames/GameSprites.h"
#include "minigames/StateHash.h"
#include "minigames/swing/SW_ChimSP.h"
#include "minigames/swing/SwingCopterManager.h"

namespace {

constexpr float kPoints = qe::PhysicsWorld::kPointsPerMetre;
constexpr float kMetre = 1.0f / kPoints;
// Box2D turns in radians, anticlockwise; node rotation is in degrees, clockwise. Each crossing
// between the two therefore uses this factor and a change of sign.
constexpr float kRadians = 3.14159265358979f / 180.0f;
constexpr int kChickZ = 35;
constexpr int kFlashZ = 199;
constexpr int kFragmentZ = 1000;
constexpr float kResultDelay = 1.0f;
constexpr float kReplayDelay = 0.4f;

using minigames::bodyOf;

// Arm and head are separate bodies placed at one pivot; whatever turns one has to turn the other
// by the same amount, or the hammer comes apart.
bool isHammer(int tag) { return tag == SW_ChickenGameLayer::kArmTag || tag == SW_ChickenGameLayer::kHeadTag; }

}  // namespace

qe::Scene* SW_ChickenGameLayer::scene() { return minigames::sceneOf<SW_ChickenGameLayer>(); }

SW_ChickenGameLayer* SW_ChickenGameLayer::create() { return createWithInit<SW_ChickenGameLayer>(); }

SW_ChickenGameLayer::~SW_ChickenGameLayer() = default;

// Half the width of a row's opening, in points. Scores 0 to 9 give 163, an opening of 326; from 10
// it is 158, from 20 it is 154, and from 40 it stays at 150, an opening of 300.
int SW_ChickenGameLayer::halfOpeningForScore(int score) {
    if (score > 39) return 150;
    if (score > 19) return 154;
    if (score > 9) return 158;
    return 163;
}

// The world has to exist before anything that creates a body. Everything built here is made while
// active_ is false, so it stands still until moveTwoFirstBlock sets it going.
bool SW_ChickenGameLayer::init() {
    if (!qe::Layer::init()) return false;
    // 1. The screen's sides are edges; the pull comes once the game is active.
    if (!initBoxGame(SwingCopterManager::shareInstance()->scale, {0.0f, 0.0f})) return false;
    // Box2D works in metres, so the screen's size is converted once for the two side walls.
    const float w = size_.width * kMetre, h = size_.height * kMetre;
    const std::array<b2Vec2, 2> walls[] = {{b2Vec2{0, 0}, b2Vec2{0, h}}, {b2Vec2{w, 0}, b2Vec2{w, h}}};
    addEdges(walls);

    // 2. to 4.
    khoiTaoBackGround();
    khoiTaoChim();
    // firstRow_ makes taoChuongNgaiVat place this row at kFirstRowY; the later ones enter at
    // kRowY.
    firstRow_ = true;
    taoChuongNgaiVat(0);
    firstRow_ = false;
    started_ = false;
    active_ = false;
    scheduleUpdate();
    // Picked once for each game, so all background tiles match. It can come last because tiles are
    // first made by taoBackGroundMove, in update.
    themeName_ = "sw_theme" + std::to_string(qe::Random::shared().nextInt(1, 2)) + ".jpg";
    return true;
}

qe::Sprite* SW_ChickenGameLayer::addPiece(std::string_view picture, int tag, int z, qe::Vec2 position) {
    qe::Sprite* sprite = minigames::picture(picture);
    sprite->setTag(tag);
    sprite->setPosition(position);
    addChild(sprite, z);
    return sprite;
}

// Lays the ground with its lower edge at y, as two layers: one at z 3, just over the background
// tiles, the other at 36, in front of the chick at 35. Both get bodies so that they scroll and
// rewind with the tower.
void SW_ChickenGameLayer::addGround(float y) {
    for (auto [name, tag, z] :
         {std::tuple{"sw_datnam1.png", kGroundBackTag, 3}, {"sw_datnam2.png", kGroundFrontTag, 36}}) {
        qe::Sprite* ground = minigames::picture(name);
        // The tag must be set before createBodyMap, which picks the body's filter by it.
        ground->setTag(tag);
        ground->setScaleX(scale_);
        ground->setPosition(size_.width / 2, y + ground->getContentSize().height / 2);
        addChild(ground, z);
        createBodyMap(ground);
    }
}

void SW_ChickenGameLayer::khoiTaoBackGround() {
    score_ = 0;
    panel_ = minigames::ScorePanel::build(this, kGameIndex);
    panel_.showScore(false);
    ready_ = minigames::picture("sw_label_ready.png");
    ready_->setPosition(size_.width / 2, size_.height + ready_->getContentSize().height / 2);
    addChild(ready_, 38);
    ready_->runAction(
        qe::Sequence::create(qe::DelayTime::create(0.5f), qe::MoveTo::create(0.2f, {size_.width / 2, 700})));
    tapHint_ = minigames::picture("sw_chim_tap.png");
    tapHint_->setPosition(-tapHint_->getContentSize().width / 2, 460);
    addChild(tapHint_, 39);
    tapHint_->runAction(
        qe::Sequence::create(qe::DelayTime::create(0.5f), qe::MoveTo::create(0.2f, {size_.width / 2, 460})));
    addGround(0);
}

void SW_ChickenGameLayer::khoiTaoChim() {
    chick_ = SW_ChimSP::create();
    chick_->initWithb2Word(world_.get(), {size_.width / 2, kChickY});
    chick_->setTag(kChickTag);
    // checkGameOver sets this back to null once it has destroyed the body, so the node doesn't
    // keep a dangling pointer.
    chick_->setUserData(chick_->body());
    addChild(chick_, kChickZ);
}

// --- input ---------------------------------------------------------------------------------------

bool SW_ChickenGameLayer::onTouchBegan(qe::Touch*, qe::Event*) {
    if (over_) return false;
    playEffect("sw_vocanh.mp3");
    b2Body* body = chick_->body();
    if (!body) return true;
    // A disabled body means the game has not been started. Taps in the second after the first one
    // find the body enabled but active_ still false, so they only play the sound.
    if (!body->IsEnabled()) {
        body->SetEnabled(true);
        batDauActiveGame();
    } else if (active_) {
        chick_->chimFlipWhenChangeDirection();
        if (pullLeft_) {
            // The first turn after the start uses its own strength, recognised by the gravity
            // still being exactly kStartPull. Comparing floats for equality works because
            // setGameActive stored that same constant.
            world_->SetGravity({world_->GetGravity() == b2Vec2(kStartPull, 0) ? kFirstTurnPull : kPull, 0});
            pullLeft_ = false;
        } else {
            world_->SetGravity({-kPull, 0});
            pullLeft_ = true;
        }
    }
    // Box2D does not wake a sleeping body when the gravity changes; without this a chick at rest
    // could ignore the new pull.
    body->SetAwake(true);
    return true;
}

void SW_ChickenGameLayer::batDauActiveGame() {
    started_ = true;
    scheduleOnce([this](float dt) { setGameActive(dt); }, 1.0f, "setGameActive");
    chick_->chimChuanBiBay();
    // The hints may still be sliding in, up to 0.7 s after the scene is built. That action has to
    // be stopped, or two moves would fight over one sprite.
    tapHint_->stopAllActions();
    ready_->stopAllActions();
    tapHint_->runAction(qe::MoveTo::create(0.4f, {size_.width * 1.5f, tapHint_->getPositionY()}));
    ready_->runAction(qe::MoveTo::create(0.4f, {ready_->getPositionX(), 1840}));
    panel_.showScore(true);
}

// The order matters: moveTwoFirstBlock sets off what was built at rest, then active_ goes up so
// that createBodyMap gives the next row its speed at birth. Later rows follow every kRowSeconds,
// which puts them kScrollSpeed times kRowSeconds metres apart.
void SW_ChickenGameLayer::setGameActive(float) {
    chick_->chimBayThanhThao();
    // The propeller's hum; while the sound is off the engine's volume is 0.
    qe::AudioEngine::getInstance().playBackgroundMusic("sw_canhquat.mp3", true);
    pullLeft_ = true;
    world_->SetGravity({kStartPull, 0});
    moveTwoFirstBlock();
    active_ = true;
    taoChuongNgaiVat(0);
    schedule([this](float dt) { taoChuongNgaiVat(dt); }, kRowSeconds, "taoChuongNgaiVat");
}

void SW_ChickenGameLayer::moveTwoFirstBlock() {
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        // After a second without any pull the chick's body may have fallen asleep, and the new
        // gravity alone would not move it.
        if (minigames::nodeOf<qe::Node>(body) == chick_)
            body->SetAwake(true);
        else if (body->GetType() == b2_kinematicBody)
            body->SetLinearVelocity({0, kScrollSpeed});
    }
}

// --- the world -----------------------------------------------------------------------------------

void SW_ChickenGameLayer::createBodyMap(qe::Sprite* sprite) {
    const int tag = sprite->getTag();
    // Hammer parts turn about a pivot away from their middle, so their boxes are shifted from the
    // body's origin by this offset; all other boxes sit centred on it.
    const float centre = tag == kArmTag ? kArmCentre : (tag == kHeadTag ? kHeadCentre : 0.0f);
    b2FixtureDef fixture;
    fixture.friction = 0.0f;
    fixture.restitution = 0.0f;
    fixture.density = 0.0f;
    const bool solid = tag == kLeftGirderTag || tag == kRightGirderTag || isHammer(tag) || tag == kMarkerTag;
    // Category 0 with mask 0 can touch nothing, so ground and background are carried by the world
    // without ever making a contact. The solid pieces' mask 9 leaves out their own category 4, so
    // they pass through one another.
    fixture.filter.categoryBits = solid ? 4 : 0;
    fixture.filter.maskBits = solid ? 9 : 0;
    b2Body* body = addKinematicBox(sprite, sprite->getContentSize().width, fixture, centre);
    // Pieces made before the start get their speed later, from moveTwoFirstBlock.
    if (active_) body->SetLinearVelocity({0, kScrollSpeed});
}

// Swings are keyed by the node's address. The entry has to go with the node, or a later sprite at
// the same address could be taken for the old hammer.
void SW_ChickenGameLayer::destroyWithBody(qe::Node* sprite) {
    swings_.erase(sprite);
    BoxGameLayer::destroyWithBody(sprite);
}

// Builds one row: two girders, a hammer hanging from each, and a marker off the left side of the
// screen that scores once it has sunk past the chick. The timer's argument is not used.
void SW_ChickenGameLayer::taoChuongNgaiVat(float) {
    if (over_) return;
    // 1.
    qe::Sprite* arms[2];
    qe::Sprite* heads[2];
    for (int i = 0; i < 2; ++i) {
        arms[i] = minigames::picture("sw_play_block2.png");
        arms[i]->setTag(kArmTag);
        arms[i]->setAnchorPoint({0.5f, 1.0f});
        addChild(arms[i], 27);
        heads[i] = minigames::picture("sw_play_block3.png");
        heads[i]->setTag(kHeadTag);
        // An anchor above the picture itself: the head hangs with its middle 2.3 of its own
        // heights below the pivot, and turning the sprite swings it about that point.
        heads[i]->setAnchorPoint({0.5f, 2.8f});
        addChild(heads[i], 29);
    }
    qe::Sprite* left = minigames::picture("sw_play_block1.png");
    left->setTag(kLeftGirderTag);
    addChild(left, 28);
    qe::Sprite* right = minigames::picture("sw_play_block1.png");
    right->setTag(kRightGirderTag);
    right->setFlippedX(true);
    addChild(right, 28);
    // 2.
    const int t = halfOpeningForScore(score_);
    qe::Random& random = qe::Random::shared();
    // Shifts the opening sideways by 1 to 82 points, to either side, never by 0.
    int v = 1 + static_cast<int>(random.nextUint32() % 82u);
    if (random.nextUint32() % 2u == 0) v = -v;
    // 3. to 5.
    const float y0 = firstRow_ ? kFirstRowY : kRowY;
    const float lw = left->getContentSize().width, rw = right->getContentSize().width;
    // The inner edges end up at the middle of the screen minus t plus v, and plus t plus v, apart
    // from the truncated fraction. With t = 163 and v = 82 the opening runs from 81 left of the
    // middle to 245 right of it, still 326 wide.
    left->setPosition(std::trunc(size_.width / 2 - lw / 2) - static_cast<float>(t - v), y0);
    right->setPosition(std::trunc(size_.width / 2 + rw / 2) + static_cast<float>(t + v), y0);
    // The pivots lie 40 points inside the girders' inner ends, so the hammers hang from the
    // girders and not in the opening.
    const float leftInner = left->getPositionX() + lw / 2 - 40;
    const float rightInner = right->getPositionX() - rw / 2 + 40;
    arms[0]->setPosition(leftInner, y0);
    heads[0]->setPosition(leftInner, y0);
    arms[1]->setPosition(rightInner, y0);
    heads[1]->setPosition(rightInner, y0);
    // 6.
    qe::Sprite* marker = addPiece("sw_diem1.png", kMarkerTag, 1, {-100, y0});
    // 7.
    for (qe::Sprite* piece : {arms[0], heads[0], arms[1], heads[1], left, right, marker}) createBodyMap(piece);
    // Arm and head start from the same state and are stepped alike in update, which keeps them in
    // line.
    for (qe::Sprite* hammer : {arms[0], heads[0], arms[1], heads[1]}) swings_[hammer] = Swing{};
}

void SW_ChickenGameLayer::update(float dt) {
    // 1.
    stepWorld(dt);
    // over_ is tested once for both calls, so a marker passed in the very step that ends the game
    // still counts. Contacts go first: checkGameOver empties the records before checkTangDiem
    // destroys any marker's body.
    if (!over_) {
        checkGameOver();
        checkTangDiem();
    }
    // 2. The per-frame turns are tuned at 60 frames a second: they step on every second frame.
    evenFrame_ = !evenFrame_;
    const bool turn = evenFrame_;
    forEachSpriteBody([this, turn](b2Body* body, qe::Sprite* sprite) {
        const int tag = sprite->getTag();
        if (sprite == chick_ && active_ && turn) {
            // The rotation copied from the body on the last frame. Pulled left, the chick leans
            // towards -kLeanLimit, which means a growing Box2D angle; pulled right, the reverse.
            const float rotation = sprite->getRotation();
            if (pullLeft_ && rotation > -kLeanLimit)
                body->SetTransform(body->GetPosition(), body->GetAngle() + kLeanStep * kRadians);
            else if (!pullLeft_ && rotation < kLeanLimit)
                body->SetTransform(body->GetPosition(), body->GetAngle() - kLeanStep * kRadians);
        } else if (isHammer(tag) && turn) {
            // Direction 1 raises the body's angle and so lowers the rotation until it reaches
            // -kSwingLimit; there it becomes 0 and the hammer swings back. Between the limits the
            // direction is kept.
            Swing& swing = swings_[sprite];
            if (swing.rotation >= kSwingLimit)
                swing.direction = 1;
            else if (swing.rotation <= -kSwingLimit)
                swing.direction = 0;
            const float step = swing.direction == 1 ? kSwingStep : -kSwingStep;
            body->SetTransform(body->GetPosition(), body->GetAngle() + step * kRadians);
            swing.rotation = -body->GetAngle() / kRadians;
        }
        // Sprites follow their bodies, including the turn just made. A dead chick has no body any
        // more, so this does not disturb its fall actions.
        const b2Vec2 p = body->GetPosition();
        sprite->setPosition(p.x * kPoints, p.y * kPoints);
        sprite->setRotation(-body->GetAngle() / kRadians);
        if (!over_ && sprite != chick_) {
            // Pieces go once they are wholly below the screen: a centred one when its middle is
            // more than half its height plus 1 under the edge, a hammer when its pivot is below
            // -27, since it hangs downwards. After the game's end nothing is removed, as the
            // rewind brings the pieces back up.
            const float limit = isHammer(tag) ? -26.0f : -sprite->getContentSize().height / 2;
            if (sprite->getPositionY() + 1 < limit) destroyWithBody(sprite);
        }
    });
    // 3.
    if (!over_) {
        taoBackGroundMove();
        checkGameOver();
    }
    // 4. The body list runs newest first: the last left girder in it is the oldest one left.
    if (over_ && !landed_) {
        // The rewind is finished when the oldest girder is back at kLandingY. All kinematic bodies
        // then stop together, and the propeller fragments are taken away; landed_ keeps this from
        // running twice.
        const qe::Node* oldest = nullptr;
        for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
            if (auto* node = minigames::nodeOf<qe::Node>(body); node && node->getTag() == kLeftGirderTag) oldest = node;
        // With no girder left to watch the tower has nothing to rewind to.
        if (!oldest || oldest->getPositionY() >= kLandingY) {
            landed_ = true;
            for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
                if (body->GetType() == b2_kinematicBody) body->SetLinearVelocity({0, 0});
            for (qe::Sprite*& fragment : fragments_) {
                if (fragment) fragment->removeFromParent();
                fragment = nullptr;
            }
            playEffect("sw_chamdat.mp3");
        }
    }
}

void SW_ChickenGameLayer::checkTangDiem() {
    // Gathered first and destroyed afterwards, because destroying a marker changes the child list
    // being walked. A marker counts when its lower edge, cut to a whole number, is below the
    // chick's middle: with the chick at 600 and a marker 20 high, at 610 it does not count yet, at
    // 609 it does.
    std::vector<qe::Node*> collected;
    for (qe::Node* child : getChildren())
        if (child->getTag() == kMarkerTag &&
            static_cast<int>(child->getPositionY() - child->getContentSize().height / 2) < chick_->getPositionY())
            collected.push_back(child);
    if (collected.empty()) return;
    playEffect("sw_andiem.mp3");
    score_ += static_cast<int>(collected.size());
    panel_.setScore(score_);
    for (qe::Node* marker : collected) destroyWithBody(marker);
}

// Keeps two background tiles stacked. When update has dropped the lower one, a new one is set a
// full height above the one left. Running after the sprites were synchronised keeps the joint
// closed.
void SW_ChickenGameLayer::taoBackGroundMove() {
    std::vector<qe::Node*> tiles;
    for (qe::Node* child : getChildren())
        if (child->getTag() == kBackgroundTag) tiles.push_back(child);
    // A tile `heights` of its own heights above `base`.
    auto addTile = [this](float base, float heights) {
        qe::Sprite* tile = minigames::picture(themeName_);
        tile->setTag(kBackgroundTag);
        tile->setBlendMode(qe::BlendMode::Opaque);
        tile->setScaleX(scale_);
        tile->setPosition(size_.width / 2, base + heights * tile->getContentSize().height);
        addChild(tile, 2);
        createBodyMap(tile);
        return tile;
    };
    if (tiles.empty()) {
        // The first tile stands on the screen's lower edge, the second right on top: for a height
        // of 1000 their middles are at 500 and 1500.
        qe::Sprite* first = addTile(0, 0.5f);
        addTile(first->getPositionY(), 1);
    } else if (tiles.size() == 1) {
        addTile(tiles[0]->getPositionY(), 1);
    }
}

// Any recorded contact of the chick ends the game, whatever the other side is. It runs outside the
// physics step, since Box2D cannot destroy bodies during one.
void SW_ChickenGameLayer::checkGameOver() {
    for (const minigames::MyContact& record : contacts_.contacts) {
        auto* a = minigames::nodeOf<qe::Node>(record.fixtureA->GetBody());
        auto* b = minigames::nodeOf<qe::Node>(record.fixtureB->GetBody());
        SW_ChimSP* chick = (b && b->getTag() == kChickTag)   ? static_cast<SW_ChimSP*>(b)
                           : (a && a->getTag() == kChickTag) ? static_cast<SW_ChimSP*>(a)
                                                             : nullptr;
        if (!chick || !chick->body()) continue;
        // The other records may still point to fixtures of the destroyed body, so the loop stops
        // after the first hit and the whole list is cleared.
        world_->DestroyBody(chick->body());
        chick->forgetBody();
        chick->setUserData(nullptr);
        chick->stopAllActions();
        chick->chimHasDie();
        echChetLanQuay(chick);
        gameOver();
        break;
    }
    contacts_.contacts.clear();
}

void SW_ChickenGameLayer::echChetLanQuay(SW_ChimSP* chick) {
    // 1.
    playEffect("sw_camdau.mp3");
    qe::AudioEngine::getInstance().stopBackgroundMusic();
    // 2.
    float m = 2000;
    for (qe::Node* child : getChildren())
        if (child->getTag() == kLeftGirderTag) m = std::min(m, child->getPositionY());
    // The fall lasts longer the further the lowest girder has sunk below kFirstRowY: half a screen
    // gives 0.9 s, a full screen 1.8 s. A girder still above that height gives 0, so the end pose
    // comes at once.
    const float a = std::max(0.0f, (kFirstRowY - m) * 1.8f / size_.height);
    // 3.
    chick->runAction(qe::Spawn::create(qe::RotateTo::create(a, 900.0f), qe::MoveBy::create(a, {0, -34})));
    // 4.
    const qe::Vec2 top{chick->getPositionX(), chick->getPositionY() + chick->getContentSize().height / 2 - 8};
    // One fragment flies to each side, 166 to 265 points far. The pointers are kept so that update
    // can remove them on landing.
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        qe::Sprite* fragment = minigames::picture("sw_manhCanhQuat.png");
        fragment->setPosition(top.x + side * 16, top.y);
        addChild(fragment, kFragmentZ);
        const float distance = 166.0f + static_cast<float>(qe::Random::shared().nextUint32() % 100u);
        fragment->runAction(
            qe::Spawn::create(qe::RotateTo::create(a, 1800.0f), qe::MoveBy::create(a, {side * distance, 0})));
        fragments_[i] = fragment;
    }
    // 5. Ground and a background tile where the tower's foot will be once it has rewound.
    if (m < 2000) addGround(m - kFirstRowY);
    // The new ground keeps the first row's distance to its floor: with the lowest girder 300 under
    // kFirstRowY it is laid at -300 and is back at 0 when the girder is home. The background gets
    // one tile more, below the first one found; the break is needed because addChild has just
    // changed the list being walked.
    for (qe::Node* child : getChildren()) {
        if (child->getTag() != kBackgroundTag) continue;
        auto* tile = minigames::picture(themeName_);
        tile->setTag(kBackgroundTag);
        tile->setBlendMode(qe::BlendMode::Opaque);
        tile->setScaleX(scale_);
        tile->setPosition(child->getPositionX(), child->getPositionY() - tile->getContentSize().height);
        addChild(tile, 2);
        createBodyMap(tile);
        break;
    }
    // 6.
    runReverseAllBlockGameOver(kRewindSpeed);
}

// Has to follow the creation of the new ground and tile, as createBodyMap starts them at the
// scrolling speed while active_ is set.
void SW_ChickenGameLayer::runReverseAllBlockGameOver(float speed) {
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_kinematicBody) body->SetLinearVelocity({0, speed});
}

void SW_ChickenGameLayer::gameOver() {
    // Ends the row timer; over_ then shuts off taps, scoring and removal, while update goes on
    // stepping the world for the rewind. The result follows after kResultDelay, whether or not the
    // tower has landed.
    unschedule("taoChuongNgaiVat");
    over_ = 1;
    qe::TextureCache::getInstance().removeUnusedTextures();
    flashWhite(kFlashZ);
    scheduleOnce([this](float dt) { addEarnCoinView(dt); }, kResultDelay, "addEarnCoinView");
}

void SW_ChickenGameLayer::addEarnCoinView(float) { minigames::endGame({.index = kGameIndex, .score = score_}, this); }

void SW_ChickenGameLayer::refreshGame() { replayAfter(kReplayDelay, &SW_ChickenGameLayer::scene); }

SW_ChickenGameLayer::Swing SW_ChickenGameLayer::swingOf(const qe::Node* hammer) const {
    // A lookup that adds no entry: an unknown or already destroyed node gets a default Swing.
    auto found = swings_.find(hammer);
    return found == swings_.end() ? Swing{} : found->second;
}

// --- what a player sees --------------------------------------------------------------------------

SW_ChickenGameLayer::View SW_ChickenGameLayer::view() const {
    View v;
    v.started = started_;
    v.active = active_;
    v.over = over_ != 0;
    v.landed = landed_;
    v.score = score_;
    v.width = size_.width;
    v.chickX = chick_->getPositionX();
    v.chickY = chick_->getPositionY();
    v.chickRotation = chick_->getRotation();
    if (b2Body* body = chick_->body()) v.chickVx = body->GetLinearVelocity().x * kPoints;
    v.pull = world_->GetGravity().x * kPoints;
    // The lowest row whose girders have not gone below the chick yet.
    const qe::Node* left = nullptr;
    for (qe::Node* child : getChildren()) {
        if (child->getTag() != kLeftGirderTag) continue;
        // A row still counts until its girders' upper edge is more than 48 points below the
        // chick's middle.
        if (child->getPositionY() + child->getContentSize().height / 2 < v.chickY - 48) continue;
        if (!left || child->getPositionY() < left->getPositionY()) left = child;
    }
    if (!left) return v;
    const float rowY = left->getPositionY();
    for (qe::Node* child : getChildren()) {
        // All pieces of a row were placed at one height and move at one speed, so a difference of
        // up to 1 point is enough to tell the row's own pieces.
        if (std::fabs(child->getPositionY() - rowY) > 1) continue;
        if (child->getTag() == kRightGirderTag) {
            v.hasRow = true;
            v.rowY = rowY;
            v.openingLeft = left->getPositionX() + left->getContentSize().width / 2;
            v.openingRight = child->getPositionX() - child->getContentSize().width / 2;
        } else if (child->getTag() == kHeadTag && bodyOf(child)) {
            // Where the head is now: its box's centre, swung about the pivot.
            const b2Vec2 centre = bodyOf(child)->GetWorldPoint({0.0f, kHeadCentre});
            (child->getPositionX() < size_.width / 2 ? v.headLeftX : v.headRightX) = centre.x * kPoints;
            // Both heads write this; they swing in step, so it makes no difference which comes
            // last.
            v.headY = centre.y * kPoints;
        }
    }
    return v;
}

// The children are mixed in list order, so the value depends on their order as well as on tags,
// places and rotations. Two runs match only if they also drew the same random numbers for their
// rows.
std::uint64_t SW_ChickenGameLayer::stateHash() const {
    minigames::StateHash hash;
    hash.mix(score_);
    hash.mix(over_);
    for (const qe::Node* child : getChildren()) {
        const qe::Vec2 p = child->getPosition();
        hash.mix(child->getTag());
        hash.mix(p.x);
        hash.mix(p.y);
        hash.mix(child->getRotation());
    }
    return hash.value();
}
