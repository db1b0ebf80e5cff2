/*
 * Sends a pig and a chick across the screen from opposite sides, one at full and one at half size,
 * and lets the player make each jump once per run. onSetupNextRun() is the hub: it rolls sides and
 * sizes, starts the movement and later unlocks input and contacts. A runner touching the outer
 * frame scores and sets up the next run; the runners touching each other ends the game. Actions
 * move the container nodes, while the sprites inside carry the pictures and physics bodies. The
 * four flags for used jumps, collision and passing guard against anything counting twice.
 */
#include "minigames/jumpup/HeadJump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/action/ColorActions.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/TransformActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "host/GAHelper.h"
#include "minigames/GameEnd.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KySoundManager.h"

namespace {

constexpr int kRunnerZ = 4;
constexpr int kSparkleZ = 100;
constexpr float kSmall = 0.5f;
constexpr const char* kBodyNames[] = {"pig_1", "pig_2", "chick_1", "chick_2"};

void playEffect(std::string_view name) { KySoundManager::getInstance()->playEffect(name, false); }

// Counters start at -1 so that the first tick shows frame 0; the clamp keeps -1 itself from giving
// a bad name. Counter 7 in "pig_run" gives "object/pig_run/07.png".
std::string framePath(const char* folder, int counter) {
    char name[48];
    std::snprintf(name, sizeof name, "object/%s/%02d.png", folder, std::max(0, counter));
    return name;
}

// The collision mask doubles as the body's identity here. The masks must match exactly, in either
// order, because the engine may report the two bodies either way round.
bool bits(const qe::PhysicsContact& c, std::uint32_t a, std::uint32_t b) {
    const std::uint32_t x = c.getBodyA()->getCollisionBitmask(), y = c.getBodyB()->getCollisionBitmask();
    return (x == a && y == b) || (x == b && y == a);
}

}  // namespace

qe::Scene* HeadJump::createScene() {
    qe::Scene* scene = qe::Scene::createWithPhysics();
    HeadJump* layer = create();
    if (!scene || !layer) return nullptr;
    // Without gravity the runners move only by their actions.
    scene->getPhysicsWorld()->setGravity({0, 0});
    scene->addChild(layer);
    return scene;
}

HeadJump* HeadJump::create() {
    auto* layer = new HeadJump();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    // After this the layer lives on only if a parent takes it, as createScene() does.
    layer->autorelease();
    return layer;
}

HeadJump::~HeadJump() = default;

// Each point takes 0.04 s off a run: 2.5 s at score 0, 2.1 s at 10, and the floor of 1.2 s from 33
// on.
float HeadJump::runTime(int score) { return std::max(1.2f, 2.5f - static_cast<float>(score) * 0.04f); }

qe::Size HeadJump::designSize(float visibleWidth) {
    if (visibleWidth >= 1200) return {1400, 2310};
    if (visibleWidth >= 600) return {800, 1320};
    return {480, 800};
}

bool HeadJump::init() {
    if (!qe::Layer::init()) return false;
    // 1.
    GAHelper::report("Jump Up", "Start", "");
    // 2. Sizes and the background panel.
    const qe::Size visible = qe::Director::getInstance().getVisibleSize();
    W_ = visible.width;
    H_ = visible.height;
    // The runners' pictures are scaled as for a screen 1400 wide.
    k_ = W_ / 1400.0f;
    design_ = designSize(W_);
    panelNode_ = qe::Node::create();
    panelNode_->setContentSize(design_);
    panelNode_->setAnchorPoint({0, 0});
    panelNode_->setPosition(0, 0);
    // Children of the panel are placed in design units and stretched to the screen, separately in
    // each direction. The runners and bodies are added to the layer itself and use screen points.
    panelNode_->setScale(W_ / design_.width, H_ / design_.height);
    addChild(panelNode_, 0);
    qe::Sprite* bg = qe::Sprite::create("images/game_bg.jpg");
    bg->setAnchorPoint({0, 0});
    bg->setPosition(0, 0);
    panelNode_->addChild(bg);
    overlay1_ = qe::Sprite::create("images/annoying_layer.png");
    overlay1_->setPosition(design_.width / 2, design_.height * 0.69f);
    panelNode_->addChild(overlay1_);
    overlay2_ = qe::Sprite::create("images/annoying_layer.png");
    overlay2_->setPosition(overlay1_->getPosition());
    overlay2_->setOpacity(0);
    panelNode_->addChild(overlay2_);
    qe::Sprite* ground = qe::Sprite::create("images/gameplay.png");
    ground->setPosition(design_.width / 2, design_.height * 0.19f);
    const qe::Size g = ground->getContentSize();
    // The guard avoids dividing by zero when the picture has no size.
    if (g.width > 0 && g.height > 0) ground->setScale(design_.width / g.width, design_.height * 0.38f / g.height);
    panelNode_->addChild(ground);

    // 3.
    sparkle_ = qe::ParticleSystemQuad::create("object/score.plist");
    if (sparkle_) {
        sparkle_->setPosition(W_ / 2, H_ / 2);
        // Kept silent until the score reaches 10, when onSetupNextRun() starts it.
        sparkle_->stopSystem();
        addChild(sparkle_, kSparkleZ);
    }

    // 4. The runners, each in its container, and the two fixed bodies.
    pig_ = qe::Sprite::create(framePath("pig_run", 0));
    chick_ = qe::Sprite::create(framePath("chick_run", 0));
    pigBox_ = qe::Node::create();
    chickBox_ = qe::Node::create();
    for (auto [sprite, box] : {std::pair{pig_, pigBox_}, std::pair{chick_, chickBox_}}) {
        sprite->setScale(k_);
        sprite->setAnchorPoint({0.5f, 0.5f});
        box->addChild(sprite);
        addChild(box, kRunnerZ);
    }
    const qe::Size chickSize = chick_->getContentSize();
    const float w = chickSize.width * k_, h = chickSize.height * k_;
    const float groundY = kGroundLine * H_;
    // Start places lie just outside the screen, with the feet on the ground line. The chick's
    // picture gives the size for both runners. With w = 200 the big one starts at x = -100 or W_ +
    // 100 and the small one at -50 or W_ + 50.
    bigLeft_ = {-w / 2, groundY + h / 2};
    bigRight_ = {W_ + w / 2, groundY + h / 2};
    smallLeft_ = {-w / 4, groundY + h / 4};
    smallRight_ = {W_ + w / 4, groundY + h / 4};
    J_ = 0.84f * h;

    qe::Node* frame = qe::Node::create();
    frame->setPosition(W_ / 2, H_ / 2);
    // An edge box is hollow, so the runners move inside it and touch it only on the way out. It
    // reaches from -0.2 to 1.2 screen widths, short of where a full run of 1.4 widths would carry
    // them.
    qe::PhysicsBody* frameBody = qe::PhysicsBody::createEdgeBox({1.4f * W_, H_});
    frameBody->setDynamic(false);
    frameBody->setCollisionBitmask(kFrameBits);
    frameBody->setContactTestBitmask(1);
    frameBody->attachTo(frame);
    addChild(frame);
    qe::Node* floor = qe::Node::create();
    floor->setPosition(W_ / 2, 0.19f * H_);
    // Its top edge is at 0.38 of the height. No branch of onContactBegin() matches its mask, so it
    // neither scores nor ends the game.
    qe::PhysicsBody* floorBody = qe::PhysicsBody::createEdgeBox({1.5f * W_, 0.38f * H_});
    floorBody->setDynamic(false);
    floorBody->setCollisionBitmask(kGroundBits);
    floorBody->setContactTestBitmask(0);
    floorBody->attachTo(floor);
    addChild(floor);

    // The shapes were loaded just before the scene was made (a file that would not load has said
    // why in the log already; it is not tried again here). Without the four bodies: one line, and
    // box bodies of the pictures' size.
    const qe::PhysicsShapeCache& cache = qe::PhysicsShapeCache::getInstance();
    // One missing shape switches both runners to boxes, so exact and boxed outlines are never
    // mixed.
    boxBodies_ = !std::all_of(std::begin(kBodyNames), std::end(kBodyNames),
                              [&cache](const char* name) { return cache.hasBody(name); });
    if (boxBodies_)
        qe::logWarning(cache.isFileLoaded(kShapeFile)
                           ? "jump up: \"%s\" lacks their bodies; the runners get boxes of their pictures' size"
                           : "jump up: no shapes loaded from \"%s\"; the runners get boxes of their pictures' size",
                       std::string(kShapeFile).c_str());

    // 5.
    pigBox_->setPosition(bigRight_);
    chickBox_->setPosition(bigLeft_);
    // With all four set, taps and contacts do nothing until the first run is unlocked.
    rightUsed_ = leftUsed_ = collided_ = passed_ = true;
    scheduleOnce([this](float dt) { onSetupNextRun(dt); }, 1.0f, "onSetupNextRun");

    // 6. Contacts, touches (and the arrow keys), the score panel.
    qe::EventDispatcher& dispatcher = qe::Director::getInstance().getEventDispatcher();
    dispatcher.addEventListenerWithSceneGraphPriority(
        qe::EventListenerPhysicsContact::create([this](qe::PhysicsContact& c) { return onContactBegin(c); }), this);
    auto* touches = qe::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](qe::Touch* t, qe::Event* e) { return onTouchBegan(t, e); };
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = qe::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](qe::KeyCode code, qe::Event*) {
        if (code == qe::KeyCode::LeftArrow) jump(true);
        if (code == qe::KeyCode::RightArrow) jump(false);
    };
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
    panel_ = minigames::ScorePanel::build(this, kGameIndex);

    // 7.
    if (!DataManager::getInstance()->getBoolWithKey(keys::kSoundMute))
        qe::AudioEngine::getInstance().playBackgroundMusic("sounds/game_music.mp3", true);
    return true;
}

// Called for both runners at every run, because the outline depends on the way they face.
void HeadJump::attachBody(qe::Sprite* sprite, std::string_view name, std::uint32_t mask) {
    qe::PhysicsShapeCache& cache = qe::PhysicsShapeCache::getInstance();
    qe::PhysicsBody* body = boxBodies_ || !cache.hasBody(name) ? nullptr : cache.createBodyWithName(name);
    if (!body) {
        const qe::Size size = sprite->getContentSize();
        // At least one point each way, so a picture without a size still gives a usable box.
        body = qe::PhysicsBody::createBox({std::max(size.width, 1.0f), std::max(size.height, 1.0f)});
    }
    body->setCollisionBitmask(mask);
    body->setContactTestBitmask(1);
    body->setDynamic(true);
    body->setGravityEnable(false);
    body->setRotationEnable(false);
    body->attachTo(sprite);
}

// --- runs ----------------------------------------------------------------------------------------

void HeadJump::onSetupNextRun(float) {
    // The first call comes from the timer in init(), the later ones from onContactBegin() after a
    // pass.
    if (over_) return;
    // 1.
    playEffect("sounds/eff_pass.mp3");
    panel_.setScore(score_);
    // 2.
    for (qe::Sprite* s : {pig_, chick_}) {
        s->setRotation(0);
        s->setPosition(0, 0);  // a body pushed in the last run may have moved its picture
    }
    // 3.
    T_ = runTime(score_);
    D_ = 1.4f * W_;
    Dj_ = 0.17f * D_;
    Tj_ = 0.16f * T_;
    // 4. and 5.
    pigRight_ = qe::Random::shared().nextInt(0, 1) == 1;
    pigBig_ = qe::Random::shared().nextInt(0, 1) == 1;
    pig_->setFlippedX(pigRight_);
    chick_->setFlippedX(!pigRight_);
    // The names ending in _2 are used for the runner coming from the right, in step with the flip
    // above.
    attachBody(pig_, pigRight_ ? "pig_2" : "pig_1", kPigBits);
    attachBody(chick_, pigRight_ ? "chick_1" : "chick_2", kChickBits);
    // 6. The big one on its side at full size, the small one on the other at half size.
    const bool bigOnRight = pigBig_ == pigRight_;
    qe::Node* big = pigBig_ ? pigBox_ : chickBox_;
    qe::Node* small = pigBig_ ? chickBox_ : pigBox_;
    (pigBig_ ? pig_ : chick_)->setScale(k_);
    (pigBig_ ? chick_ : pig_)->setScale(kSmall * k_);
    big->setPosition(bigOnRight ? bigRight_ : bigLeft_);
    small->setPosition(bigOnRight ? smallLeft_ : smallRight_);
    // 7.
    chickRun_ = pigRun_ = -1;
    startRun(true, -1);
    startRun(false, -1);
    // 8.
    rightRunner()->stopAllActions();
    leftRunner()->stopAllActions();
    rightRunner()->runAction(qe::MoveBy::create(T_, {-D_, 0}));
    leftRunner()->runAction(qe::MoveBy::create(T_, {D_, 0}));
    // 9.
    scheduleOnce(
        [this](float) {
            if (over_) return;
            rightUsed_ = leftUsed_ = collided_ = passed_ = false;
        },
        kUnlockSeconds, "unlockRun");
    // 10.
    if (score_ > 9 && !sparkleStarted_ && sparkle_) {
        sparkleStarted_ = true;
        sparkle_->resetSystem();
        schedule([this](float dt) { scoreAnimationAnnoying(dt); }, 0.8f, "scoreAnimationAnnoying");
    }
    // 11.
    animationAnnoying(0);
}

void HeadJump::startRun(bool chick, int counter) {
    (chick ? chickRun_ : pigRun_) = counter;
    if (chick)
        schedule([this](float dt) { animationChickRun(dt); }, T_ / 200.0f, "animationChickRun");
    else
        schedule([this](float dt) { animationPigRun(dt); }, T_ / 200.0f, "animationPigRun");
}

void HeadJump::stopRun(bool chick) { unschedule(chick ? "animationChickRun" : "animationPigRun"); }

bool HeadJump::onTouchBegan(qe::Touch* touch, qe::Event*) {
    if (!touch) return false;
    // The left half of the screen belongs to whichever runner started on the left, be it pig or
    // chick.
    jump(touch->getLocation().x < W_ / 2);
    return true;
}

void HeadJump::jump(bool left) {
    // A reference, so setting it below spends that side's one jump for this run.
    bool& used = left ? leftUsed_ : rightUsed_;
    if (used || over_) return;
    used = true;
    playEffect("sounds/eff_jump.mp3");
    qe::Node* runner = left ? leftRunner() : rightRunner();
    const bool chick = runner == chickBox_;
    const float sign = left ? 1.0f : -1.0f;
    runner->stopAllActions();
    // The jump is slightly faster than running, 0.17 / 0.16 or about 1.06 times. After landing a
    // whole run distance follows, more than needed, so the runner reaches the frame wherever it
    // jumped.
    runner->runAction(
        qe::Sequence::create(qe::JumpBy::create(Tj_, {sign * Dj_, 0}, J_, 1), qe::MoveBy::create(T_, {sign * D_, 0})));
    stopRun(chick);
    (chick ? chickJump_ : pigJump_) = -1;
    if (chick)
        schedule([this](float dt) { animationChickJump(dt); }, Tj_ / 40.0f, "animationChickJump");
    else
        schedule([this](float dt) { animationPigJump(dt); }, Tj_ / 40.0f, "animationPigJump");
    // The key differs per runner, so both can be in the air at once. On landing the run resumes in
    // mid-stride, with frame 16 for the chick and 15 for the pig, as the first tick adds one.
    scheduleOnce(
        [this, chick](float) {
            unschedule(chick ? "animationChickJump" : "animationPigJump");
            if (!collided_ && !over_) startRun(chick, chick ? 15 : 14);
        },
        Tj_, chick ? "chickLanded" : "pigLanded");
}

bool HeadJump::onContactBegin(qe::PhysicsContact& contact) {
    if (!contact.getBodyA() || !contact.getBodyB()) return true;
    if (bits(contact, kPigBits, kChickBits)) {
        // Either flag closes the run, so only the first event counts, be it a crash or a pass.
        if (collided_ || passed_) return true;
        collided_ = true;
        leftUsed_ = rightUsed_ = true;
        pigBox_->stopAllActions();
        chickBox_->stopAllActions();
        onGameOver(0);
    } else if (bits(contact, kPigBits, kFrameBits) || bits(contact, kChickBits, kFrameBits)) {
        if (collided_ || passed_) return true;
        // The first runner to reach the frame completes the run for both. The flag has to be set
        // before onSetupNextRun(), which leaves it standing until the unlock.
        passed_ = true;
        leftUsed_ = rightUsed_ = true;
        pigBox_->stopAllActions();
        chickBox_->stopAllActions();
        stopRun(true);
        stopRun(false);
        score_ += 1;
        onSetupNextRun(0);
    }
    return true;
}

// --- animations ----------------------------------------------------------------------------------

void HeadJump::animationChickRun(float) {
    // Frames 0 to 10 are a lead-in shown once; after 30 the loop goes back to 11. The pig's loop
    // goes back to 10.
    chickRun_ = chickRun_ + 1 > 30 ? 11 : chickRun_ + 1;
    chick_->setTexture(framePath("chick_run", chickRun_));
}
void HeadJump::animationPigRun(float) {
    pigRun_ = pigRun_ + 1 > 30 ? 10 : pigRun_ + 1;
    pig_->setTexture(framePath("pig_run", pigRun_));
}
void HeadJump::animationChickJump(float) {
    // A jump has 40 ticks but the chick only 31 frames, so it wraps and lands on about frame 8.
    // The pig's 40 frames fill its jump exactly.
    chickJump_ = chickJump_ + 1 > 30 ? 0 : chickJump_ + 1;
    chick_->setTexture(framePath("chick_jump", chickJump_));
}
void HeadJump::animationPigJump(float) {
    pigJump_ = pigJump_ + 1 > 39 ? 0 : pigJump_ + 1;
    pig_->setTexture(framePath("pig_jump", pigJump_));
}

// Runs once per new run, and only the listed scores change anything. In between, the last effect
// goes on or stays as it ended, so each case starts from what the earlier ones left behind.
void HeadJump::animationAnnoying(float) {
    if (!overlay2_) return;
    const float w = overlay2_->getContentSize().width;
    switch (score_) {
        case 5:
            // Slides sideways for one run and then fades out.
            overlay2_->setOpacity(255);
            overlay2_->runAction(
                qe::Sequence::create(qe::MoveBy::create(T_, {0.1f * w, 0}), qe::FadeOut::create(0.2f)));
            break;
        case 10:
            // Undoes the slide made at 5 before fading in again.
            overlay2_->setPosition(overlay1_->getPosition());
            overlay2_->runAction(qe::Sequence::create(qe::FadeIn::create(0.1f), qe::RotateTo::create(T_, 45)));
            break;
        case 15:
            // Takes twice the run time, so the turn carries on into later runs.
            overlay2_->runAction(qe::RotateTo::create(2 * T_, -45));
            break;
        case 20:
            overlay2_->setRotation(0);
            // The two moves cancel out, so the sway always returns to its starting point.
            overlay2_->runAction(qe::RepeatForever::create(
                qe::Sequence::create(qe::MoveBy::create(2, {0.1f * w, 0}), qe::MoveBy::create(2, {-0.1f * w, 0}))));
            break;
        case 30:
            // The sway from 20 never ends by itself and may be caught off centre, so it is stopped
            // and the position reset before the spin.
            overlay2_->stopAllActions();
            overlay2_->setPosition(overlay1_->getPosition());
            overlay2_->runAction(qe::RepeatForever::create(qe::RotateBy::create(2, 45)));
            break;
        case 40:
            overlay1_->runAction(qe::RepeatForever::create(qe::RotateBy::create(2, -45)));
            break;
        default:
            break;
    }
}

void HeadJump::scoreAnimationAnnoying(float) {
    if (sparkle_) sparkle_->resetSystem();
}

// --- the end -------------------------------------------------------------------------------------

qe::Vec2 HeadJump::getCollisionPosition(qe::Vec2 small, qe::Vec2 big) const { return small + (big - small) / 3.0f; }

void HeadJump::onGameOver(float) {
    // Lets the ending run once, whatever calls it again.
    if (over_) return;
    over_ = true;
    // 1.
    overlay1_->stopAllActions();
    overlay2_->stopAllActions();
    for (const char* key : {"animationChickRun", "animationPigRun", "animationChickJump", "animationPigJump"})
        unschedule(key);
    // Pending landings are dropped along with the frame timers they would start or stop.
    unschedule("chickLanded");
    unschedule("pigLanded");
    // 2.
    qe::Node* big = pigBig_ ? pigBox_ : chickBox_;
    qe::Node* small = pigBig_ ? chickBox_ : pigBox_;
    if (qe::ParticleSystemQuad* boom = qe::ParticleSystemQuad::create("object/collision.plist")) {
        boom->setPosition(getCollisionPosition(small->getPosition(), big->getPosition()));
        boom->setScale(3 * k_);
        boom->setAutoRemoveOnFinish(true);
        boom->setName("collision");
        addChild(boom, kRunnerZ);
    }
    // 3. They bounce apart.
    if (pigBox_->getPositionX() != chickBox_->getPositionX()) {
        const bool pigLeft = pigBox_->getPositionX() < chickBox_->getPositionX();
        (pigLeft ? pigBox_ : chickBox_)->runAction(qe::MoveBy::create(0.2f, {-0.1f * J_, 0}));
        (pigLeft ? chickBox_ : pigBox_)->runAction(qe::MoveBy::create(0.2f, {0.1f * J_, 0}));
    }
    // 4.
    if (score_ > 9) unschedule("scoreAnimationAnnoying");
    // 5.
    playEffect("sounds/eff_fail.mp3");
    scheduleOnce([this](float dt) { addEarnCoinView(dt); }, 1.0f, "addEarnCoinView");
}

void HeadJump::addEarnCoinView(float) {
    // Keeps the result from being handed over twice.
    if (ended_) return;
    ended_ = true;
    // Music, hand-over (coins = half the score), leaderboard, result dialog and daily mission.
    minigames::endGame({.index = kGameIndex, .score = score_, .counter = 0}, this);
}

// --- the player's view ---------------------------------------------------------------------------

HeadJump::View HeadJump::view() const {
    View v;
    v.width = W_;
    v.height = H_;
    const qe::Node* left = leftRunner();
    const qe::Node* right = rightRunner();
    v.leftX = left->getPositionX();
    v.leftY = left->getPositionY();
    v.rightX = right->getPositionX();
    v.rightY = right->getPositionY();
    const qe::Sprite* leftSprite = left == pigBox_ ? pig_ : chick_;
    const qe::Sprite* rightSprite = right == pigBox_ ? pig_ : chick_;
    // The runners are scaled alike in both directions, so the y scale serves for the width.
    v.leftWidth = leftSprite->getContentSize().width * leftSprite->getScaleY();
    v.rightWidth = rightSprite->getContentSize().width * rightSprite->getScaleY();
    v.bigIsLeft = (pigBig_ ? pigBox_ : chickBox_) == left;
    v.leftUsed = leftUsed_;
    v.rightUsed = rightUsed_;
    v.runTime = T_;
    v.runDistance = D_;
    v.jumpTime = Tj_;
    v.jumpDistance = Dj_;
    v.jumpHeight = J_;
    v.collided = collided_;
    v.passed = passed_;
    v.score = score_;
    return v;
}

std::uint64_t HeadJump::stateHash() const {
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](long long value) {
        // Each value is widened to eight bytes and mixed in lowest byte first, so neither its type
        // nor the machine's byte order affects the hash.
        for (int i = 0; i < 8; ++i) hash = (hash ^ static_cast<unsigned char>(value >> (8 * i))) * 1099511628211ull;
    };
    const View v = view();
    mix(v.score);
    mix(over_);
    mix(pigRight_);
    mix(pigBig_);
    // Rounded to whole points, so tiny float differences mostly vanish: 99.6 and 100.4 both count
    // as 100.
    mix(std::lround(v.leftX));
    mix(std::lround(v.leftY));
    mix(std::lround(v.rightX));
    mix(std::lround(v.rightY));
    mix(std::lround(overlay2_->getRotation()));
    return hash;
}
