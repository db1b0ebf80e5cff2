/*
 * Runs a shooting game against one swinging, shrinking monster and a draining time bar. A tap
 * turns the gun and then sends a bullet up; further taps are refused until that bullet hits. A hit
 * scores, refills the bar and brings the next monster, while a miss or an empty bar ends the game.
 * After a delay, gameOver leads to endGame with the score. The leg fields record the monster's
 * current move, so that view can report its speed and the time left before it turns.
 */
#include "minigames/shooter/Shootermini.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/TransformActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "host/GAHelper.h"
#include "minigames/GameEnd.h"
#include "minigames/GameSprites.h"
#include "minigames/MiniGames.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KySoundManager.h"
#include "toolkit/ButtonSound.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace {

constexpr std::string_view kMusic = "sound_bg_shootergame.mp3";
constexpr int kMonsterActionTag = 21;
constexpr int kShrinkTag = 22;
constexpr int kGunZ = 5;
constexpr int kBulletZ = 4;
constexpr int kThrownZ = 6;
constexpr int kExplosionZ = 10;
constexpr int kPanelZ = 1000;
constexpr int kPanelTextZ = 1001;

void playEffect(std::string_view name) { KySoundManager::getInstance()->playEffect(name, false); }

qe::Size visibleSize() { return qe::Director::getInstance().getVisibleSize(); }

std::string frameName(const char* format, int kind) {
    char name[40];
    std::snprintf(name, sizeof name, format, kind);
    return name;
}

}  // namespace

Shootermini* Shootermini::create() { return catalogue::create<Shootermini>(); }

Shootermini::~Shootermini() {
    // Each bullet in bullets_ carries one reference taken in fire; those still listed are given
    // back here.
    for (qe::Sprite* bullet : bullets_) bullet->release();
}

int Shootermini::timePlay(int score) {
    if (score < 4) return 8;
    // Scores 4 to 7 give 0 + 8 = 8, a score of 8 gives 3 / -3 + 8 = 7, 11 gives 6, and from 17 on
    // the result stays at 4.
    const int n = (score - 5) / -3 + 8;  // truncated toward zero
    return n > 3 ? n : 4;
}

qe::ui::Widget::ClickCallback Shootermini::onLocateClickCallback(const std::string& callbackName) {
    if (callbackName == "refreshGame") return [this](qe::Ref*) { refreshGame(); };
    if (callbackName == "closeGame") return [this](qe::Ref*) { closeGame(); };
    return {};
}

void Shootermini::didLoadFromCSB() {
    GAHelper::report("Shooter mini", "Play Scene", "");
    touches_ = qe::EventListenerTouchOneByOne::create();
    touches_->onTouchBegan = [this](qe::Touch* t, qe::Event* e) { return onTouchBegan(t, e); };
    touches_->onTouchEnded = [](qe::Touch*, qe::Event*) {};
    qe::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches_, this);

    const std::string_view file = kLayoutFile;
    gun_ = toolkit::lookUp<qe::Node>(this, "_player", file);
    scoreLabel_ = toolkit::lookUp<qe::ui::Text>(this, "scoreLabel", file);
    highLabel_ = toolkit::lookUp<qe::ui::Text>(this, "highLabel", file);
    bar_ = toolkit::lookUp<qe::ui::LoadingBar>(this, "progressbar", file);
    // Other methods use gun_ without a check, so it must not stay null. The labels and the bar may
    // be null: their users test them, and without a bar there is no time limit.
    if (!gun_) {
        // Without its gun the game still plays: bullets start from the bottom middle.
        gun_ = qe::Node::create();
        gun_->setPosition(visibleSize().width * 0.5f, visibleSize().height * 0.12f);
        addChild(gun_);
    }
}

void Shootermini::onEnter() {
    qe::Scene::onEnter();
    if (ended_ || monster_) return;  // back from a covering scene: the game goes on as it was
    setContentSize(visibleSize());
    qe::ui::Helper::doLayout(this);
    if (!DataManager::getInstance()->getBoolWithKey(keys::kSoundMute))
        qe::AudioEngine::getInstance().playBackgroundMusic(kMusic, true);
    for (std::string_view name : {"progressbar_BG", "img_score", "img_high"})
        if (qe::Node* node = toolkit::lookUp<qe::Node>(this, name, kLayoutFile)) node->setLocalZOrder(kPanelZ);
    for (qe::Node* node :
         {static_cast<qe::Node*>(bar_), static_cast<qe::Node*>(scoreLabel_), static_cast<qe::Node*>(highLabel_)})
        if (node) node->setLocalZOrder(kPanelTextZ);
    canShoot_ = false;
    initValueForGame();
    setValueForScoreLabel();
    startGame();
    scheduleUpdate();
}

void Shootermini::onExit() { qe::Scene::onExit(); }

void Shootermini::initValueForGame() {
    canShoot_ = true;
    over_ = false;
    score_ = 0;
    gun_->setLocalZOrder(kGunZ);
}

void Shootermini::setValueForScoreLabel() {
    const int stored = DataManager::getInstance()->getIntergerWithKey(minigames::bestScoreKey(kGameIndex));
    if (scoreLabel_) scoreLabel_->setString(std::to_string(score_));
    if (highLabel_) highLabel_->setString(std::to_string(std::max(score_, std::max(0, stored))));
}

void Shootermini::startGame() {
    if (bar_) bar_->setPercent(100);
    setMap(1);
    schedule([this](float dt) { loadingTime(dt); }, kBarTick, "loadingTime");
}

// --- the monster ---------------------------------------------------------------------------------

int Shootermini::randomMonster() {
    // Draws again until the kind differs from the last one, so no kind comes twice in a row. This
    // needs kKinds above 1, or the loop could run for ever.
    int kind = qe::Random::shared().nextInt(1, kKinds);
    while (kind == previousKind_) kind = qe::Random::shared().nextInt(1, kKinds);
    previousKind_ = kind;
    return kind;
}

void Shootermini::setMap(float) { addMonsterWithNumber(randomMonster()); }

void Shootermini::addMonsterWithNumber(int kind) {
    const qe::Size size = visibleSize();
    kind_ = kind;
    monster_ = minigames::picture(frameName("Shooter_Monster%d.png", kind));
    // Starts half a screen height above the top edge; the first leg of the swing brings it down.
    monster_->setPosition(size.width * 0.5f, size.height * 1.5f);
    monster_->setTag(kind);
    monster_->setName("monster");
    addChild(monster_);
    const float sign = qe::Random::shared().nextInt(0, 1) == 0 ? 1.0f : -1.0f;
    // The sign picks the side of the first leg: at a width of 640 halfWidth_ is 256 or -256.
    halfWidth_ = static_cast<int>(sign * size.width * 0.4f);
    const int r = qe::Random::shared().nextInt(3, 8);
    // An r of 3 to 8 puts the monster between 2/3 and 7/8 of the screen height; r = 4 on a height
    // of 1000 gives 750.
    height_ = static_cast<int>(size.height - size.height / static_cast<float>(r));
    legFromX_ = monster_->getPositionX();
    monsterAction();
    // Shrinking runs beside the swing. Hits are tested against the bounding box, so the target
    // gets smaller with time.
    qe::Action* shrink = qe::ScaleTo::create(kShrinkSeconds, 0.0f);
    shrink->setTag(kShrinkTag);
    monster_->runAction(shrink);
}

// Has to be called at the moment a leg's move begins, because view derives the monster's speed and
// the time left from these four values.
void Shootermini::startLeg(float x, float seconds) {
    legFromX_ = monster_ ? monster_->getPositionX() : x;
    legToX_ = x;
    legSeconds_ = seconds;
    legElapsed_ = 0;
}

// Runs one swing of two legs and then calls itself, with new durations each round: 1.1 - 1/n for n
// from 2 to 8 gives 0.6 to 0.975 seconds a leg. With a negative halfWidth_, right and left change
// places.
void Shootermini::monsterAction() {
    if (!monster_ || over_) return;
    const float mid = visibleSize().width * 0.5f;
    const float first = 1.1f - 1.0f / static_cast<float>(qe::Random::shared().nextInt(2, 8));
    const float second = 1.1f - 1.0f / static_cast<float>(qe::Random::shared().nextInt(2, 8));
    const float y = static_cast<float>(height_);
    const float right = mid + static_cast<float>(halfWidth_), left = mid - static_cast<float>(halfWidth_);
    startLeg(right, first);
    qe::Action* swing = qe::Sequence::create(
        qe::MoveTo::create(first, {right, y}), qe::CallFunc::create([this, left, second] { startLeg(left, second); }),
        qe::MoveTo::create(second, {left, y}), qe::CallFunc::create([this] { monsterAction(); }));
    swing->setTag(kMonsterActionTag);
    monster_->runAction(swing);
}

// --- firing --------------------------------------------------------------------------------------

bool Shootermini::onTouchBegan(qe::Touch* touch, qe::Event*) {
    if (!canShoot_ || !touch) return false;
    fire(touch->getLocation());
    return true;
}

void Shootermini::fire(qe::Vec2 t) {
    const qe::Vec2 g = gun_->getPosition();
    // Taps below the gun are dropped before a bullet is made or a sound is played.
    if (t.y < g.y) return;
    qe::Sprite* bullet = minigames::picture("Shooter_Bullet.png");
    bullet->setPosition(g);
    bullet->setAnchorPoint({0.45f, 0.5f});
    bullet->setLocalZOrder(kBulletZ);
    bullet->setName("bullet");
    playEffect("eff_shooter_gun.mp3");
    const float e = t.y - g.y;
    if (e <= 0) return;  // a tap at the gun's own height fires nothing
    const qe::Size size = visibleSize();
    const float h = std::trunc(size.height + bullet->getContentSize().height * 0.5f);
    const qe::Vec2 target{std::trunc(g.x + h * (t.x - g.x) / e), h};
    const float dx = std::trunc(target.x - g.x), dy = std::trunc(h - g.y);
    const float u = std::sqrt(dx * dx + dy * dy);
    // The angle is in degrees from the vertical, positive to the right of the screen's middle. The
    // gun turns at 360 degrees a second, so a turn of 45 takes 0.125 seconds.
    const float a = std::atan((t.x - size.width * 0.5f) / (t.y - g.y)) * 180.0f / 3.14159265f;
    const float turn = std::fabs(gun_->getRotation() - a) / 360.0f;

    // Refuses further shots until hitMonster allows them again; after a miss the game is over and
    // it stays false.
    canShoot_ = false;
    schedule([this](float dt) { updateKillMonster(dt); }, "updateKillMonster");

    bullet->setScale(0);
    bullet->setTag(kBulletTag);
    // The bullet has no parent until the gun has turned, so this reference keeps it alive
    // meanwhile. hitMonster, missStep or the destructor gives it back.
    bullet->retain();
    bullets_.push_back(bullet);
    const float flight = u / (kBulletSpeedWidths * size.width);
    gun_->runAction(
        qe::Sequence::create(qe::RotateTo::create(turn, a), qe::CallFunc::create([this, bullet, a, target, flight] {
                                 // The callback holds a bare pointer, so it first checks that the
                                 // bullet is still listed and therefore still alive.
                                 if (std::find(bullets_.begin(), bullets_.end(), bullet) == bullets_.end()) return;
                                 bullet->setRotation(a);
                                 bullet->setPosition(gun_->getPosition());
                                 addChild(bullet);
                                 bullet->runAction(qe::Spawn::create(
                                     qe::Sequence::create(qe::MoveTo::create(flight, target),
                                                          qe::CallFunc::create([this, bullet] { missStep(bullet); })),
                                     qe::ScaleTo::create(flight / 3.0f, kBulletScale)));
                             })));
}

void Shootermini::updateKillMonster(float) {
    for (qe::Sprite* bullet : bullets_) {
        if (!bullet->getParent()) continue;  // still in the gun while it turns
        const qe::Vec2 p = bullet->getPosition();
        // The bullet's position is tested as a single point, not its outline. This comes before
        // the edge test, so a bullet that reaches the edge inside the monster's box still counts
        // as a hit.
        if (monster_ && monster_->getBoundingBox().containsPoint(p)) {
            hitMonster();
            // hitMonster has emptied bullets_, so the loop must not go on.
            return;
        }
        const qe::Size size = visibleSize();
        if (p.x <= 0 || p.x >= size.width || p.y >= size.height) {
            addExploisiveAt(p, kind_);
            // A miss at an edge ends the game at once but leaves the bullet flying and listed.
            // missStep removes it when its move ends, and over_ keeps the game-over steps from
            // running twice.
            if (!over_) {
                gameOver();
                boomHit();
                playEffect("chamdat.mp3");
            }
            return;
        }
    }
}

void Shootermini::missStep(qe::Sprite* bullet) {
    auto found = std::find(bullets_.begin(), bullets_.end(), bullet);
    if (found == bullets_.end()) return;
    bullets_.erase(found);
    addExploisiveAt({bullet->getPositionX(), visibleSize().height}, qe::Random::shared().nextInt(1, kKinds));
    if (!over_) {
        gameOver();
        boomHit();
    }
    bullet->removeFromParent();
    // Comes last, because giving back the reference from fire may destroy the bullet.
    bullet->release();
    unschedule("updateKillMonster");
}

void Shootermini::hitMonster() {
    // 1. A full bar for the next monster.
    unschedule("loadingTime");
    if (bar_) bar_->setPercent(100);
    schedule([this](float dt) { loadingTime(dt); }, kBarTick, "loadingTime");
    // 2.
    addExploisiveAt(monster_->getPosition(), kind_);
    playEffect("eff_shooter_hit.mp3");
    // 3. The monster thrown off the screen.
    const qe::Size size = visibleSize();
    // Takes over the monster's kind, place and shrunken scale, so it must come before the monster
    // is removed and before setMap replaces kind_.
    qe::Sprite* thrown = minigames::picture(frameName("Shooter_Hit%d.png", kind_));
    thrown->setPosition(monster_->getPosition());
    thrown->setScale(monster_->getScaleX());
    thrown->setName("thrown");
    addChild(thrown, kThrownZ);
    const float spin = static_cast<float>(qe::Random::shared().nextInt(200, 360));
    thrown->runAction(qe::Sequence::create(qe::Spawn::create(qe::MoveBy::create(kThrowSeconds, {0, -size.height}),
                                                             qe::RotateBy::create(kThrowSeconds, spin)),
                                           qe::RemoveSelf::create()));
    // 4.
    monster_->removeFromParent();
    monster_ = nullptr;
    for (qe::Sprite* bullet : bullets_) {
        // The bullet leaves the scene before its reference is given back; after that the pointer
        // may be dead, hence the clear that follows.
        bullet->removeFromParent();
        bullet->release();
    }
    bullets_.clear();
    setMap(1);
    canShoot_ = true;
    score_ += 1;
    setValueForScoreLabel();
    unschedule("updateKillMonster");
}

void Shootermini::addExploisiveAt(qe::Vec2 position, int kind) {
    qe::ParticleSystemQuad* boom = qe::ParticleSystemQuad::create(frameName("Shooter_%d.plist", kind));
    // Counts each request, even one whose particle file yields no system.
    ++explosions_;
    if (!boom) return;
    boom->setPosition(position);
    boom->setName("explosion");
    addChild(boom, kExplosionZ);
    boom->runAction(qe::Sequence::create(qe::DelayTime::create(1.0f), qe::CallFuncN::create([](qe::Node* node) {
                                             if (auto* system = dynamic_cast<qe::ParticleSystem*>(node))
                                                 system->stopSystem();
                                         }),
                                         qe::RemoveSelf::create()));
}

void Shootermini::boomHit() {
    std::vector<qe::FiniteTimeAction*> steps;
    // Three rounds of four 0.05 second moves shake the scene for 0.6 seconds. Each push is
    // followed by an absolute move to the origin, so no offset remains.
    for (int i = 0; i < 3; ++i) {
        steps.push_back(qe::MoveBy::create(0.05f, {3, 3}));
        steps.push_back(qe::MoveTo::create(0.05f, {0, 0}));
        steps.push_back(qe::MoveBy::create(0.05f, {-3, 3}));
        steps.push_back(qe::MoveTo::create(0.05f, {0, 0}));
    }
    runAction(qe::Sequence::create(steps));
}

void Shootermini::loadingTime(float) {
    if (!bar_ || over_) return;
    // At a getTimePlay() of 8 the bar loses 12.5 percent a second. The step uses the nominal tick
    // length, not the measured dt.
    const float left = bar_->getPercent() - (100.0f / static_cast<float>(getTimePlay())) * kBarTick;
    bar_->setPercent(std::max(0.0f, left));  // the bar never shows less than empty
    if (left <= 0) gameOver();
}

void Shootermini::gameOver() {
    // The empty bar, the edge test and a finished flight can all lead here, so only the first call
    // may count.
    if (over_) return;
    playEffect("eff_shooter_gameover.mp3");
    over_ = true;
    if (monster_) monster_->stopAllActions();
    GAHelper::report("Shooter Game", "Game Over", "");
    unschedule("loadingTime");
    unschedule("updateKillMonster");
    scheduleOnce([this](float dt) { addEarnCoinView(dt); }, kGameOverDelay, "addEarnCoinView");
    canShoot_ = false;
}

void Shootermini::addEarnCoinView(float) {
    if (ended_) return;
    // Besides blocking a second hand-over, this tells onEnter not to set the game up again when
    // the scene comes back.
    ended_ = true;
    // Music, hand-over, leaderboard, result dialog and daily mission: the shared contract.
    minigames::endGame({.index = kGameIndex, .score = score_, .counter = 0}, this);
}

void Shootermini::refreshGame() { minigames::replayGame(kGameIndex, this); }

void Shootermini::closeGame() {
    GAHelper::report("Shooter Game", "Close", "");
    toolkit::playButtonSound();
    qe::Director::getInstance().popScene([](qe::Scene* below) { return minigames::leavingTransition(0, below); });
}

// --- the player's view ---------------------------------------------------------------------------

void Shootermini::update(float dt) {
    // Follows the leg's move in frame time and stops with the game, since gameOver stops the
    // monster too.
    if (monster_ && !over_) legElapsed_ += dt;
}

Shootermini::View Shootermini::view() const {
    View v;
    const qe::Size size = visibleSize();
    v.width = size.width;
    v.height = size.height;
    v.gunX = gun_->getPositionX();
    v.gunY = gun_->getPositionY();
    v.gunRotation = gun_->getRotation();
    v.canShoot = canShoot_;
    v.over = over_;
    v.score = score_;
    v.percent = bar_ ? bar_->getPercent() : 0;
    // The same product as in fire, so a flight time worked out from the view agrees with the real
    // one.
    v.bulletSpeed = kBulletSpeedWidths * size.width;
    v.restY = static_cast<float>(height_);
    if (monster_) {
        v.hasMonster = true;
        v.kind = kind_;
        v.monsterX = monster_->getPositionX();
        v.monsterY = monster_->getPositionY();
        v.legEndX = legToX_;
        v.legLeft = std::max(0.0f, legSeconds_ - legElapsed_);
        // The speed is signed: a leg from 64 to 576 in 0.8 seconds gives 640 a second to the
        // right. Before a leg has a duration the result is 0, which avoids a division by zero.
        v.monsterVx = legSeconds_ > 0 ? (legToX_ - legFromX_) / legSeconds_ : 0;
        const qe::Rect box = monster_->getBoundingBox();
        v.boxWidth = box.size.width;
        v.boxHeight = box.size.height;
    }
    return v;
}

std::uint64_t Shootermini::stateHash() const {
    std::uint64_t hash = 1469598103934665603ull;
    // Feeds a value in as eight bytes, lowest first, each by xor and then multiply, so the order
    // of the mix calls matters.
    auto mix = [&hash](long long value) {
        for (int i = 0; i < 8; ++i) hash = (hash ^ static_cast<unsigned char>(value >> (8 * i))) * 1099511628211ull;
    };
    const View v = view();
    mix(v.score);
    mix(v.over);
    mix(v.kind);
    // Positions enter as whole units, percent and rotation as tenths, so 57.34 percent goes in as
    // 573 and differences lost in the rounding do not change the hash.
    mix(std::lround(v.monsterX));
    mix(std::lround(v.monsterY));
    mix(std::lround(v.percent * 10));
    mix(std::lround(v.gunRotation * 10));
    mix(static_cast<long long>(bullets_.size()));
    mix(previousKind_);
    return hash;
}
