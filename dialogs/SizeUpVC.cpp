/*
 * Runs the size-up show from the dialog's entry to its hand-over. Entering sets the size name,
 * then starts the animation, the sound and the delayed ring. The end of the animation, or a timer
 * when the asset can't be made, leads to onClose, which adds the level dialog to the parent before
 * closing this one. Two flags keep the entry and the hand-over from running twice.
 */
#include "dialogs/SizeUpVC.h"

#include <string>

#include "dialogs/InforVC.h"
#include "engine/action/ColorActions.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/TransformActions.h"
#include "engine/anim/GAFAsset.h"
#include "engine/anim/GAFObject.h"
#include "engine/core/Log.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KySoundManager.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace {

constexpr DialogVC::Definition kDefinition{
    .layoutFile = SizeUpVC::kLayoutFile,
    .screenName = "SizeUp VC",
};

// Used by both ways to the close timer. A single dialog takes just one of them: the fallback
// without an animation, or onFinish with one.
constexpr char kCloseKey[] = "SizeUpVC.close";

}  // namespace

SizeUpVC::SizeUpVC() : DialogVC(kDefinition) {}

SizeUpVC* SizeUpVC::create() { return catalogue::create<SizeUpVC>(); }

void SizeUpVC::lookUpNodes() {
    const std::string_view file = kLayoutFile;
    sizeLabel_ = toolkit::lookUp<qe::ui::Text>(this, "sizelb", file);
    rays_ = toolkit::lookUp<qe::Node>(this, "tiaset", file);
    ring_ = toolkit::lookUp<qe::Node>(this, "vong", file);
}

// A repeated enter stops at entered_, so the animation isn't added twice and the sound doesn't
// restart.
void SizeUpVC::onDialogEnter() {
    if (entered_) return;
    entered_ = true;
    // A level whose bonus is still due wins over the pet's current level: with 10 due and the pet
    // at 11, the label names the size for 10.
    const int due = DataManager::getInstance()->getIntergerWithKey(keys::kLevelBonusDue);
    const int level = due > 0 ? due : DataManager::getInstance()->getIntergerWithKey(keys::kLevelPet);
    if (sizeLabel_) sizeLabel_->setString(std::string(InforVC::sizeNameForLevel(level)));
    initData();
}

void SizeUpVC::initData() {
    const qe::Size size = getContentSize();
    qe::GAFAsset* asset = qe::GAFAsset::create(kAnimation);
    if (asset) {
        animation_ = asset->createObject();
        animation_->setLooped(false);
        // Example: in a 1000 x 600 dialog, a 400 x 200 frame with origin (50, 20) is placed at
        // (250, 420). Its left edge then falls at 300 and its top at 400, leaving equal margins on
        // both sides.
        const qe::Rect& frame = asset->getFrameRect();
        // The middle of the animation's stage in the middle of the dialog (file coordinates are y down).
        animation_->setPosition({(size.width - frame.size.width) / 2 - frame.origin.x,
                                 frame.origin.y + (size.height + frame.size.height) / 2});
        // Set before start(), so the end of the animation can't go unreported.
        animation_->setAnimationFinishedPlayDelegate([this](qe::GAFObject* object) { onFinish(object); });
        addChild(animation_, kZAnimation);
        animation_->start();
    } else {
        // One line from the loader already; the dialog must still hand over, or the bonus waits.
        scheduleOnce([this](float dt) { onClose(dt); }, kCloseWithoutAnimation, kCloseKey);
    }
    KySoundManager::getInstance()->playEffect(kSound);
    startRing();
}

void SizeUpVC::startRing() {
    // The wait runs on the rays node, so a layout without it shows neither ring nor sparkle; the
    // closing doesn't depend on either.
    if (rays_)
        rays_->runAction(qe::Sequence::create(
            qe::DelayTime::create(kRingWait), qe::CallFunc::create([this] {
                if (!ring_) return;
                // Shrunk and transparent before it is made visible, so the ring doesn't flash up
                // at its layout size.
                ring_->setScale(0);
                ring_->setOpacity(0);
                ring_->setVisible(true);
                ring_->setLocalZOrder(200);
                // The fades and the pause add up to 1 s, so the spawn outlasts the 0.75 s growth:
                // the ring is at full scale before it starts to fade out.
                ring_->runAction(
                    qe::Spawn::create(qe::ScaleTo::create(kRingSeconds, kRingScale),
                                      qe::Sequence::create(qe::FadeIn::create(0.5f), qe::DelayTime::create(0.3f),
                                                           qe::FadeOut::create(0.2f))));
                scheduleOnce(
                    [this](float) {
                        qe::ParticleSystemQuad* sparkle = qe::ParticleSystemQuad::create("sizeupeff.plist");
                        if (!sparkle) return;
                        const qe::Size visible = qe::Director::getInstance().getVisibleSize();
                        sparkle->setPosition({visible.width / 2, visible.height / 2});
                        addChild(sparkle, 1000);
                        sparkle->runAction(
                            qe::Sequence::create(qe::DelayTime::create(kSparkleSeconds), qe::RemoveSelf::create()));
                    },
                    kSparkleAfter, "SizeUpVC.sparkle");
            })));
}

// Clearing the delegate keeps a further finish report from scheduling the close again.
void SizeUpVC::onFinish(qe::GAFObject* animation) {
    if (animation) animation->setAnimationFinishedPlayDelegate({});
    scheduleOnce([this](float dt) { onClose(dt); }, kCloseAfter, kCloseKey);
}

// The parent is read and given the level dialog before close(), while this dialog is still
// attached to it. If the level dialog can't be built, this one closes all the same.
void SizeUpVC::onClose(float) {
    if (handedOver_) return;
    handedOver_ = true;
    qe::Node* parent = getParent();
    if (parent) {
        if (qe::Node* level = toolkit::createNode("LevelVC.csb"))
            parent->addChild(level, kZOrder);
        else
            qe::logWarning("size-up: \"LevelVC.csb\" could not be built; the bonus stays due for the next visit");
    }
    close({}, Sound::None);
}

// Stops the sound also when the dialog leaves before the sound has played out.
void SizeUpVC::onExitTransitionDidStart() {
    DialogVC::onExitTransitionDidStart();
    KySoundManager::getInstance()->stopEffect(kSound);
}
