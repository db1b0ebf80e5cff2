/*
 * Runs a jumping game in which the hero keeps its x and the world scrolls under it. Set-up builds
 * the columns in a track node, then the hero, water and background, and hooks up touch and space
 * bar. A press starts a charge; the release turns it into a velocity, starts the scrolling and
 * schedules the flight step. That step moves the hero, tests the columns and ends in a landing or
 * a fall. Column ids grow by one from left to right, and lastLandedId_ ties scoring and the
 * standing height to them.
 */
#include "minigames/ninja/PlayScene.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/layout/CSLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "host/GAHelper.h"
#include "minigames/GameEnd.h"
#include "minigames/ninja/Background.h"
#include "minigames/ninja/Hero.h"
#include "minigames/ninja/Pillow.h"
#include "minigames/ninja/Water.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/KySoundManager.h"

namespace ninja {

namespace {

constexpr char kLayout[] = "PlayScene.csb";
constexpr char kHeroLayout[] = "Ninja.csb";
constexpr char kBonusFont[] = "Pastelaria-Regular.ttf";
constexpr int kChargeActionTag = 4001;
// Draw order is background, columns, hero, water, so a falling hero sinks behind the water. The
// tutorial, score panel and bonus use 3, 10 and 20 to stay in front.
constexpr int kTrackZ = 0;
constexpr int kHeroZ = 1;
constexpr int kWaterZ = 2;
constexpr int kBackgroundZ = -1;

void setWidgetText(qe::ui::Text* label, int value) {
    if (label) label->setString(std::to_string(value));
}

}  // namespace

PlayScene* PlayScene::create() {
    auto* scene = new PlayScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// --- set-up -----------------------------------------------------------------------------------------

void PlayScene::didLoadFromCSB() {
    GAHelper::report("Ninja Jump", "Play Scene", "");
    qe::Random& rng = qe::Random::shared();
    // Drawn before the first addPillow, because each column picks its picture while it is being
    // made.
    Pillow::pillow_theme_id = rng.nextInt(0, 2);

    setContentSize(qe::Director::getInstance().getVisibleSize());
    qe::ui::Helper::doLayout(this);
    setUpLabels();

    // The columns: the first one fixed, four more drawn one after another.
    score_ = 0;
    track_ = qe::Node::create();
    track_->setPosition(0, 0);
    addChild(track_, kTrackZ);
    addPillow({Pillow::kWidth, kFirstHeight}, kFirstX, 0);
    for (int id = 1; id < kColumns; ++id) {
        const Pillow* last = pillows_.back();
        const PillowAtt next = generateNextPillowAtt(last->getPositionX(), last->getContentSize().height);
        Pillow* pillow = addPillow({Pillow::kWidth, next.height}, next.x, id);
        if (!pillow) continue;
        // The bounds are redrawn before ridiculous, which fixes its travel and timing from them at
        // the call.
        pillow->setMaxUpper(next.bound);
        if (rng.nextInt(0, 1) == 0) pillow->ridiculous();
    }

    // The ninja, centred on the first column with its bottom-right corner.
    hero_ = dynamic_cast<Hero*>(qe::CSLoader::createNode(kHeroLayout));
    if (!hero_) {
        // Without its layout the game still runs: an invisible ninja of the layout's size.
        qe::logWarning("Ninja Jump: \"%s\" did not give a Hero; an empty one stands in", kHeroLayout);
        hero_ = Hero::create();
        hero_->setContentSize({60, 76});
        hero_->didLoadFromCSB();
    }
    const float x0 = kFirstX;
    // The hero's x is its right edge: with a width of 60 it is 150 - 27.5 + 30 = 152.5, so the
    // hero spans 92.5 to 152.5 around the column's middle at 122.5.
    hero_->setPosition(x0 - Pillow::kWidth / 2 + hero_->getContentSize().width / 2, kFirstHeight);
    hero_->stay();
    addChild(hero_, kHeroZ);
    lastLandedId_ = 0;
    crashed_ = 0;

    water_ = Water::create();
    addChild(water_, kWaterZ);
    background_ = Background::create();
    addChild(background_, kBackgroundZ);

    auto* touches = qe::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](qe::Touch* t, qe::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchEnded = [this](qe::Touch* t, qe::Event* e) { onTouchEnded(t, e); };
    // A cancelled touch jumps as well; otherwise the charge would outlive the press that started
    // it.
    touches->onTouchCancelled = [this](qe::Touch* t, qe::Event* e) { onTouchEnded(t, e); };
    auto* keyboard = qe::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](qe::KeyCode code, qe::Event*) {
        // Held keys repeat; only the first press of the space bar counts.
        if (code != qe::KeyCode::Space || spaceHeld_) return;
        spaceHeld_ = true;
        onTouchBegan(nullptr, nullptr);
    };
    keyboard->onKeyReleased = [this](qe::KeyCode code, qe::Event*) {
        if (code != qe::KeyCode::Space || !spaceHeld_) return;
        spaceHeld_ = false;
        onTouchEnded(nullptr, nullptr);
    };
    qe::EventDispatcher& events = qe::Director::getInstance().getEventDispatcher();
    events.addEventListenerWithSceneGraphPriority(touches, this);
    events.addEventListenerWithSceneGraphPriority(keyboard, this);
    schedule([this](float dt) { updateHeroPosition(dt); }, "updateHeroPosition");

    qe::ActionTimeline* timeline = qe::CSLoader::createTimeline(kLayout);
    runAction(timeline);
    timeline->gotoFrameAndPause(0);

    if (!DataManager::getInstance()->getBoolWithKey(keys::kSoundMute)) {
        char music[32];
        std::snprintf(music, sizeof music, "bg_play_%02d.mp3", rng.nextInt(0, 2));
        qe::AudioEngine::getInstance().playBackgroundMusic(music, true);
    }
}

void PlayScene::setUpLabels() {
    qe::Node* tutorial = findChildRecursive("panel_tutorial");
    qe::Node* scorePanel = findChildRecursive("score");
    qe::Node* bestPanel = findChildRecursive("bestscore");
    if (tutorial) {
        tutorial->setCascadeOpacityEnabled(false);
        tutorial->setLocalZOrder(3);
    }
    if (scorePanel) {
        scorePanel->setCascadeOpacityEnabled(false);
        scorePanel->setLocalZOrder(10);
        scorePanel->setOpacity(255);
    }
    if (bestPanel) bestPanel->setOpacity(255);
    scoreLabel_ = scorePanel ? dynamic_cast<qe::ui::Text*>(scorePanel->findChildRecursive("label_score")) : nullptr;
    bestLabel_ = bestPanel ? dynamic_cast<qe::ui::Text*>(bestPanel->findChildRecursive("label_bestscore")) : nullptr;
    if (!scoreLabel_ || !bestLabel_) qe::logWarning("Ninja Jump: \"%s\" lacks its score labels", kLayout);
    if (bestLabel_) bestLabel_->setOpacity(255);
    setWidgetText(scoreLabel_, 0);
    setWidgetText(bestLabel_, DataManager::getInstance()->getIntergerWithKey(minigames::bestScoreKey(kGameIndex)));
}

// Enters a new column at the right end of the deque, so callers must pass rising ids and x values.
// The deque holds plain pointers; being a child of the track keeps the column alive.
Pillow* PlayScene::addPillow(const qe::Size& size, float x, int id) {
    Pillow* pillow = Pillow::createWithSize(size);
    if (!pillow) return nullptr;
    pillow->setPosition(x, 0);
    pillow->setID(id);
    pillows_.push_back(pillow);
    track_->addChild(pillow);
    return pillow;
}

// Places the next column where a jump can reach it. It draws a gap d of 55 to 550, finds the
// launch speed whose curve peaks at that distance, caps it at the full charge, and uses the
// curve's height there to limit the new column.
PlayScene::PillowAtt PlayScene::generateNextPillowAtt(float lastX, float lastHeight) {
    qe::Random& rng = qe::Random::shared();
    const double d = 55.0 + 495.0 * rng.nextDouble();
    // Sin 15 times cos 15 is 0.25, so s is 100 times the root of d: a gap of 100 gives 1000, and
    // the cap of 1700 applies above a gap of 289. Beyond that the curve is already falling when it
    // reaches d.
    double s = std::sqrt(d * kGravity / kCos15 / kSin15);
    if (s > kMaxCharge) s = kMaxCharge;
    // The height of the launch curve of speed s at distance d (sin^2 15 degrees, tan 75 degrees).
    const double h = -kGravity * 0.5 * d * d / (s * s) / 0.06698729810778066 + 3.7320508075688776 * d;
    // For d = 100 the rise h is about 187; from a last height of 260 the limit m is about 447, so
    // the new height falls in 250 to 447. The lower clamp keeps that random range from turning
    // negative.
    double m = h + lastHeight;
    if (m < 250) {
        m = 250;
    } else if (m > 700) {
        m = 700;
    }
    PillowAtt att;
    // x is a right edge, so the column's own 55 is added to make d the free gap between the two
    // columns.
    att.x = static_cast<float>(d + lastX + 55.0);
    att.height = static_cast<float>(250.0 + rng.nextDouble() * (m - 250.0));
    att.bound = m;
    return att;
}

// --- charging and jumping ---------------------------------------------------------------------------

bool PlayScene::onTouchBegan(qe::Touch*, qe::Event*) {
    if (qe::Node* tutorial = findChildRecursive("panel_tutorial")) {
        tutorial->setCascadeOpacityEnabled(true);
        tutorial->setName("");  // faded out once, however many presses follow
        tutorial->runAction(qe::Sequence::create(qe::FadeOut::create(0.1f), qe::RemoveSelf::create()));
    }
    if (over_ || hero_->getState() != Hero::kStanding) return false;
    startCharge();
    return true;
}

void PlayScene::onTouchEnded(qe::Touch*, qe::Event*) {
    // Letting go after a refused press does nothing, because the hero is then neither crouching
    // nor crouched.
    const int state = hero_->getState();
    if (state == Hero::kCrouching || state == Hero::kCrouched) release();
}

void PlayScene::startCharge() {
    hero_->prepare();
    charge_ = kChargeAtPress;
    // Each round adds 40 first and then waits a sixtieth of a second, so the 30 rounds reach 500 +
    // 1200 = 1700 after about half a second; holding longer adds nothing.
    auto* add = qe::CallFunc::create([this] { charge_ += kChargeStep; });
    qe::Action* charging =
        qe::Repeat::create(qe::Sequence::create(add, qe::DelayTime::create(1.0f / 60.0f)), kChargeSteps);
    charging->setTag(kChargeActionTag);
    runAction(charging);
}

void PlayScene::release() {
    // Stops the charge by its tag, since the scene also runs the layout's timeline action.
    stopActionByTag(kChargeActionTag);
    hero_->fly();
    // The 15 degrees are measured from the vertical, so the sine gives the horizontal part. A full
    // charge of 1700 gives about 440 across and 1642 up, with a peak 539 above the take-off
    // height.
    vx_ = charge_ * kSin15;
    vy_ = charge_ * kCos15;
    peakHeight_ = hero_->getPositionY() + vy_ * vy_ * 0.5 / kGravity;
    track_->runAction(qe::RepeatForever::create(qe::MoveBy::create(1.0f, {static_cast<float>(-vx_), 0.0f})));
    water_->moveBy(vx_);
    background_->move(vx_);
    schedule([this](float dt) { updatePhysics(dt); }, kPhysicsInterval, "updatePhysics");
}

// --- standing, flying, landing ------------------------------------------------------------------

void PlayScene::updateHeroPosition(float) {
    // A hero that is not flying is put back on top of its column each time, which lets it ride a
    // swinging one even while charging. If no column has the last landed id, the front one serves.
    if (hero_->getState() == Hero::kFlying || pillows_.empty()) return;
    const Pillow* on = pillows_.front();
    for (const Pillow* p : pillows_)
        if (p->getID() == lastLandedId_) {
            on = p;
            break;
        }
    hero_->setPositionY(on->getTop());
}

qe::Rect PlayScene::columnRect(const Pillow* pillow) const {
    // The rectangle starts at the ground, not at the column's moving bottom, so its height equals
    // the y of the top. The position is the right edge, hence the subtraction.
    const qe::Vec2 w = track_->convertToWorldSpace(pillow->getPosition());
    return {w.x - Pillow::kWidth, 0.0f, pillow->getContentSize().width, pillow->getTop()};
}

void PlayScene::stopWorld() {
    // The columns' swings run on the columns themselves, not on the track, so they go on.
    track_->stopAllActions();
    water_->stop();
    background_->stop();
}

void PlayScene::updatePhysics(float dt) {
    const double t = dt > 1.0 / 60.0 ? kMaxStep : static_cast<double>(dt);
    const double y = hero_->getPositionY() + vy_ * t;
    vy_ -= kGravity * t;
    hero_->setPositionY(static_cast<float>(y));

    if (y <= 0) {
        stopWorld();
        unschedule("updatePhysics");
        over_ = true;
        onGameOver();
    }
    // After a side hit the world stands still and the hero just keeps falling; the game ends when
    // y reaches 0 in the block above.
    if (crashed_) return;

    // Once the game is over no column is tested any more: the score has gone to the result dialog.
    if (!over_) {
        const qe::Rect hero = hero_->getBoundingBox();
        for (Pillow* p : pillows_) {
            const qe::Rect r = columnRect(p);
            // The zones are tested before the column itself, and the first match sticks: a hero
            // within 100 above the top marks the column 1, a falling hero in the 5 wide strip at
            // its left marks it 2.
            const qe::Rect top{r.minX(), r.maxY(), r.size.width, 100.0f};
            const qe::Rect side{r.minX() - 5.0f, r.minY(), 5.0f, r.size.height - 5.0f};
            if (p->getCollisionDirection() == 0) {
                if (top.intersectsRect(hero)) {
                    p->setCollisionDirection(1);
                } else if (side.intersectsRect(hero) && vy_ < 0) {
                    p->setCollisionDirection(2);
                }
            }
            if (!r.intersectsRect(hero)) continue;
            stopWorld();
            const int direction = p->getCollisionDirection();
            // A mark of 1 lands only if the jump's peak was above the top as it stands now, so a
            // column that has swung up to the peak or past it counts as a crash.
            if (direction == 1 && r.size.height < peakHeight_) {
                onHeroLandOnPillow(p);
            } else if (direction != 0) {
                crashed_ = 1;
            } else if (std::fabs(r.maxY() - hero_->getPositionY()) > 2 * std::fabs(hero_->getPositionX() - r.minX())) {
                // No zone matched, as when a rising hero runs into the side. More than twice as
                // far from the top as from the left edge is a crash: 10 below and 4 in crashes, 10
                // below and 6 in lands.
                crashed_ = 1;
            } else {
                onHeroLandOnPillow(p);
            }
            break;
        }
    }
    recycleFrontPillow();
}

void PlayScene::recycleFrontPillow() {
    if (pillows_.empty()) return;
    Pillow* front = pillows_.front();
    // The position is the right edge, so below 0 the whole column is off the left side. At most
    // one column is replaced per step.
    if (track_->convertToWorldSpace(front->getPosition()).x >= 0) return;
    pillows_.pop_front();
    front->removeFromParent();
    const Pillow* last = pillows_.empty() ? nullptr : pillows_.back();
    if (!last) return;
    const PillowAtt next = generateNextPillowAtt(last->getPositionX(), last->getContentSize().height);
    // The id continues from the last column, which keeps id differences equal to the number of
    // columns passed.
    Pillow* pillow = addPillow({Pillow::kWidth, next.height}, next.x, last->getID() + 1);
    if (!pillow) return;
    pillow->setMaxUpper(next.bound);
    if (qe::Random::shared().nextInt(0, 1) == 0) pillow->ridiculous();
}

void PlayScene::onHeroLandOnPillow(Pillow* pillow) {
    unschedule("updatePhysics");
    hero_->setPositionY(pillow->getTop());
    hero_->land();

    // Must be worked out before lastLandedId_ changes. The next column gives 1 point, the third
    // one ahead 2 * 3 = 6 with the bonus, and landing again on the same column 0.
    const int skipped = pillow->getID() - lastLandedId_;
    int points = skipped;
    if (skipped > 1) {
        points = 2 * skipped;
        KySoundManager::getInstance()->playEffect("fx_bonus.mp3");
        showBonus(points);
    }
    score_ += points;
    setWidgetText(scoreLabel_, score_);
    if (score_ > DataManager::getInstance()->getIntergerWithKey(minigames::bestScoreKey(kGameIndex)))
        setWidgetText(bestLabel_, score_);
    lastLandedId_ = pillow->getID();
}

void PlayScene::showBonus(int points) {
    const qe::Size screen = KyLib::getSizeScreen();
    qe::Label* bonus = qe::Label::createWithTTF("+" + std::to_string(points), kBonusFont, 65);
    bonus->setName("bonus");
    bonus->setTextColor({54, 72, 92, 200});
    bonus->setPosition(screen.width * 0.5f, screen.height * 0.75f);
    bonus->setScale(0.0f);
    addChild(bonus, 20);
    bonus->runAction(qe::Sequence::create(qe::EaseBounceOut::create(qe::ScaleTo::create(0.25f, 1.0f)),
                                          qe::DelayTime::create(1.0f), qe::FadeOut::create(0.25f),
                                          qe::RemoveSelf::create()));
}

// --- the end --------------------------------------------------------------------------------------

void PlayScene::onGameOver() {
    KySoundManager::getInstance()->playEffect("fx_fall.mp3");
    addEarnCoinView();
}

// The shared end of every mini-game: music off, the hand-over values (Ninja Jump pays its score in
// coins), the leaderboard, the result dialog faded in over this scene, the daily mission.
void PlayScene::addEarnCoinView() { minigames::endGame({.index = kGameIndex, .score = score_}, this); }

}  // namespace ninja
