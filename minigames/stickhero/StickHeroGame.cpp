/*
 * Runs one round of bridging gaps: a hold grows a stick, the release tips it over, and its reach
 * decides whether the ninja lands or falls. Ledges, sticks, coins and ninja are children of
 * container_, so their positions compare directly and moving that one node scrolls them all. After
 * a landing spawnNewLedge brings in next_; when the scroll ends, target_ becomes current_ and
 * next_ becomes target_. Steps are chained by callbacks at the end of actions, so stopping a
 * node's actions also drops the step that was to follow.
 */
#include "minigames/stickhero/StickHeroGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/action/ColorActions.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/TransformActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Text.h"
#include "host/GAHelper.h"
#include "minigames/GameEnd.h"
#include "minigames/MiniGames.h"
#include "minigames/stickhero/StickHero.h"
#include "state/DataManager.h"
#include "state/KySoundManager.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace {

constexpr std::string_view kLedgeFrame = "Ledge.png";
constexpr std::string_view kStickFrame = "stick.png";
constexpr std::string_view kCoinFrame = "GameOverVC_Coin.png";
constexpr std::string_view kPointFont = "ABT-Regular.ttf";

constexpr int kHeroZ = 1;
constexpr float kCoinSpinSeconds = 2.0f;
constexpr float kStickWidth = 8.0f;
const qe::Vec2 kStickOffset{18.0f, -4.5f};
const qe::Vec2 kHeroStart{200.0f, 350.0f};

// The perfect zone marked on every ledge after the first.
constexpr float kMarkerWidth = 15.0f;
constexpr float kMarkerHeight = 8.0f;
constexpr int kMarkerTag = 77;

// An empty or reversed range gives lo, which spawnNewLedge relies on when a wide ledge or a narrow
// screen leaves no room to choose.
float randomBetween(float lo, float hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<float>(qe::Random::shared().nextDouble()) * (hi - lo);
}

void playEffect(std::string_view name, bool loop = false) { KySoundManager::getInstance()->playEffect(name, loop); }

void stopEffects() { KySoundManager::getInstance()->stopAllEffect(); }

float rightEdge(const qe::Node* ledge) { return ledge->getPositionX() + ledge->getContentSize().width; }

}  // namespace

StickHeroGame* StickHeroGame::create() { return catalogue::create<StickHeroGame>(); }

StickHeroGame::~StickHeroGame() = default;

qe::ui::Widget::ClickCallback StickHeroGame::onLocateClickCallback(const std::string& callbackName) {
    if (callbackName == "onPause") return [this](qe::Ref* sender) { onPause(sender); };
    return {};
}

float StickHeroGame::screenWidth() const { return qe::Director::getInstance().getVisibleSize().width; }

// Needs container_ to exist. The bottom-left anchor makes the position the left edge, as rightEdge
// assumes, and spawnNewLedge finds ledges to remove by the name set here.
qe::Scale9Sprite* StickHeroGame::makeLedge(float x, float width, bool withMarker) {
    qe::Scale9Sprite* ledge = qe::Scale9Sprite::createWithSpriteFrameName(kLedgeFrame);
    const qe::Size picture = ledge->getOriginalSize();
    // Borders of 20 keep their shape while the middle stretches to the wanted width; a picture
    // under 40 across gets a middle of 0 instead of a negative size.
    ledge->setCapInsets({20, 20, std::max(0.0f, picture.width - 40), std::max(0.0f, picture.height - 40)});
    ledge->setAnchorPoint({0, 0});
    ledge->setContentSize({width, kLedgeHeight});
    ledge->setPosition(x, 0);
    ledge->setName("ledge");
    if (withMarker) {
        qe::ui::Layout* marker = qe::ui::Layout::create();
        marker->setBackGroundColorType(qe::ui::Layout::BackGroundColorType::Solid);
        marker->setBackGroundColor(qe::Color3B{255, 221, 0});
        marker->setContentSize({kMarkerWidth, kMarkerHeight});
        marker->setAnchorPoint({0.5f, 1.0f});
        marker->setPosition(width * 0.5f, kLedgeHeight);
        ledge->addChild(marker, 1, kMarkerTag);
    }
    container_->addChild(ledge);
    return ledge;
}

void StickHeroGame::didLoadFromCSB() {
    // 1. and 2.
    GAHelper::report("Play", "", "");
    const qe::Size visible = qe::Director::getInstance().getVisibleSize();
    setContentSize(visible);
    qe::ui::Helper::doLayout(this);
    score_ = 0;
    coinCollected_ = false;
    const std::string_view file = kLayoutFile;
    scoreLabel_ = toolkit::lookUp<qe::ui::Text>(this, "label_score", file);
    bestLabel_ = toolkit::lookUp<qe::ui::Text>(this, "label_bestscore", file);
    shurikenLabel_ = toolkit::lookUp<qe::ui::Text>(this, "label_shuriken", file);
    if (scoreLabel_) {
        scoreLabel_->setString("0");
        scoreLabel_->setColor(qe::Color3B::BLACK);
    }
    if (bestLabel_)
        bestLabel_->setString(
            std::to_string(DataManager::getInstance()->getIntergerWithKey(minigames::bestScoreKey(kGameIndex))));

    // 3.
    container_ = qe::Node::create();
    addChild(container_);
    hero_ = dynamic_cast<StickHero*>(toolkit::createNode(StickHero::kLayoutFile));
    if (!hero_) {
        // Without its ninja the game cannot be played; an empty hero keeps the rules working.
        qe::logWarning("stick hero: \"%s\" could not be built; the ninja is a stand-in",
                       std::string(StickHero::kLayoutFile).c_str());
        hero_ = StickHero::create();
        hero_->setContentSize({70, 90});
        hero_->setAnchorPoint({1, 0});
        hero_->setScale(StickHero::kScale);
    }
    container_->addChild(hero_, kHeroZ);

    // 4. The mute setting is not consulted here: the engine's volume is 0 while muted.
    const int b = qe::Random::shared().nextInt(1, 3);
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    audio.stopBackgroundMusic();
    char name[32];
    // b picks both music and picture: 3 gives bg_03.mp3 and background_03.jpg, while 2 starts no
    // music and gives background_02.jpg.
    if (b != 2) {
        std::snprintf(name, sizeof name, "bg_%02d.mp3", b);
        audio.playBackgroundMusic(name, true);
    }

    // 5.
    std::snprintf(name, sizeof name, "background_%02d.jpg", b);
    // The second picture is mirrored so that matching edges meet at the seam, and sits 3 units
    // early to overlap the first. On a screen 640 wide the centres are 320 and 957.
    for (int i = 0; i < 2; ++i) {
        qe::Sprite* picture = qe::Sprite::create(name);
        const qe::Size size = picture->getContentSize();
        const float sx = size.width > 0 ? visible.width / size.width : 1.0f;
        const float sy = size.height > 0 ? visible.height / size.height : 1.0f;
        picture->setScale(i == 0 ? sx : -sx, sy);
        picture->setPosition(i == 0 ? visible.width * 0.5f : visible.width * 0.5f + visible.width - 3.0f,
                             visible.height * 0.5f);
        picture->setName("background");
        addChild(picture, -1);
        backgrounds_[i] = picture;
    }

    // 6.
    current_ = makeLedge(kFirstLedgeX, kFirstLedgeWidth, false);
    const int secondWidth = qe::Random::shared().nextInt(kSecondLedgeMinWidth, kSecondLedgeMaxWidth);
    target_ = makeLedge(rightEdge(current_) + kSecondLedgeGap, static_cast<float>(secondWidth), true);
    hero_->setPosition(kHeroStart);
    hero_->stay();

    // 7.
    schedule([this](float dt) { updateBackground(dt); }, "updateBackground");
    schedule([this](float dt) { updateHeroFlipped(dt); }, "updateHeroFlipped");
    scheduleUpdate();
    qe::EventDispatcher& dispatcher = qe::Director::getInstance().getEventDispatcher();
    touches_ = qe::EventListenerTouchOneByOne::create();
    touches_->onTouchBegan = [this](qe::Touch* t, qe::Event* e) { return onTouchBegan(t, e); };
    touches_->onTouchEnded = [this](qe::Touch* t, qe::Event* e) { onTouchEnded(t, e); };
    // A cancelled touch counts as a release; otherwise the stick would go on growing with no
    // finger down.
    touches_->onTouchCancelled = [this](qe::Touch* t, qe::Event* e) { onTouchEnded(t, e); };
    dispatcher.addEventListenerWithSceneGraphPriority(touches_, this);
    // On a computer the space bar is a finger too: held to grow the stick, pressed to flip.
    qe::EventListenerKeyboard* keys = qe::EventListenerKeyboard::create();
    // Space passes a null touch, which works because both handlers ignore that argument.
    keys->onKeyPressed = [this](qe::KeyCode code, qe::Event* e) {
        if (code == qe::KeyCode::Space) onTouchBegan(nullptr, e);
    };
    keys->onKeyReleased = [this](qe::KeyCode code, qe::Event* e) {
        if (code == qe::KeyCode::Space) onTouchEnded(nullptr, e);
    };
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
    resume_ = qe::EventListenerCustom::create(std::string(minigames::kEventGameResume), [this](qe::EventCustom*) {
        for (qe::Node* child : container_->getChildren()) child->resume();
    });
    dispatcher.addEventListenerWithSceneGraphPriority(resume_, this);
}

void StickHeroGame::onExit() {
    qe::Scene::onExit();
    // A game left in the middle of a hold keeps no looping sound.
    if (growing_) stopEffects();
}

// --- input ---------------------------------------------------------------------------------------

bool StickHeroGame::onTouchBegan(qe::Touch*, qe::Event*) {
    if (over_ || !hero_) return false;
    // The ninja's state decides what a press means: standing starts a stick and running may flip,
    // while a press during the stick's growth, its fall or the ninja's drop is ignored.
    switch (hero_->getState()) {
        case StickHero::kStanding: {
            hero_->prepare();
            if (qe::Node* hint = getChildByName("hint"); hint && hint->isVisible())
                hint->runAction(qe::Sequence::create(qe::FadeOut::create(0.3f), qe::Hide::create()));
            qe::AudioEngine::getInstance().playEffect("fx_stickX.mp3", true, 2.0f);
            stick_ = qe::Scale9Sprite::createWithSpriteFrameName(kStickFrame, {3, 3, 3, 3});
            // Anchored at its foot, the stick grows upwards and later turns about that point, so
            // its length becomes its reach along x.
            stick_->setAnchorPoint({0.5f, 0.0f});
            stick_->setContentSize({kStickWidth, 0.0f});
            stick_->setPosition(hero_->getPosition() + kStickOffset);
            stick_->setName("stick");
            container_->addChild(stick_);
            growing_ = true;
            growTicks_ = 0;
            return true;
        }
        case StickHero::kRunning:
        case StickHero::kUpsideDown: {
            playEffect("fx_flipX.mp3");
            // x is the right foot. With a ninja 70 wide at scale 0.7, heroWidth is 49, so a flip
            // is allowed from 29 past the current ledge up to the target's left edge.
            const float x = hero_->getPositionX();
            const float heroWidth = hero_->getContentSize().width * hero_->getScaleX();
            // Over the gap only: past the current ledge's edge, not yet on the target.
            if (x >= rightEdge(current_) + heroWidth - 20.0f && x <= target_->getPositionX()) {
                hero_->flip();
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

void StickHeroGame::onTouchEnded(qe::Touch*, qe::Event*) {
    // The release of a flip tap also arrives here, in a state other than kGrowing, and must leave
    // the stick alone.
    if (!hero_ || hero_->getState() != StickHero::kGrowing || !stick_) return;
    stopEffects();
    playEffect("fx_stick_doneX.mp3");
    hero_->kick();
    growing_ = false;
    // Runs on the stick, not the ninja, so a change of pose cannot cancel it. The reach is judged
    // after the full 90 degrees, when the stick lies flat.
    stick_->runAction(qe::Sequence::create(qe::EaseIn::create(qe::RotateBy::create(kStickFallSeconds, 90.0f), 4.0f),
                                           qe::CallFunc::create([this] {
                                               playEffect("fx_stick_fallX.mp3");
                                               moveHero();
                                           })));
}

void StickHeroGame::update(float) {
    if (!growing_ || !stick_) return;
    // The first frame of a hold is the one its touch arrived in; the stick grows on the second,
    // the fourth, and so on: 9 units every 1/60 s.
    if (++growTicks_ % 2 == 0) {
        const qe::Size size = stick_->getContentSize();
        stick_->setContentSize({size.width, size.height + kStickGrowth});
    }
}

// --- the crossing --------------------------------------------------------------------------------

void StickHeroGame::moveHero() {
    playEffect("fx_runX.mp3", true);
    const float lo = target_->getPositionX() + kLandingInset;
    const float hi = rightEdge(target_);
    // The stick lies flat, so its height is its reach: based at 218 and 180 long, it ends at 398.
    const float tip = stick_->getPositionX() + stick_->getContentSize().height;
    const float heroX = hero_->getPositionX();
    const float heroWidth = hero_->getContentSize().width;

    if (tip >= lo && tip <= hi) {
        const float centre = (lo + hi) * 0.5f;
        // trunc drops the fraction, so a tip 3.9 away counts as 3. The extra point for a perfect
        // hit is given here, before the run; the ordinary one follows on arrival.
        if (std::fabs(std::trunc(centre - tip)) <= kPerfectWindow) {
            playEffect("fx_perfectX.mp3");
            qe::ActionTimeline* timeline = qe::CSLoader::createTimeline(kLayoutFile);
            runAction(timeline);
            timeline->play("anim_perfect", false);
            addPoint(centre);
        }
        coinCollected_ = false;
        hero_->run();
        // The run stops 20 short of the far edge: from 200 to a ledge ending at 500, dx is 280 and
        // the foot rests at 480. dy brings the foot level with the ledge's top.
        const float dx = rightEdge(target_) - (heroX + 20.0f);
        const float dy = target_->getContentSize().height - hero_->getPositionY();
        hero_->runAction(
            qe::Sequence::create(qe::MoveBy::create(std::fabs(dx) / kRunSpeed, {dx, dy}), qe::CallFunc::create([this] {
                                     stopEffects();
                                     playEffect("fx_pointX.mp3");
                                     // updateHeroFlipped normally ends such a run earlier, at the
                                     // target's near edge, and its fall() drops this callback.
                                     // This test covers a run that finishes before that check sees
                                     // it.
                                     if (hero_->getState() == StickHero::kUpsideDown) {
                                         onGameOver();
                                         return;
                                     }
                                     hero_->stay();
                                     // A coin is paid out on landing, so a ninja that takes one
                                     // and then falls gets nothing for it.
                                     if (coinCollected_) setShurikens(shurikens() + 1);
                                     ++score_;
                                     showScore();
                                     spawnNewLedge();
                                 })));
        return;
    }

    float distance;
    bool hangStick = false;
    if (tip > hi) {
        const float screenRight = container_->convertToNodeSpace({screenWidth(), 0}).x;
        const float end = std::min(tip, screenRight);
        // With the tip on screen the foot runs half a width past it: from 200 to a tip at 560 with
        // width 70, distance is 395. With the tip off screen the run ends a full width past the
        // screen's edge, so the drop happens out of view.
        distance = end - heroX + heroWidth / (end == tip ? 2.0f : 1.0f);
    } else {
        distance = tip - heroX + heroWidth * 0.5f;
        hangStick = true;
    }
    hero_->run();
    hero_->runAction(qe::Sequence::create(qe::MoveBy::create(std::fabs(distance) / kRunSpeed, {distance, 0}),
                                          qe::CallFunc::create([this, hangStick] { startFall(hangStick); })));
}

void StickHeroGame::startFall(bool hangStick) {
    stopEffects();
    playEffect("fx_fallX.mp3");
    // Another 90 degrees turns a stick that fell short from flat to hanging straight down from its
    // base; one that is too long stays lying across the target.
    if (hangStick && stick_) stick_->runAction(qe::EaseIn::create(qe::RotateBy::create(0.25f, 90.0f), 2.0f));
    hero_->fall([this] { onGameOver(); });
}

void StickHeroGame::addPoint(float centre) {
    // The label belongs to the scene, not to container_, so the point is converted and the text
    // does not scroll away with the world.
    const qe::Vec2 at = convertToNodeSpace(container_->convertToWorldSpace({centre, target_->getContentSize().height}));
    qe::Label* plus = qe::Label::createWithTTF("+ 1", std::string(kPointFont), 24);
    plus->setTextColor(qe::Color4B{255, 0, 0, 255});
    plus->setAnchorPoint({0.5f, 0.0f});
    plus->setPosition(at);
    plus->setOpacity(0);
    addChild(plus, 10);
    // The fades and the pause take 0.95 s and the rise 1 s, so the text has vanished before it
    // removes itself.
    plus->runAction(qe::Sequence::create(
        qe::Spawn::create(
            qe::Sequence::create(qe::FadeIn::create(0.25f), qe::DelayTime::create(0.45f), qe::FadeOut::create(0.25f)),
            qe::MoveBy::create(1.0f, {0, 50})),
        qe::RemoveSelf::create()));
    ++score_;
    showScore();
}

void StickHeroGame::showScore() {
    if (scoreLabel_) scoreLabel_->setString(std::to_string(score_));
    // The stored best is read here but not written; just the label follows a new record, and a
    // score equal to the best leaves it alone.
    const int best = DataManager::getInstance()->getIntergerWithKey(minigames::bestScoreKey(kGameIndex));
    if (bestLabel_ && score_ > best) bestLabel_->setString(std::to_string(score_));
}

// The label's text is the counter itself, read back each time. Without the label the count is 0
// and setShurikens has no effect.
int StickHeroGame::shurikens() const { return shurikenLabel_ ? std::atoi(shurikenLabel_->getString().c_str()) : 0; }

void StickHeroGame::setShurikens(int count) {
    if (shurikenLabel_) shurikenLabel_->setString(std::to_string(count));
}

// --- the next ledge ------------------------------------------------------------------------------

void StickHeroGame::spawnNewLedge() {
    qe::Random& random = qe::Random::shared();
    const float width = screenWidth();
    const float heroWidth = hero_->getContentSize().width;
    // 1. The ninja's right edge ends c + its width from the screen's left.
    const float h = container_->convertToWorldSpace(hero_->getPosition()).x;
    const int c = random.nextInt(20, 100);
    const float dx = static_cast<float>(c) - (h - heroWidth);

    // 2. The new ledge slides in from one screen further right.
    const float newWidth = static_cast<float>(random.nextInt(kLedgeMinWidth, kLedgeMaxWidth));
    // Where the new ledge's left edge comes to rest on the screen: at least 50 past the foot and,
    // if there is room, with 5 free on its right. With c 60, a ninja 70 wide, a ledge of 100 and a
    // screen of 640, that is 180 to 535.
    const float screenX = randomBetween(static_cast<float>(c) + heroWidth + 50.0f, width - newWidth - 5.0f);
    // Back to container_ coordinates, measured from the ninja: with the foot at 480 there and at
    // 130 on the screen, a screenX of 300 gives 650.
    const float ledgeX = hero_->getPositionX() + screenX - (h + dx);
    // Placed one screen to the right and moved back by the same width while the world scrolls, so
    // it comes to rest at ledgeX.
    next_ = makeLedge(ledgeX + width, newWidth, true);
    next_->runAction(qe::MoveBy::create(kScrollSeconds, {-width, 0}));

    // 3. A coin in a gap wide enough for one. A coin left behind stays in the world until it
    // scrolls off, but it is no longer the gap's.
    coin_ = nullptr;
    const float targetRight = rightEdge(target_);
    if (ledgeX - targetRight >= kCoinMinGap) {
        coin_ = qe::Sprite::createWithSpriteFrameName(kCoinFrame);
        coin_->setScale(kCoinScale);
        coin_->setName("bonus");
        coin_->setRotation(static_cast<float>(random.nextInt(0, 360)));
        coin_->setAnchorPoint({0.5f, 0.5f});
        // Keeps the coin's centre 25 clear of both ledges: for a gap from 500 to 650 it lies
        // between 525 and 625.
        const float coinX = randomBetween(targetRight + 25.0f, ledgeX - 25.0f);
        coin_->setPosition(coinX + width, target_->getContentSize().height - 40.0f);
        container_->addChild(coin_);
        coin_->runAction(qe::RepeatForever::create(qe::RotateBy::create(kCoinSpinSeconds, 360.0f)));
        coin_->runAction(qe::MoveBy::create(kScrollSeconds, {-width, 0}));
    }

    // 4. and 5.
    container_->runAction(
        qe::Sequence::create(qe::MoveBy::create(kScrollSeconds, {dx, 0}), qe::CallFunc::create([this] {
                                 // Collected first and removed afterwards, because removing a
                                 // child changes the list being walked.
                                 std::vector<qe::Node*> gone;
                                 for (qe::Node* child : container_->getChildren()) {
                                     const std::string& name = child->getName();
                                     float right = 0;
                                     if (name == "ledge" || name == "bonus")
                                         right = child->getPositionX() + child->getContentSize().width;
                                     else if (name == "stick")
                                         right = child->getPositionX() + child->getContentSize().height;
                                     else
                                         continue;
                                     if (container_->convertToWorldSpace({right, 0}).x < 0) gone.push_back(child);
                                 }
                                 for (qe::Node* child : gone) {
                                     // Cleared before the node leaves its parent, which may free
                                     // it, so that neither pointer is left dangling.
                                     if (child == coin_) coin_ = nullptr;
                                     if (child == stick_) stick_ = nullptr;
                                     child->removeFromParent();
                                 }
                                 // The roles move on once the scroll is over; until then target_
                                 // is still the ledge under the ninja, and next_ being set is what
                                 // view() reports as scrolling.
                                 current_ = target_;
                                 target_ = next_;
                                 next_ = nullptr;
                             })));
    moveBackgroundBy(kScrollSeconds, {dx, 0}, kBackgroundFactor);
}

void StickHeroGame::moveBackgroundBy(float seconds, qe::Vec2 shift, float factor) {
    for (qe::Sprite* picture : backgrounds_)
        if (picture) picture->runAction(qe::MoveBy::create(seconds, shift * factor));
}

void StickHeroGame::updateBackground(float) {
    const float width = screenWidth();
    // A picture whose centre is left of -width / 2 is wholly off the screen and moves behind the
    // other one. At width 640, one at -325 jumps to 950; the 5 taken off makes up for the overlap
    // at the seam.
    for (qe::Sprite* picture : backgrounds_)
        if (picture && picture->getPositionX() < -width / 2)
            picture->setPositionX(picture->getPositionX() + 2 * width - 5);
}

void StickHeroGame::updateHeroFlipped(float) {
    if (!hero_ || hero_->getState() != StickHero::kUpsideDown) return;
    const float x = hero_->getPositionX();
    // The upside-down ninja has run into the target. fall() stops the run along with its landing
    // callback, so the crossing earns no landing point, and the new state keeps this test from
    // firing again.
    if (x >= target_->getPositionX() && x <= rightEdge(target_)) {
        stopEffects();
        playEffect("fx_fallX.mp3");
        hero_->fall([this] { onGameOver(); });
        return;
    }
    if (!coin_) return;
    const float half = coin_->getContentSize().width / 2;
    // Overlap is tested along x alone, as the ninja gets here just when upside down. With the foot
    // at 600, width 70 and scale 0.7 the left side is 561, which meets a coin 40 wide at 575 (555
    // to 595).
    const float heroLeft = x - hero_->getContentSize().width * std::fabs(hero_->getScaleX()) + 10.0f;
    if (heroLeft <= coin_->getPositionX() + half && x >= coin_->getPositionX() - half) {
        playEffect("fx_bonusX.mp3");
        coinCollected_ = true;
        coin_->runAction(qe::Sequence::create(
            qe::Spawn::create(qe::FadeOut::create(0.25f), qe::ScaleTo::create(0.3f, 0.0f)), qe::RemoveSelf::create()));
        // Forgotten at once, so the coin cannot be taken twice while it fades; the sprite removes
        // itself.
        coin_ = nullptr;
    }
}

// --- the end -------------------------------------------------------------------------------------

void StickHeroGame::onGameOver() {
    // Several paths end a game; the flag lets the first one through and also blocks further
    // presses.
    if (over_) return;
    over_ = true;
    // A shake of 20 units lasting 0.04 s, then a pause, so the result comes about 0.29 s after the
    // end.
    runAction(qe::Sequence::create(qe::MoveBy::create(0.02f, {0, 20}), qe::MoveBy::create(0.02f, {0, -20}),
                                   qe::DelayTime::create(0.25f),
                                   qe::CallFunc::create([this] { addEarnCoinView(1.0f); })));
}

void StickHeroGame::addEarnCoinView(float) {
    minigames::endGame({.index = kGameIndex, .score = score_, .counter = shurikens()}, this);
}

// Positions are those inside container_, so ninja, ledges, stick and coin compare with one another
// but not with the screen. Whatever does not exist at the moment leaves its fields at their
// initial values.
StickHeroGame::View StickHeroGame::view() const {
    View v;
    v.over = over_;
    v.score = score_;
    v.shurikens = shurikens();
    v.growing = growing_;
    v.scrolling = next_ != nullptr;
    if (hero_) {
        v.state = hero_->getState();
        v.ninjaX = hero_->getPositionX();
        v.ninjaY = hero_->getPositionY();
        v.ninjaWidth = hero_->getContentSize().width;
    }
    if (current_) {
        v.currentX = current_->getPositionX();
        v.currentWidth = current_->getContentSize().width;
    }
    if (target_) {
        v.targetX = target_->getPositionX();
        v.targetWidth = target_->getContentSize().width;
    }
    if (stick_) {
        v.stickX = stick_->getPositionX();
        v.stickLength = stick_->getContentSize().height;
    }
    if (coin_) {
        v.hasCoin = true;
        v.coinX = coin_->getPositionX();
        v.coinWidth = coin_->getContentSize().width;
    }
    return v;
}
