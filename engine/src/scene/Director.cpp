#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionScene.h"

namespace qe {
namespace {

Director* g_director = nullptr;
bool g_tearingDown = false;

}  // namespace

Director& Director::getInstance() {
    if (!g_director) g_director = new Director;
    return *g_director;
}

Director* Director::instanceIfAlive() { return g_tearingDown ? nullptr : g_director; }

void Director::reset() {
    if (!g_director) return;
    Director* old = g_director;
    // Scenes first, while the scheduler and the dispatcher still exist to unregister from.
    if (old->running_) {
        // A transition in progress holds an in scene that is on stage but on no stack.
        RefPtr<Scene> in;
        if (auto* transition = dynamic_cast<TransitionScene*>(old->running_.get())) in = transition->getInScene();
        old->running_->onExitTransitionDidStart();
        old->running_->onExit();
        if (in) {
            if (in->isRunning()) {
                in->onExitTransitionDidStart();
                in->onExit();
            }
            in->cleanup();
        }
    }
    for (auto& scene : old->stack_) scene->cleanup();
    if (old->next_) old->next_->cleanup();
    old->running_.reset();
    old->next_.reset();
    old->changePending_ = false;
    old->stack_.clear();
    old->actionManager_->removeAllActions();
    old->scheduler_->unscheduleAll();
    old->dispatcher_->removeAllEventListeners();
    AutoreleasePool::shared().clear();
    g_tearingDown = true;
    delete old;
    g_director = nullptr;
    g_tearingDown = false;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      dispatcher_(std::make_unique<EventDispatcher>()) {
    scheduler_->scheduleUpdate([this](float dt) { actionManager_->update(dt); }, actionManager_.get(),
                               Scheduler::kSystemPriority, false);
    updateResolution();
}

Director::~Director() = default;

// --- scenes ---------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logError("runWithScene: no scene");
        return;
    }
    if (running_ || !stack_.empty()) {
        logWarning("runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logError("replaceScene: no scene");
        return;
    }
    if (stack_.empty()) {
        pushScene(scene);
        return;
    }
    if (scene == next_.get()) return;
    // A scene that was asked for earlier in this frame and not yet shown is dropped.
    if (next_) {
        if (next_->isRunning()) next_->onExit();
        next_->cleanup();
        next_.reset();
    }
    stack_.back() = scene;
    next_ = scene;
    changePending_ = true;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        logError("pushScene: no scene");
        return;
    }
    stack_.emplace_back(scene);
    next_ = scene;
    changePending_ = true;
}

void Director::popScene() {
    if (stack_.empty()) return;
    stack_.pop_back();
    // Popping the last scene leaves no scene: the running one exits at the safe point, like any
    // other change (it may be the one running this code).
    next_ = stack_.empty() ? nullptr : stack_.back();
    changePending_ = true;
}

void Director::popScene(const std::function<TransitionScene*(Scene* below)>& makeTransition) {
    if (stack_.size() < 2 || !makeTransition) {
        popScene();
        return;
    }
    // The transition is made while the popped scene still runs, so that it becomes the out scene.
    Scene* below = stack_[stack_.size() - 2].get();
    TransitionScene* transition = makeTransition(below);
    stack_.pop_back();
    changePending_ = true;
    if (!transition) {
        next_ = stack_.back();
        return;
    }
    // The transition stands in for the scene below until it hands that scene back.
    stack_.back() = transition;
    next_ = transition;
}

void Director::popToRootScene() {
    if (stack_.size() <= 1) return;
    // The scenes between the root and the running one never show again.
    while (stack_.size() > 2) {
        RefPtr<Scene> dropped = stack_.back();
        stack_.pop_back();
        if (dropped != running_) {
            if (dropped->isRunning()) dropped->onExit();
            dropped->cleanup();
        } else {
            stack_.back() = dropped;  // keep the running one on top until the pop below
            RefPtr<Scene> middle = stack_[stack_.size() - 2];
            stack_.erase(stack_.end() - 2);
            if (middle->isRunning()) middle->onExit();
            middle->cleanup();
        }
    }
    popScene();
}

void Director::setNextScene() {
    // A scene that is no longer on the stack never shows again and is cleaned up; one that a push
    // covered stays alive, paused, for its return.
    sendCleanupToScene_ = running_ && std::find(stack_.begin(), stack_.end(), running_) == stack_.end();
    bool runningIsTransition = dynamic_cast<TransitionScene*>(running_.get()) != nullptr;
    bool nextIsTransition = dynamic_cast<TransitionScene*>(next_.get()) != nullptr;

    // A transition handles the exit of the scene it covers itself (its onEnter/onExit drive both).
    if (!nextIsTransition && running_) {
        running_->onExitTransitionDidStart();
        running_->onExit();
        if (sendCleanupToScene_) running_->cleanup();
    }
    running_ = next_;
    next_.reset();
    // Coming out of a transition, the new scene already entered under it.
    if (!runningIsTransition && running_) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
    // A scene built before the last change of size is offered the new one as it starts running.
    offerVisibleSize();
}

// --- frame ----------------------------------------------------------------------------------------

void Director::drawFrame(float dt, Renderer* renderer) {
    // A frame length from a broken clock (negative, NaN, infinite) counts as no time at all.
    if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
    ++totalFrames_;
    totalTime_ += dt;
    if (!paused_) scheduler_->update(dt);
    // Scene changes asked for during the frame take effect now, after the update. A change made by
    // the entering scene itself is taken in the same frame.
    for (int guard = 0; changePending_ && guard < 8; ++guard) {
        changePending_ = false;
        setNextScene();
    }
    if (renderer && running_) running_->visit(*renderer, AffineTransform::identity(), false);
    AutoreleasePool::shared().clear();
}

// --- sizes ----------------------------------------------------------------------------------------

void Director::setFrameSize(Size pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return;
    frameSize_ = pixels;
    updateResolution();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    designSize_ = {width, height};
    policy_ = policy;
    updateResolution();
}

void Director::updateResolution() {
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    Size win = designSize_;
    switch (policy_) {
        case ResolutionPolicy::ExactFit:
            break;
        case ResolutionPolicy::NoBorder:
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::ShowAll:
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::FixedHeight:
            sx = sy;
            win.width = std::ceil(frameSize_.width / sx);
            break;
        case ResolutionPolicy::FixedWidth:
            sy = sx;
            win.height = std::ceil(frameSize_.height / sy);
            break;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    fittedWinSize_ = win;
    if (policy_ == ResolutionPolicy::NoBorder) {
        fittedVisibleSize_ = {frameSize_.width / sx, frameSize_.height / sy};
        fittedVisibleOrigin_ = {(win.width - fittedVisibleSize_.width) / 2,
                                (win.height - fittedVisibleSize_.height) / 2};
    } else {
        fittedVisibleSize_ = win;
        fittedVisibleOrigin_ = {};
    }
    offerVisibleSize();
}

void Director::offerVisibleSize() {
    if (offering_) return;
    if (fittedWinSize_ == winSize_ && fittedVisibleSize_ == visibleSize_ && fittedVisibleOrigin_ == visibleOrigin_)
        return;
    const Size oldWin = winSize_, oldVisible = visibleSize_;
    const Vec2 oldOrigin = visibleOrigin_;
    winSize_ = fittedWinSize_;
    visibleSize_ = fittedVisibleSize_;
    visibleOrigin_ = fittedVisibleOrigin_;
    // Without a scene there is nothing built at the old size: the new one is simply in force. A
    // transition keeps its size; the scene it hands over to is offered the new one after it.
    if (!running_) return;
    offering_ = true;
    const bool taken = running_->visibleSizeChanged(visibleSize_);
    offering_ = false;
    if (!taken) {
        winSize_ = oldWin;
        visibleSize_ = oldVisible;
        visibleOrigin_ = oldOrigin;
        return;
    }
    dispatcher_->dispatchCustomEvent(kEventVisibleSizeChanged);
    // The frame may have changed again from inside a handler.
    offerVisibleSize();
}

Vec2 Director::convertFromFrame(Vec2 pixel) const {
    // The design area is centred in the frame (it only differs from the frame under ShowAll).
    float offsetX = (frameSize_.width - winSize_.width * scaleX_) / 2;
    float offsetY = (frameSize_.height - winSize_.height * scaleY_) / 2;
    return {(pixel.x - offsetX) / scaleX_, winSize_.height - (pixel.y - offsetY) / scaleY_};
}

Vec2 Director::convertToFrame(Vec2 point) const {
    float offsetX = (frameSize_.width - winSize_.width * scaleX_) / 2;
    float offsetY = (frameSize_.height - winSize_.height * scaleY_) / 2;
    return {point.x * scaleX_ + offsetX, (winSize_.height - point.y) * scaleY_ + offsetY};
}

}  // namespace qe
