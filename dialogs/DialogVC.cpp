#include "dialogs/DialogVC.h"

#include "engine/asset/SpriteFrameCache.h"
#include "engine/event/EventDispatcher.h"
#include "engine/layout/CSLoader.h"
#include "engine/scene/Director.h"
#include "host/GAHelper.h"
#include "toolkit/ButtonSound.h"

namespace {

// Tag of the timeline a dialog plays on itself, so that a new sequence replaces the previous one
// instead of both driving the same nodes.
constexpr int kTimelineTag = 0x7E1;

}  // namespace

DialogVC::DialogVC(Definition definition) : definition_(definition) {
    // The layout file makes the root touch-enabled; the frame makes sure of it, since blocking the
    // room below depends on it.
    setTouchEnabled(true);
}

void DialogVC::didLoadFromCSB() {
    // The screen's width changed under the open dialog: it covers the new screen (its layout steps
    // only; the sequence, the timers and the sounds go on as they are).
    qe::EventListenerCustom* resized =
        qe::EventListenerCustom::create(qe::Director::kEventVisibleSizeChanged, [this](qe::EventCustom*) {
            setContentSize(qe::Director::getInstance().getVisibleSize());
            qe::ui::Helper::doLayout(this);
        });
    qe::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(resized, this);
    lookUpNodes();
    if (!definition_.screenName.empty()) GAHelper::report(definition_.screenName, "", "");
}

qe::ui::Widget::ClickCallback DialogVC::onLocateClickCallback(const std::string& callbackName) {
    return handlerFor(callbackName);
}

void DialogVC::onEnter() {
    qe::ui::Layout::onEnter();
    busy_ = false;
    setContentSize(qe::Director::getInstance().getVisibleSize());
    qe::ui::Helper::doLayout(this);
    playSequence(definition_.showSequence);
    onDialogEnter();
}

void DialogVC::onExit() {
    qe::ui::Layout::onExit();
    if (!definition_.atlas.empty()) qe::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(definition_.atlas);
}

bool DialogVC::onTouchBegan(qe::Touch*, qe::Event*) {
    // No hit test: the whole screen belongs to the dialog while it is open.
    return true;
}

void DialogVC::playButtonSound() { toolkit::playButtonSound(); }

qe::ActionTimeline* DialogVC::playSequence(std::string_view sequence, std::function<void()> atLastFrame) {
    stopAllActionsByTag(kTimelineTag);
    qe::ActionTimeline* timeline = qe::CSLoader::createTimeline(definition_.layoutFile);
    timeline->setTag(kTimelineTag);
    runAction(timeline);
    if (atLastFrame) timeline->setLastFrameCallFunc(std::move(atLastFrame));
    timeline->play(sequence, false);
    return timeline;
}

bool DialogVC::takeBusy() {
    if (busy_) return false;
    busy_ = true;
    return true;
}

bool DialogVC::close(std::function<void()> endOfClose, Sound sound) {
    if (!takeBusy()) return false;
    if (sound == Sound::Button) playButtonSound();
    playSequence(definition_.hideSequence, [this, endOfClose = std::move(endOfClose)] {
        qe::RefPtr<DialogVC> keep(this);
        if (endOfClose) endOfClose();
        // Removal stops the timeline that is calling: nothing of it runs again.
        removeFromParent();
    });
    return true;
}
